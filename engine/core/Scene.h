#pragma once
// Scenes registered by name with a builder. Loads apply at the end of the frame; an
// asynchronous load reports progress over several frames before it replaces the scene.
//
// A scene may also have a preparation: work that needs no World (reading files, baking) and
// so can run off the main thread. An asynchronous load runs it on a worker thread while the
// frames go on, then builds the scene on the main thread with what it made; a plain load runs
// both at once.
#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;
class GameObject;

class Scene {
public:
    const std::string& name() const { return sceneName; }
    bool isLoaded() const { return loaded; }
    // Top-level objects, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    friend class SceneManager;
    std::string sceneName;
    bool loaded = false;
    World* world = nullptr;
};

// What a preparation reports while it runs (0 to 1), read by the main thread.
using LoadProgress = std::atomic<float>;

class AsyncOperation {
public:
    float progress() const { return loadProgress; }
    bool isDone() const { return done; }
    // While false the load stops at progress 0.9 and does not replace the scene.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float loadProgress = 0;
    bool done = false;
    int framesLeft = 0;
};

class SceneManager;

class SceneManager {
public:
    using Builder = std::function<void(World&)>;
    // Made on the main thread when a load starts: the work to run off it. The work must not
    // touch any World; it returns the builder that finishes the scene on the main thread.
    using Work = std::function<Builder(LoadProgress&)>;
    using Preparer = std::function<Work(World&)>;

    explicit SceneManager(World& world) : world(world) {}
    ~SceneManager();

    void RegisterScene(const std::string& name, Builder builder);
    // A scene with a preparation; a plain LoadScene prepares and builds it in one go.
    void RegisterPreparedScene(const std::string& name, Preparer preparer);
    bool HasScene(const std::string& name) const { return builders.count(name) != 0; }
    std::vector<std::string> SceneNames() const;

    // Replaces the active scene at the end of this frame. An unknown name logs an error
    // and changes nothing.
    void LoadScene(const std::string& name);
    // Loads over several frames; nullptr (and an error line) for an unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // A headless World waits for a preparation at the end of the frame that started it, so a
    // seeded run replays frame for frame; a World with a display lets frames go on meanwhile.
    // Tests of the waiting itself switch it off.
    void SetWaitForPreparations(bool wait) { waitForPreparations = wait; }

    Scene& activeScene() { return *active; }
    // The scene that keeps DontDestroyOnLoad objects.
    Scene& persistentScene() { return *persistent; }

private:
    friend class World;
    void EndOfFrame();  // applies a pending load
    void Activate(const std::string& name);
    void Activate(const std::string& name, const Builder& builder);
    bool StepPrepared();

    struct PreparedLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::shared_ptr<LoadProgress> progress;
        std::future<Builder> result;
    };

    World& world;
    std::map<std::string, Builder> builders;
    std::map<std::string, Preparer> preparers;
    std::vector<PreparedLoad> preparedLoads;
    std::optional<bool> waitForPreparations;  // unset: the World's headless flag
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::string pendingLoad;
    std::vector<std::pair<std::string, std::shared_ptr<AsyncOperation>>> asyncLoads;
};

}  // namespace engine
