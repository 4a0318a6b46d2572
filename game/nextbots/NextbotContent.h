#pragma once
// Loading the shipped nextbot content: descriptor records (content/nextbots/*.json), the
// null nextbot, the custom builder's reference record and the tier table (tiers.json).
//
// Files, all under <content>/nextbots/:
//   nextbots.json   {"builtIn": ["doodlewig.json", ...], "null": "null.json",
//                    "reference": "reference.json"}  -- built-in records in id order
//   tiers.json      {"tiers": [{"name", "defaultSpeed", "angularSpeed", "acceleration",
//                    "playerSpeedMultiplier", "difficultyLevelSpeedMultiplier": [4 floats]}
//                    x 6]}
//   <record>.json   one NextbotAttribute: "name", "texture", "gif" (a GIF file, a folder of
//                   PNG frames or a list of pictures; paths relative to the
//                   content folder), "gifTime", "loopGif", "reloadSound", "audioClip",
//                   "audioVolume", "audioRange", "hurtRange" [x, y], "killForce", "kickForce",
//                   "tier" (name or number), "stopingMoovingTime", "moovingTime", "shake",
//                   "shakeForce", "shakeAnimationCurve", "noiseNextbotDistance"
// Checked as loaded: a tier table without six entries of four multipliers logs an Error and
// the missing parts come from the built-in defaults; a record naming a missing picture or
// sound logs an Error and goes without it (a record without any picture gets a plain one).
// Numbers are held to documented ranges as they load; a value outside is clamped to its
// range with one warning naming the record and the field (a value that is not a number keeps
// the default, with a warning), so every speed, force and damage the game multiplies from
// them stays finite:
//   record  gifTime 0.001..10 s, audioVolume 0.01..1, audioRange 0..1000 m, hurtRange x and
//           y 0..1000 (a reversed pair is kept; the draw sorts it), killForce and kickForce
//           0..10000, stopingMoovingTime and moovingTime 0..3600 s, shakeForce -10..10 on
//           each axis, noiseNextbotDistance 0..1000 m
//   tiers   defaultSpeed 0.1..200, angularSpeed 1..36000, acceleration 0.1..10000,
//           playerSpeedMultiplier 0.1..10, each difficulty multiplier 0.1..10
// A file or folder the system refuses (a name too long, a symlink loop) is an error for the
// record that names it; the other records still load.
// Loaded once per World and shared by every map scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ContentJson.h"
#include "engine/core/World.h"
#include "game/nextbots/NextbotsManager.h"

namespace game {

struct NextbotContent {
    std::vector<std::shared_ptr<NextbotAttribute>> builtIn;
    std::shared_ptr<NextbotAttribute> nullNextbot;
    std::shared_ptr<NextbotAttribute> reference;
    std::vector<NextbotTierClass> tiers;
    bool loaded = false;
    // Records whose pictures and sound are not decoded yet (decoding them is most of the
    // start, and a game uses few nextbots).
    struct PendingMedia {
        NextbotAttribute* attribute;
        engine::content::Json record;
        std::string path;
    };
    std::vector<PendingMedia> pending;
    std::string contentRoot;
};

// The tier table used when the content's table is missing or short.
std::vector<NextbotTierClass> DefaultTierTable();

// Checks a tier table: missing entries (up to six) and missing or extra multipliers are
// filled from the defaults, a non-finite or non-positive value is replaced; every fault is
// logged. Returns the repaired table.
std::vector<NextbotTierClass> CheckTierTable(std::vector<NextbotTierClass> table, engine::Log& log,
                                             const std::string& source);

// Holds a record's numbers to the ranges above; `where` names the record in the warnings.
void ClampNextbotAttribute(NextbotAttribute& attribute, const std::string& where, engine::Log& log);

// Reads one descriptor record; `contentRoot` is the folder the paths are relative to.
std::shared_ptr<NextbotAttribute> LoadNextbotAttribute(const std::string& path,
                                                       const std::string& contentRoot, engine::Log& log);
std::vector<NextbotTierClass> LoadTierTable(const std::string& path, engine::Log& log);
// The same from JSON already parsed; `path` names the source in messages.
std::shared_ptr<NextbotAttribute> NextbotAttributeFromJson(const engine::content::Json& record,
                                                           const std::string& path,
                                                           const std::string& contentRoot, engine::Log& log);
std::vector<NextbotTierClass> TierTableFromJson(const engine::content::Json* json, const std::string& path,
                                                engine::Log& log);

// The record without its pictures and sound, and those decoded into `attribute`.
std::shared_ptr<NextbotAttribute> NextbotRecordFromJson(const engine::content::Json& record,
                                                        const std::string& path, engine::Log& log);
void DecodeNextbotMedia(const engine::content::Json& record, const std::string& path,
                        const std::string& contentRoot, NextbotAttribute& attribute, engine::Log& log);

// Loads everything from <contentRoot>/nextbots (once per World; later calls return the same),
// decoding every nextbot's pictures and sound.
NextbotContent& LoadNextbotContent(engine::World& world, const std::string& contentRoot);
// The same records with only the null and reference nextbots' media decoded; the built-in
// ones are decoded by DecodeNextbotsInUse or a later LoadNextbotContent.
NextbotContent& LoadNextbotRecords(engine::World& world, const std::string& contentRoot);
// Decodes the media of the built-in nextbots `inGame` names (other ids are ignored).
void DecodeNextbotsInUse(engine::World& world, NextbotContent& content, const std::vector<NBInGame>& inGame);
// Decodes one record's media if they still wait (a nextbot a room hands this game, say).
void DecodeNextbotMediaOf(engine::World& world, NextbotAttribute& attribute);
// Fills a manager component from the loaded content.
void ApplyNextbotContent(const NextbotContent& content, NextbotsManager& manager);

}  // namespace game
