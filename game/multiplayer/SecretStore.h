#pragma once
// The device's store for the user's secrets (the room passcode). The World holds it as a
// service; a World without one keeps secrets in memory for its own life. The file store
// writes one file readable by its owner only (mode 0600), never the preferences file.
#include <map>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace game {

class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    virtual void Set(const std::string& key, const std::string& value) = 0;
};

class MemorySecretStore : public ISecretStore {
public:
    std::optional<std::string> Get(const std::string& key) const override;
    void Set(const std::string& key, const std::string& value) override;

private:
    std::map<std::string, std::string> values;
};

class FileSecretStore final : public ISecretStore {
public:
    explicit FileSecretStore(std::string path);
    std::optional<std::string> Get(const std::string& key) const override;
    void Set(const std::string& key, const std::string& value) override;

private:
    void Load();
    bool Save() const;
    std::string path;
    std::map<std::string, std::string> values;
};

// The World's secret store, else its in-memory one.
ISecretStore& SecretsOf(engine::World& world);

}  // namespace game
