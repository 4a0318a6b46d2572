/*
 * Turns a surface tag or sound name into a table index, the index into a clip set, and the set
 * into one random clip at a random pitch. Local steps, avatar steps and named sounds all end in
 * one of the two PlayClip forms: the first reuses the source it is given, the second builds a
 * temporary object at a position. Start has to run first, since it finds the source for local
 * steps and registers the instance whose table the avatar forms borrow.
 */
#include "game/player/PlayerSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void PlayerSounds::Start() {
    RegisterSingleton(world(), this);
    stepAudioSource = GetComponent<engine::AudioSource>();
}

namespace {
// The first match wins and null entries are skipped. An unknown name gives 0, the same as a match
// on the first entry, and so does an empty table, which is why callers pass the result through
// StepSet or SoundSet.
template <class Set>
int FindByName(const std::vector<std::shared_ptr<Set>>& table, const std::string& name) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] && table[i]->name == name) return static_cast<int>(i);
    return 0;
}

// A random clip of the list; nullptr when it holds none (or the drawn entry is empty).
std::shared_ptr<engine::AudioClip> PickClip(engine::World& world, const AudioClips& clips) {
    if (clips.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound: with three clips the draw must be
    // 0, 1 or 2.
    int r = world.random().Range(0, static_cast<int>(clips.size()));
    return clips[static_cast<std::size_t>(r)];
}
}  // namespace

int PlayerSounds::IdentitySurface(const std::string& _surface) const {
    return FindByName(stepSoundsAttributes, _surface);
}

int PlayerSounds::IdentitySound(const std::string& _soundName) const {
    return FindByName(playerSoundsAttributes, _soundName);
}

// The range check turns the fallback index 0 of an empty table into nullptr, so callers need only
// one test.
const StepSoundsAttributes* PlayerSounds::StepSet(int index) const {
    if (index < 0 || index >= static_cast<int>(stepSoundsAttributes.size())) return nullptr;
    return stepSoundsAttributes[static_cast<std::size_t>(index)].get();
}

const PlayerSoundsAttributes* PlayerSounds::SoundSet(int index) const {
    if (index < 0 || index >= static_cast<int>(playerSoundsAttributes.size())) return nullptr;
    return playerSoundsAttributes[static_cast<std::size_t>(index)].get();
}

bool PlayerSounds::PlayClip(engine::AudioSource* _ad, const AudioClips& _adClip) {
    if (!_ad || _adClip.empty()) return false;
    engine::World& world = _ad->world();
    _ad->pitch = world.random().Range(kMinPitch, kMaxPitch);
    auto clip = PickClip(world, _adClip);
    if (!clip) return false;
    // Replaces whatever clip the source held, so one source carries one step or named sound at a
    // time.
    _ad->clip = clip;
    _ad->Play();
    return true;
}

// `_ad` serves only as a pattern here: its world, maximum distance and rolloff curve are read, and
// it may go on playing its own clip undisturbed.
engine::GameObject* PlayerSounds::PlayClip(engine::AudioSource* _ad, const AudioClips& _adClip,
                                           engine::Vector3 pos) {
    if (!_ad || _adClip.empty()) return nullptr;
    engine::World& world = _ad->world();
    float pitch = world.random().Range(kMinPitch, kMaxPitch);
    auto clip = PickClip(world, _adClip);
    if (!clip) return nullptr;
    engine::GameObject* go = world.CreateGameObject("One shot audio");
    go->transform().SetPosition(pos);
    auto* src = go->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    src->pitch = pitch;
    src->clip = clip;
    src->loop = false;
    src->volume = kPositionedVolume;
    src->spatialBlend = 1.0f;
    src->maxDistance = _ad->maxDistance;
    src->rolloffMode = engine::AudioRolloffMode::Custom;
    src->customRolloffCurve = _ad->customRolloffCurve;
    src->Play();
    // A low pitch stretches playback, so the object must outlive the clip's nominal length. At
    // pitch 0.9 a 4.5 s clip lasts 5 s and the object stays for 5.5 s; the extra second covers
    // clips of up to 9 s.
    world.Destroy(go, clip->length() + 1.0f);
    return go;
}

void PlayerSounds::PlayLocalStep(AudioClips StepSoundsAttributes::*list, float volume) {
    engine::AudioSource* src = stepAudioSource.get();
    if (src) src->volume = volume;
    // Looked up again on every step, so a changed `surface` tag takes effect with the next sound.
    surfaceId = IdentitySurface(surface);
    if (const StepSoundsAttributes* set = StepSet(surfaceId)) PlayClip(src, set->*list);
}

void PlayerSounds::PlayWalkClip() {
    // The speed is also the volume. With the threshold at 0.5, a speed of 0.4 is a silent move,
    // played at volume 0.4, or not at all when isSilentSurronding is set; exactly 0.5 is not
    // silent. Floating never counts as silent.
    if (playerCleanSpeed < sielentStep && !isFloating) {
        isSilentMove = true;
        if (isSilentSurronding) return;
    } else {
        isSilentMove = false;
    }
    PlayLocalStep(&StepSoundsAttributes::adClipWalk, playerCleanSpeed);
}

void PlayerSounds::PlayJumpClip() {
    PlayLocalStep(&StepSoundsAttributes::adClipJump, 1.0f);
}

void PlayerSounds::PlayFallClip() {
    PlayLocalStep(&StepSoundsAttributes::adClipFall, 1.0f);
}

// Only the bank's table is used: the local player's surfaceId and step source stay untouched, and
// the avatar's source keeps the volume its owner gave it.
void PlayerSounds::PlayAvatar(engine::AudioSource* _ad, const std::string& surface,
                              AudioClips StepSoundsAttributes::*list) {
    // Before any PlayerSounds has started there is no table to play from.
    PlayerSounds* bank = instance();
    if (!bank) return;
    if (const StepSoundsAttributes* set = bank->StepSet(bank->IdentitySurface(surface)))
        PlayClip(_ad, set->*list);
}

void PlayerSounds::PlayWalkClip(engine::AudioSource* _ad, const std::string& surface) {
    PlayAvatar(_ad, surface, &StepSoundsAttributes::adClipWalk);
}

void PlayerSounds::PlayJumpClip(engine::AudioSource* _ad, const std::string& surface) {
    PlayAvatar(_ad, surface, &StepSoundsAttributes::adClipJump);
}

void PlayerSounds::PlayFallClip(engine::AudioSource* _ad, const std::string& surface) {
    PlayAvatar(_ad, surface, &StepSoundsAttributes::adClipFall);
}

// An unknown name plays set 0 rather than nothing.
void PlayerSounds::PlayPlayerClip(const std::string& _soundName, float _volume) {
    engine::AudioSource* src = playerAudiosSource.get();
    if (src) src->volume = _volume;
    if (const PlayerSoundsAttributes* set = SoundSet(IdentitySound(_soundName))) PlayClip(src, set->sound);
}

void PlayerSounds::PlayPlayerClip(const std::string& _soundName, float _volume, engine::Vector3 pos) {
    engine::AudioSource* src = playerAudiosSource.get();
    if (src) src->volume = _volume;
    if (const PlayerSoundsAttributes* set = SoundSet(IdentitySound(_soundName)))
        PlayClip(src, set->sound, pos);
}

}  // namespace game
