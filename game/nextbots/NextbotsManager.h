#pragma once
// Nextbot descriptors, the tier table and the nextbot id space.
//
// Every nextbot of a game is described by a NextbotAttribute (look, sound, damage, tier,
// stop-and-go timing, shake, noise range). Speeds come from the tier table: one
// NextbotTierClass per NextbotTier, each with a speed multiplier per DifficultyLevel.
// NextbotsManager holds the built-in descriptors (in id order), the null nextbot's
// descriptor and the tier table, and owns the per-game list of chosen nextbots
// (nbsInGame), which outlives map scenes.
//
// Id space (B built-in descriptors, K custom ones):
//   id < 0              the null nextbot
//   0 .. B-1            built-in entry id
//   B .. B+K-1          custom entry id - B
//   anything else       built-in entry 0 (also an empty custom slot)
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioClip;
class Texture;
class World;
}  // namespace engine

namespace game {

// A pair of ints, as the damage range of a hit: x inclusive, y exclusive.
struct Vector2Int {
    int x = 0;
    int y = 0;
    bool operator==(const Vector2Int&) const = default;
};

enum class NextbotTier { Nerd = 0, Slow = 1, Medium = 2, Fast = 3, Jumping = 4, Tarvok = 5 };
enum class DifficultyLevel { Nerd = 0, Medium = 1, Hard = 2, Extreme = 3 };

inline constexpr int kNextbotTierCount = 6;
inline constexpr int kDifficultyLevelCount = 4;

// The descriptor record of one nextbot. `name` is the record's object name: the display name,
// the key of a custom nextbot's preferences and the first half of a spawned nextbot's name.
struct NextbotAttribute {
    std::string name;

    // Look
    std::shared_ptr<engine::Texture> texture;           // still picture of a built-in nextbot
    std::vector<std::shared_ptr<engine::Texture>> gif;  // frames; empty: a still picture
    float gifTime = 1.0f / 60.0f;                       // hold time of one frame
    bool loopGif = false;                               // true: ping-pong; false: wrap
    bool reloadSound = false;  // no loop; in wrap mode the sound restarts with the sequence

    // Audio
    std::shared_ptr<engine::AudioClip> audioClip;
    float audioVolume = 0.2f;  // 0.01 .. 1
    float audioRange = 30.0f;  // metres

    // Damage
    Vector2Int hurtRange{0, 60};
    float killForce = 400.0f;
    float kickForce = 100.0f;

    // Movement settings
    NextbotTier tier = NextbotTier::Nerd;
    float stopingMoovingTime = 0.0f;
    float moovingTime = 0.0f;

    // Shaking
    bool shake = false;
    engine::Vector3 shakeForce{0.1f, 0.1f, 0.1f};
    engine::AnimationCurve shakeAnimationCurve;  // time of the second key: the shake range

    // Noise
    float noiseNextbotDistance = 20.0f;

    // Set at run time
    bool isCustom = false;
    std::shared_ptr<engine::Texture> texture2d;  // picture of a custom nextbot

    bool HasFrames() const { return !gif.empty(); }
    // The still picture: texture2d for a custom nextbot, texture otherwise.
    const std::shared_ptr<engine::Texture>& Picture() const { return isCustom ? texture2d : texture; }
};

// State of one running frame animation (a nextbot's picture, a choice-panel cell).
struct GifAnimator {
    float gifTimeScale = 1.0f / 60.0f;  // hold time of one frame
    float _gifTime = 0.0f;              // countdown to the next frame change
    int gifId = 0;                      // index of the next frame to show
    bool loopPose = true;               // true: steps forward; false: backward

    explicit GifAnimator(float holdTime = 1.0f / 60.0f) : gifTimeScale(holdTime) {}

    // What one physics step of the animation did.
    struct StepResult {
        int shownFrame = -1;   // frame to show now, or -1 when the picture stays
        bool wrapped = false;  // wrap mode went back to frame 0 (the sound may restart)
    };
    // Advances by the fixed 1/60 per step over `frameCount` frames. A sequence of one frame
    // keeps showing frame 0 in both modes.
    StepResult Step(int frameCount, bool pingPong);
};

// One tier's movement tuning.
struct NextbotTierClass {
    std::string name;
    float defaultSpeed = 14.0f;
    float angularSpeed = 1440.0f;
    float acceleration = 32.0f;
    float playerSpeedMultiplier = 1.8f;
    std::vector<float> difficultyLevelSpeedMultiplier;  // indexed by DifficultyLevel
};

// A nextbot chosen for the next game: its id and how many of it enter.
struct NBInGame {
    int id = 0;
    int count = 1;
    static NBInGame New(int id) { return NBInGame{id, 1}; }
};

// The per-World home of the lists that outlive a map scene.
struct NextbotsStatics {
    std::vector<NBInGame> nbsInGame;
    // Filled by the custom nextbot loader; an entry may be empty (deleted record).
    std::vector<std::shared_ptr<NextbotAttribute>> customNexbotAttributes;
};

class NextbotsManager : public engine::Component {
public:
    NB_TYPENAME(NextbotsManager)

    std::vector<std::shared_ptr<NextbotAttribute>> nextbotAttributes;  // built-in, id order
    std::shared_ptr<NextbotAttribute> nullNextbot;                     // every negative id
    // Tier table indexed by NextbotTier; the content replaces the component's five empty slots.
    std::vector<NextbotTierClass> nextbotTiers = std::vector<NextbotTierClass>(5);
    // Template of custom descriptors: the values a custom nextbot takes from the content.
    std::shared_ptr<NextbotAttribute> referenceAttribute;

    // The chosen nextbots of `world` (created empty on first use). The lists live in the World
    // they belong to, so every caller names it: there is no list outside a World.
    static std::vector<NBInGame>& nbsInGame(engine::World& world);
    // The custom descriptors of `world`.
    static std::vector<std::shared_ptr<NextbotAttribute>>& customNexbotAttributes(engine::World& world);

    // The descriptor of `id` in the id space; nullptr only when even the fallback is missing.
    std::shared_ptr<NextbotAttribute> GetAttribute(int id) const;
    static std::shared_ptr<NextbotAttribute> ResolveId(
        int id, const std::vector<std::shared_ptr<NextbotAttribute>>& builtIn,
        const std::shared_ptr<NextbotAttribute>& nullNextbot,
        const std::vector<std::shared_ptr<NextbotAttribute>>& custom);

    // The tier entry of `tier`; a tier outside the table is clamped into it (with a warning).
    // Without any entry a default tier is returned.
    const NextbotTierClass& Tier(NextbotTier tier) const;
    // The difficulty multiplier of `tier` at `level`, clamped into the table (with a warning);
    // 1 when the entry has no multipliers.
    float DifficultyMultiplier(NextbotTier tier, DifficultyLevel level) const;

    // Clamps a stored value to a valid enumeration value, with a warning naming `what`.
    static NextbotTier ClampTier(int value, const char* what);
    static DifficultyLevel ClampDifficulty(int value, const char* what);

private:
    // SetSpeed asks for the entry on every step: a clamped lookup is reported once, not per step.
    mutable bool warnedTierClamp = false;
    mutable bool warnedDifficultyClamp = false;
};

}  // namespace game
