/*
 * Turns nextbot ids, tiers and difficulty levels into table entries, and steps the frame
 * animations. A lookup outside its table falls back to another entry where there is one, and a
 * clamped tier or level is logged as a warning. The chosen and custom lists sit in the World's
 * statics, while the built-in descriptors and the tier table belong to the component. GetAttribute
 * joins the two sides through ResolveId, and DifficultyMultiplier goes through Tier.
 */
#include "game/nextbots/NextbotsManager.h"

#include <string>

#include "engine/core/World.h"

namespace game {

namespace {

// Serves the static clamps, which have no component to reach a log through; without a current
// World the message is dropped.
void Warn(const std::string& message) {
    if (engine::World* w = engine::World::Current()) w->log().Warning(message);
}

}  // namespace

GifAnimator::StepResult GifAnimator::Step(int frameCount, bool pingPong) {
    StepResult result;
    if (frameCount <= 0) return result;
    constexpr float frame = 1.0f / 60.0f;
    // The countdown has to pass zero by one whole step before the picture changes. A hold time of
    // 0.05 counts 2/60, 1/60, 0, -1/60, so the next frame comes on the fourth step. From the
    // initial 0, the very first step shows a frame.
    _gifTime -= frame;
    // The tolerance keeps hold times such as 0.05 from losing a step to float rounding.
    if (_gifTime > -frame + 1e-6f) return result;

    if (gifId < 0 || gifId >= frameCount) gifId = 0;
    result.shownFrame = gifId;
    if (frameCount == 1) {
        // One frame: nothing to step through; wrap mode still starts the sequence again.
        result.wrapped = !pingPong;
        gifId = 0;
    } else {
        // Ping-pong over 3 frames shows 0, 1, 2, 1, 0: arriving at either end flips the direction
        // for the next change. Wrap mode never flips it and relies on loopPose being true.
        gifId += loopPose ? 1 : -1;
        if (pingPong) {
            if (gifId <= 0 || gifId >= frameCount - 1) loopPose = !loopPose;
            gifId = engine::Mathf::Clamp(gifId, 0, frameCount - 1);
        } else if (gifId >= frameCount) {
            // Set together with the last frame, because gifId already names the next one: of 3
            // frames, the step that shows frame 2 reports the wrap.
            result.wrapped = true;
            gifId = 0;
        }
    }
    _gifTime = gifTimeScale;
    return result;
}

std::vector<NBInGame>& NextbotsManager::nbsInGame(engine::World& world) {
    return world.Statics<NextbotsStatics>().nbsInGame;
}
std::vector<std::shared_ptr<NextbotAttribute>>& NextbotsManager::customNexbotAttributes(
    engine::World& world) {
    return world.Statics<NextbotsStatics>().customNexbotAttributes;
}

std::shared_ptr<NextbotAttribute> NextbotsManager::ResolveId(
    int id, const std::vector<std::shared_ptr<NextbotAttribute>>& builtIn,
    const std::shared_ptr<NextbotAttribute>& nullNextbot,
    const std::vector<std::shared_ptr<NextbotAttribute>>& custom) {
    const std::shared_ptr<NextbotAttribute> first = builtIn.empty() ? nullptr : builtIn.front();
    if (id < 0) return nullNextbot ? nullNextbot : first;
    const auto b = static_cast<long long>(builtIn.size());
    if (id < b) return builtIn[static_cast<std::size_t>(id)] ? builtIn[static_cast<std::size_t>(id)] : first;
    // With 3 built-in and 2 custom descriptors, id 4 is custom entry 1 and id 5 falls back to
    // built-in entry 0.
    const long long k = static_cast<long long>(id) - b;
    if (k < static_cast<long long>(custom.size()) && custom[static_cast<std::size_t>(k)])
        return custom[static_cast<std::size_t>(k)];
    return first;
}

std::shared_ptr<NextbotAttribute> NextbotsManager::GetAttribute(int id) const {
    return ResolveId(id, nextbotAttributes, nullNextbot, customNexbotAttributes(world()));
}

NextbotTier NextbotsManager::ClampTier(int value, const char* what) {
    if (value >= 0 && value < kNextbotTierCount) return static_cast<NextbotTier>(value);
    const int clamped = engine::Mathf::Clamp(value, 0, kNextbotTierCount - 1);
    Warn(std::string("Nextbot tier ") + std::to_string(value) + " of " + what +
         " is outside the tier table; using " + std::to_string(clamped));
    return static_cast<NextbotTier>(clamped);
}

DifficultyLevel NextbotsManager::ClampDifficulty(int value, const char* what) {
    if (value >= 0 && value < kDifficultyLevelCount) return static_cast<DifficultyLevel>(value);
    const int clamped = engine::Mathf::Clamp(value, 0, kDifficultyLevelCount - 1);
    Warn(std::string("Difficulty level ") + std::to_string(value) + " of " + what +
         " is outside the tier table; using " + std::to_string(clamped));
    return static_cast<DifficultyLevel>(clamped);
}

// The reference points into nextbotTiers, so it holds only until the table is replaced or resized.
const NextbotTierClass& NextbotsManager::Tier(NextbotTier tier) const {
    static const NextbotTierClass fallback{};
    if (nextbotTiers.empty()) return fallback;
    const int index = static_cast<int>(tier);
    if (index >= 0 && index < static_cast<int>(nextbotTiers.size()))
        return nextbotTiers[static_cast<std::size_t>(index)];
    // With a table of five entries, tier 5 gets the entry at index 4.
    const int clamped = engine::Mathf::Clamp(index, 0, static_cast<int>(nextbotTiers.size()) - 1);
    if (!warnedTierClamp) {
        warnedTierClamp = true;
        world().log().Warning("Nextbot tier " + std::to_string(index) +
                              " has no entry in the tier table; using entry " + std::to_string(clamped));
    }
    return nextbotTiers[static_cast<std::size_t>(clamped)];
}

float NextbotsManager::DifficultyMultiplier(NextbotTier tier, DifficultyLevel level) const {
    const std::vector<float>& m = Tier(tier).difficultyLevelSpeedMultiplier;
    if (m.empty()) return 1.0f;
    const int index = static_cast<int>(level);
    if (index >= 0 && index < static_cast<int>(m.size())) return m[static_cast<std::size_t>(index)];
    const int clamped = engine::Mathf::Clamp(index, 0, static_cast<int>(m.size()) - 1);
    if (!warnedDifficultyClamp) {
        warnedDifficultyClamp = true;
        world().log().Warning("Difficulty level " + std::to_string(index) + " has no multiplier in tier " +
                              std::to_string(static_cast<int>(tier)) + "; using " + std::to_string(clamped));
    }
    return m[static_cast<std::size_t>(clamped)];
}

}  // namespace game
