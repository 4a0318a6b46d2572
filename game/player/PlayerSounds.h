#pragma once
// The player's sound bank, on the player's object: a step table (one set of walk, jump and
// landing clips per ground surface tag; set 0 is the fallback) and a named table (clips by a
// name such as "Hurt"; set 0 is the fallback). Every play picks a random clip of the set at
// a random pitch in [0.9, 1.1]. The local player's steps play on the object's own source, the
// named sounds on `playerAudiosSource` or as short-lived positioned sounds; networked
// avatars play their steps on their own sources through the static forms.
//
// An empty table, a missing set or an empty clip list plays nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

using AudioClips = std::vector<std::shared_ptr<engine::AudioClip>>;

// One ground surface; `name` is the surface tag it serves.
struct StepSoundsAttributes {
    std::string name;
    AudioClips adClipWalk;
    AudioClips adClipJump;
    AudioClips adClipFall;
};

// One named sound; `name` is the sound's name.
struct PlayerSoundsAttributes {
    std::string name;
    AudioClips sound;
};

class PlayerSounds : public engine::Component, public engine::SceneSingleton<PlayerSounds> {
public:
    NB_TYPENAME(PlayerSounds)

    static constexpr float kMinPitch = 0.9f;
    static constexpr float kMaxPitch = 1.1f;
    static constexpr float kPositionedVolume = 0.5f;

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the one
    // that registered itself when it started; nullptr before.
    static constexpr const char* kSingletonObject = "";

    float playerCleanSpeed = 0.0f;
    float sielentStep = 0.5f;  // quiet walk below this share of full speed
    int surfaceId = 0;
    std::string surface;
    bool isSilentMove = false;
    bool isFloating = false;
    bool isSilentSurronding = false;
    engine::Ref<engine::AudioSource> stepAudioSource;
    engine::Ref<engine::AudioSource> playerAudiosSource;
    std::vector<std::shared_ptr<StepSoundsAttributes>> stepSoundsAttributes;
    std::vector<std::shared_ptr<PlayerSoundsAttributes>> playerSoundsAttributes;

    void Start() override;

    int IdentitySurface(const std::string& _surface) const;
    int IdentitySound(const std::string& _soundName) const;

    // A random clip of the list on `_ad` at a random pitch; false when nothing was played.
    static bool PlayClip(engine::AudioSource* _ad, const AudioClips& _adClip);
    // A random clip as a positioned sound at `pos` shaped after `_ad`; the new object, or
    // nullptr when nothing was played.
    static engine::GameObject* PlayClip(engine::AudioSource* _ad, const AudioClips& _adClip,
                                        engine::Vector3 pos);

    void PlayWalkClip();
    void PlayJumpClip();
    void PlayFallClip();
    // The avatar forms: the step table of instance(), on the avatar's own source.
    static void PlayWalkClip(engine::AudioSource* _ad, const std::string& surface);
    static void PlayJumpClip(engine::AudioSource* _ad, const std::string& surface);
    static void PlayFallClip(engine::AudioSource* _ad, const std::string& surface);

    void PlayPlayerClip(const std::string& _soundName, float _volume);
    void PlayPlayerClip(const std::string& _soundName, float _volume, engine::Vector3 pos);

    // The step set at `index`, or nullptr.
    const StepSoundsAttributes* StepSet(int index) const;
    const PlayerSoundsAttributes* SoundSet(int index) const;

private:
    void PlayLocalStep(AudioClips StepSoundsAttributes::*list, float volume);
    static void PlayAvatar(engine::AudioSource* _ad, const std::string& surface,
                           AudioClips StepSoundsAttributes::*list);
};

}  // namespace game
