#include "game/nextbots/NextbotContent.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/ContentJson.h"
#include "engine/render/Texture.h"

namespace game {

namespace cj = engine::content;

namespace {

std::string Join(const std::string& root, const std::string& relative) {
    if (root.empty()) return relative;
    return (std::filesystem::path(root) / relative).string();
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

// The picture shown in place of one that could not be loaded: plainly wrong, never empty.
std::shared_ptr<engine::Texture> MissingPicture() {
    auto t = engine::Texture::SolidColor(16, 16, engine::Color(1.0f, 0.0f, 1.0f, 1.0f));
    if (t) t->name = "missing";
    return t;
}

std::shared_ptr<engine::Texture> LoadPicture(const std::string& relative, const std::string& root,
                                             const std::string& record, engine::Log& log) {
    const std::string path = Join(root, relative);
    if (!std::filesystem::is_regular_file(path)) {
        log.Error("Nextbot record " + record + " names a missing picture: " + path);
        return nullptr;
    }
    auto t = engine::Texture::Load(path, &log);
    if (!t) log.Error("Nextbot record " + record + ": picture could not be read: " + path);
    return t;
}

NextbotTier ParseTier(const cj::Json& record, const std::string& where, engine::Log& log) {
    auto it = record.find("tier");
    if (it == record.end()) return NextbotTier::Nerd;
    if (it->is_string()) {
        static constexpr const char* names[kNextbotTierCount] = {"Nerd", "Slow",    "Medium",
                                                                 "Fast", "Jumping", "Tarvok"};
        const std::string name = it->get<std::string>();
        for (int i = 0; i < kNextbotTierCount; ++i)
            if (name == names[i]) return static_cast<NextbotTier>(i);
        log.Warning(where + ": unknown tier \"" + name + "\"; using Nerd");
        return NextbotTier::Nerd;
    }
    const int value = cj::GetInt(record, "tier", 0, log, where);
    if (value < 0 || value >= kNextbotTierCount) {
        log.Warning(where + ": tier " + std::to_string(value) + " is outside the tier table; clamped");
        return static_cast<NextbotTier>(value < 0 ? 0 : kNextbotTierCount - 1);
    }
    return static_cast<NextbotTier>(value);
}

bool PositiveFinite(float v) {
    return std::isfinite(v) && v > 0.0f;
}

}  // namespace

std::vector<NextbotTierClass> DefaultTierTable() {
    // Speeds rise with the tier; the multipliers with the difficulty.
    auto tier = [](const char* name, float speed, float angular, float accel, float player,
                   std::vector<float> m) {
        NextbotTierClass t;
        t.name = name;
        t.defaultSpeed = speed;
        t.angularSpeed = angular;
        t.acceleration = accel;
        t.playerSpeedMultiplier = player;
        t.difficultyLevelSpeedMultiplier = std::move(m);
        return t;
    };
    return {
        tier("Nerd", 6.0f, 720.0f, 16.0f, 1.8f, {0.8f, 1.0f, 1.15f, 1.3f}),
        tier("Slow", 9.0f, 1080.0f, 24.0f, 1.8f, {0.8f, 1.0f, 1.15f, 1.3f}),
        tier("Medium", 14.0f, 1440.0f, 32.0f, 1.8f, {0.8f, 1.0f, 1.15f, 1.3f}),
        tier("Fast", 18.0f, 1800.0f, 40.0f, 2.0f, {0.8f, 1.0f, 1.15f, 1.3f}),
        tier("Jumping", 22.0f, 2160.0f, 60.0f, 2.0f, {0.8f, 1.0f, 1.15f, 1.3f}),
        tier("Tarvok", 40.0f, 2880.0f, 200.0f, 2.2f, {0.8f, 1.0f, 1.15f, 1.3f}),
    };
}

std::vector<NextbotTierClass> CheckTierTable(std::vector<NextbotTierClass> table, engine::Log& log,
                                             const std::string& source) {
    const std::vector<NextbotTierClass> defaults = DefaultTierTable();
    if (table.size() != static_cast<std::size_t>(kNextbotTierCount))
        log.Error("Tier table " + source + " has " + std::to_string(table.size()) + " entries, not " +
                  std::to_string(kNextbotTierCount) + "; the missing ones use the built-in defaults");
    if (table.size() > static_cast<std::size_t>(kNextbotTierCount)) table.resize(kNextbotTierCount);
    while (table.size() < static_cast<std::size_t>(kNextbotTierCount))
        table.push_back(defaults[table.size()]);

    for (std::size_t i = 0; i < table.size(); ++i) {
        NextbotTierClass& t = table[i];
        const NextbotTierClass& d = defaults[i];
        const std::string where = "Tier table " + source + " entry " + std::to_string(i);
        auto fix = [&](float& v, float fallback, const char* field) {
            if (!PositiveFinite(v)) {
                log.Error(where + ": " + field + " must be a positive number; using " +
                          std::to_string(fallback));
                v = fallback;
            }
        };
        fix(t.defaultSpeed, d.defaultSpeed, "defaultSpeed");
        fix(t.angularSpeed, d.angularSpeed, "angularSpeed");
        fix(t.acceleration, d.acceleration, "acceleration");
        fix(t.playerSpeedMultiplier, d.playerSpeedMultiplier, "playerSpeedMultiplier");
        auto& m = t.difficultyLevelSpeedMultiplier;
        if (m.size() != static_cast<std::size_t>(kDifficultyLevelCount)) {
            log.Error(where + " has " + std::to_string(m.size()) + " difficulty multipliers, not " +
                      std::to_string(kDifficultyLevelCount) + "; the missing ones use the built-in defaults");
            if (m.size() > static_cast<std::size_t>(kDifficultyLevelCount)) m.resize(kDifficultyLevelCount);
            while (m.size() < static_cast<std::size_t>(kDifficultyLevelCount))
                m.push_back(d.difficultyLevelSpeedMultiplier[m.size()]);
        }
        for (std::size_t k = 0; k < m.size(); ++k)
            fix(m[k], d.difficultyLevelSpeedMultiplier[k], "difficulty multiplier");
    }
    return table;
}

std::vector<NextbotTierClass> LoadTierTable(const std::string& path, engine::Log& log) {
    std::vector<NextbotTierClass> table;
    auto json = cj::LoadJsonFile(path, log);
    const cj::Json* tiers = json ? cj::GetArray(*json, "tiers", log, path) : nullptr;
    if (tiers) {
        for (const cj::Json& entry : *tiers) {
            NextbotTierClass t;
            if (!entry.is_object()) {
                log.Error("Tier table " + path + ": an entry is not an object");
                table.push_back(
                    DefaultTierTable()[std::min<std::size_t>(table.size(), kNextbotTierCount - 1)]);
                continue;
            }
            t.name = cj::GetString(entry, "name", "", log, path);
            t.defaultSpeed = cj::GetFloat(entry, "defaultSpeed", t.defaultSpeed, log, path);
            t.angularSpeed = cj::GetFloat(entry, "angularSpeed", t.angularSpeed, log, path);
            t.acceleration = cj::GetFloat(entry, "acceleration", t.acceleration, log, path);
            t.playerSpeedMultiplier =
                cj::GetFloat(entry, "playerSpeedMultiplier", t.playerSpeedMultiplier, log, path);
            if (const cj::Json* m = cj::GetArray(entry, "difficultyLevelSpeedMultiplier", log, path))
                for (const cj::Json& v : *m)
                    t.difficultyLevelSpeedMultiplier.push_back(v.is_number() ? v.get<float>() : NAN);
            table.push_back(std::move(t));
        }
    } else if (json) {
        log.Error("Tier table " + path + " has no \"tiers\" list");
    }
    return CheckTierTable(std::move(table), log, path);
}

std::shared_ptr<NextbotAttribute> LoadNextbotAttribute(const std::string& path,
                                                       const std::string& contentRoot, engine::Log& log) {
    auto json = cj::LoadJsonFile(path, log);
    if (!json) return nullptr;
    if (!json->is_object()) {
        log.Error("Nextbot record " + path + " is not an object");
        return nullptr;
    }
    const cj::Json& r = *json;
    auto a = std::make_shared<NextbotAttribute>();
    a->name = cj::GetString(r, "name", std::filesystem::path(path).stem().string(), log, path);
    const std::string where = "Nextbot record " + a->name + " (" + path + ")";

    const std::string texture = cj::GetString(r, "texture", "", log, path);
    if (!texture.empty()) a->texture = LoadPicture(texture, contentRoot, a->name, log);
    if (auto it = r.find("gif"); it != r.end()) {
        if (it->is_string()) {
            const std::string gifPath = Join(contentRoot, it->get<std::string>());
            if (std::filesystem::is_directory(gifPath)) {
                // A folder of frames: every PNG in it, in name order.
                std::vector<std::filesystem::path> files;
                std::error_code ec;
                for (const auto& entry : std::filesystem::directory_iterator(gifPath, ec))
                    if (entry.is_regular_file() && EndsWith(entry.path().string(), ".png"))
                        files.push_back(entry.path());
                std::sort(files.begin(), files.end());
                for (const auto& f : files)
                    if (auto t = engine::Texture::Load(f.string(), &log)) a->gif.push_back(t);
                if (a->gif.empty()) log.Error("Nextbot record " + a->name + ": no frames in " + gifPath);
            } else if (!std::filesystem::is_regular_file(gifPath))
                log.Error("Nextbot record " + a->name + " names a missing picture: " + gifPath);
            else if (EndsWith(gifPath, ".gif"))
                a->gif = engine::Texture::LoadFramesGif(gifPath, &log).frames;
            else if (auto t = LoadPicture(it->get<std::string>(), contentRoot, a->name, log))
                a->gif.push_back(t);
        } else if (it->is_array()) {
            for (const cj::Json& frame : *it) {
                if (!frame.is_string()) {
                    log.Warning(where + ": a frame of \"gif\" is not a path");
                    continue;
                }
                if (auto t = LoadPicture(frame.get<std::string>(), contentRoot, a->name, log))
                    a->gif.push_back(t);
            }
        } else {
            log.Warning(where + ": \"gif\" is neither a path nor a list of paths");
        }
    }
    if (!a->texture) a->texture = a->gif.empty() ? MissingPicture() : a->gif.front();
    a->gifTime = cj::GetFloat(r, "gifTime", a->gifTime, log, path);
    if (!std::isfinite(a->gifTime) || a->gifTime < 0.0f) a->gifTime = 1.0f / 60.0f;
    a->loopGif = cj::GetBool(r, "loopGif", a->loopGif, log, path);
    a->reloadSound = cj::GetBool(r, "reloadSound", a->reloadSound, log, path);

    const std::string sound = cj::GetString(r, "audioClip", "", log, path);
    if (!sound.empty()) {
        const std::string soundPath = Join(contentRoot, sound);
        if (!std::filesystem::is_regular_file(soundPath))
            log.Error("Nextbot record " + a->name + " names a missing sound: " + soundPath);
        else
            a->audioClip = engine::AudioClip::LoadFile(soundPath, log);
    }
    a->audioVolume =
        engine::Mathf::Clamp(cj::GetFloat(r, "audioVolume", a->audioVolume, log, path), 0.01f, 1.0f);
    a->audioRange = cj::GetFloat(r, "audioRange", a->audioRange, log, path);

    if (auto it = r.find("hurtRange"); it != r.end()) {
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number_integer() && (*it)[1].is_number_integer())
            a->hurtRange = {(*it)[0].get<int>(), (*it)[1].get<int>()};
        else
            log.Warning(where + ": \"hurtRange\" must be [x, y] of two ints");
    }
    a->killForce = cj::GetFloat(r, "killForce", a->killForce, log, path);
    a->kickForce = cj::GetFloat(r, "kickForce", a->kickForce, log, path);
    a->tier = ParseTier(r, where, log);
    a->stopingMoovingTime = cj::GetFloat(r, "stopingMoovingTime", a->stopingMoovingTime, log, path);
    a->moovingTime = cj::GetFloat(r, "moovingTime", a->moovingTime, log, path);
    a->shake = cj::GetBool(r, "shake", a->shake, log, path);
    a->shakeForce = cj::GetVector3(r, "shakeForce", a->shakeForce, log, path);
    a->shakeAnimationCurve = cj::GetCurve(r, "shakeAnimationCurve", a->shakeAnimationCurve, log, path);
    a->noiseNextbotDistance = cj::GetFloat(r, "noiseNextbotDistance", a->noiseNextbotDistance, log, path);
    return a;
}

NextbotContent& LoadNextbotContent(engine::World& world, const std::string& contentRoot) {
    NextbotContent& c = world.Statics<NextbotContent>();
    if (c.loaded) return c;
    c.loaded = true;
    engine::Log& log = world.log();
    const std::string dir = Join(contentRoot, "nextbots");

    c.tiers = LoadTierTable(Join(dir, "tiers.json"), log);
    auto index = cj::LoadJsonFile(Join(dir, "nextbots.json"), log);
    if (index && index->is_object()) {
        if (const cj::Json* list = cj::GetArray(*index, "builtIn", log, "nextbots.json")) {
            for (const cj::Json& file : *list) {
                if (!file.is_string()) {
                    log.Warning("nextbots.json: a built-in entry is not a file name");
                    continue;
                }
                if (auto a = LoadNextbotAttribute(Join(dir, file.get<std::string>()), contentRoot, log))
                    c.builtIn.push_back(std::move(a));
            }
        }
        const std::string nullFile = cj::GetString(*index, "null", "", log, "nextbots.json");
        if (!nullFile.empty()) c.nullNextbot = LoadNextbotAttribute(Join(dir, nullFile), contentRoot, log);
        const std::string refFile = cj::GetString(*index, "reference", "", log, "nextbots.json");
        if (!refFile.empty()) c.reference = LoadNextbotAttribute(Join(dir, refFile), contentRoot, log);
    }
    if (c.builtIn.empty()) {
        // Without built-in nextbots the id space has no fallback: keep one plain nextbot.
        log.Error("No built-in nextbot could be loaded from " + dir + "; using a plain one");
        auto a = std::make_shared<NextbotAttribute>();
        a->name = "Nextbot";
        a->texture = MissingPicture();
        c.builtIn.push_back(std::move(a));
    }
    if (!c.nullNextbot) {
        log.Warning("No null nextbot record in " + dir + "; negative ids use a copy of built-in nextbot 0");
        c.nullNextbot = std::make_shared<NextbotAttribute>(*c.builtIn.front());
    }
    if (!c.reference) c.reference = std::make_shared<NextbotAttribute>(*c.builtIn.front());
    log.Info("Nextbot content: " + std::to_string(c.builtIn.size()) + " built-in nextbots, " +
             std::to_string(c.tiers.size()) + " tiers");
    return c;
}

void ApplyNextbotContent(const NextbotContent& content, NextbotsManager& manager) {
    manager.nextbotAttributes = content.builtIn;
    manager.nullNextbot = content.nullNextbot;
    manager.referenceAttribute = content.reference;
    manager.nextbotTiers = content.tiers;
}

}  // namespace game
