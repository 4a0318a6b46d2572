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
// Loaded once per World and shared by every map scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/nextbots/NextbotsManager.h"

namespace game {

struct NextbotContent {
    std::vector<std::shared_ptr<NextbotAttribute>> builtIn;
    std::shared_ptr<NextbotAttribute> nullNextbot;
    std::shared_ptr<NextbotAttribute> reference;
    std::vector<NextbotTierClass> tiers;
    bool loaded = false;
};

// The tier table used when the content's table is missing or short.
std::vector<NextbotTierClass> DefaultTierTable();

// Checks a tier table: missing entries (up to six) and missing or extra multipliers are
// filled from the defaults, a non-finite or non-positive value is replaced; every fault is
// logged. Returns the repaired table.
std::vector<NextbotTierClass> CheckTierTable(std::vector<NextbotTierClass> table, engine::Log& log,
                                             const std::string& source);

// Reads one descriptor record; `contentRoot` is the folder the paths are relative to.
std::shared_ptr<NextbotAttribute> LoadNextbotAttribute(const std::string& path,
                                                       const std::string& contentRoot, engine::Log& log);
std::vector<NextbotTierClass> LoadTierTable(const std::string& path, engine::Log& log);

// Loads everything from <contentRoot>/nextbots (once per World; later calls return the same).
NextbotContent& LoadNextbotContent(engine::World& world, const std::string& contentRoot);
// Fills a manager component from the loaded content.
void ApplyNextbotContent(const NextbotContent& content, NextbotsManager& manager);

}  // namespace game
