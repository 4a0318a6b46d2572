/*
 * Keeps the player's custom nextbots: it restores them from Prefs at a slot at a time, and it runs
 * the builder form that creates or overwrites them. Both paths go through LoadNB, which fills the
 * working descriptor `customAttribute` from the record and starts the picture and sound loads;
 * `loadingIMG` and `loadingAD` stay true until those finish. The finished descriptor then goes
 * into the list shared through NextbotsManager, and a new working one replaces it so that later
 * edits cannot reach a listed nextbot. While `creating` is set, the form's handlers return without
 * changing anything, because the creation still uses its paths and descriptor.
 */
#include "game/custom/NextbotFileLoader.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/FilePicker.h"
#include "engine/render/Texture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/custom/CustomNextbotRecords.h"
#include "game/custom/DeviceMedia.h"
#include "game/custom/NextbotPanel.h"

namespace game {
namespace {

// Records keep the shake as a whole number; the descriptor wants thousandths on each axis. A
// stored 50 becomes (0.05, 0.05, 0.05).
engine::Vector3 ShakeForceOf(int stored) {
    const float v = static_cast<float>(stored) / 1000.0f;
    return engine::Vector3{1.0f, 1.0f, 1.0f} * v;
}

// Indexed by the integer value of Medium without a bounds check, so the order here must follow the
// enum: picture, video, sound. LogPrefixOf has the same requirement.
const char* MimeOf(int medium) {
    static const char* kTypes[] = {"image/*", "video/*", "audio/*"};
    return kTypes[medium];
}

const char* LogPrefixOf(int medium) {
    static const char* kPrefixes[] = {"IMG ", "VID ", "AD "};
    return kPrefixes[medium];
}

}  // namespace

// ---------------------------------------------------------------- records

std::vector<std::shared_ptr<NextbotAttribute>>& NextbotFileLoader::customNexbotAttributes(
    engine::World& world) {
    // Forwards to the manager's list, so the loader keeps no second copy that could drift from it.
    return NextbotsManager::customNexbotAttributes(world);
}

// Guarantees a non-null refAttribute, which CreateNB dereferences for its fallbacks, and then a
// working descriptor for the form.
void NextbotFileLoader::Start() {
    if (!refAttribute) {
        world().log().Warning(
            "NextbotFileLoader has no reference descriptor; custom nextbots use the defaults");
        refAttribute = std::make_shared<NextbotAttribute>();
    }
    InitializeCustomAttribute();
}

void NextbotFileLoader::EnsureWorking() {
    // A handler reached before the component started still has a descriptor to fill.
    if (!customAttribute) InitializeCustomAttribute();
}

void NextbotFileLoader::OnDisable() {
    // Its routines stop with it: a slot half read is read again, a creation is dropped, so
    // neither the loading nor the builder waits for loads that will never end.
    if (!loadedIMG_AD) {
        // Steps back so that Update's next advance lands on the same slot. If slot 3 was being
        // read, loadedNB drops to 2, and the next Update raises it to 3 and reads the record
        // afresh.
        loadedNB -= 1;
        loadedIMG_AD = true;
    }
    loadingIMG = loadingAD = false;
    // Clearing the flag unlocks the form, whose handlers would otherwise stay blocked, since the
    // routine that normally clears it has stopped.
    if (creating) {
        creating = false;
        InitializeCustomAttribute();
    }
}

// Makes a new working descriptor from the given one, or from the reference when none is given. It
// is a new object because the old one may already be in the shared list. Picture and sound are not
// copied, so they stay empty until a load fills them. The form's fields are reset as well, so
// callers that show stored values must write them after this call.
void NextbotFileLoader::InitializeCustomAttribute(std::shared_ptr<NextbotAttribute> _refAttribute) {
    auto fresh = std::make_shared<NextbotAttribute>();
    const std::shared_ptr<NextbotAttribute>& source = _refAttribute ? _refAttribute : refAttribute;
    if (source) {
        fresh->name = source->name;
        fresh->reloadSound = source->reloadSound;
        fresh->audioRange = source->audioRange;
        fresh->hurtRange = source->hurtRange;
        fresh->killForce = source->killForce;
        fresh->kickForce = source->kickForce;
        fresh->tier = source->tier;
        fresh->stopingMoovingTime = source->stopingMoovingTime;
        fresh->moovingTime = source->moovingTime;
        fresh->shake = source->shake;
        fresh->shakeForce = source->shakeForce;
        fresh->shakeAnimationCurve = source->shakeAnimationCurve;
        fresh->noiseNextbotDistance = source->noiseNextbotDistance;
    }
    fresh->audioVolume = 1.0f;
    fresh->isCustom = true;
    customAttribute = std::move(fresh);
    ResetForm();
}

// Uses the setters that do not notify, so the change handlers do not run and write these values
// back to the descriptor. The damage and shake numbers go to the fields only; CreateNB reads them
// from there.
void NextbotFileLoader::ResetForm() {
    if (engine::Dropdown* d = tier.get()) d->SetValueWithoutNotify(static_cast<int>(customAttribute->tier));
    if (engine::InputField* f = damageMin.get()) f->SetTextWithoutNotify("50");
    if (engine::InputField* f = damageMax.get()) f->SetTextWithoutNotify("70");
    if (engine::InputField* f = shakeForce.get()) f->SetTextWithoutNotify("0");
}

// Restores a nextbot from its record alone: the paths are stored under the name plus a suffix, as
// the other values are.
void NextbotFileLoader::LoadNBPlayerPrefs(const std::string& NBName) {
    engine::Prefs& prefs = world().prefs();
    LoadNB(NBName, prefs.GetString(NBName + kImgPathSuffix), prefs.GetString(NBName + kAdPathSuffix));
}

// Fills the working descriptor from the record in Prefs and starts its media loads. Only the paths
// come from the caller, so tier, damage and shake must be saved before this is called, as CreateNB
// does. The caller waits until both loading flags are false.
void NextbotFileLoader::LoadNB(const std::string& NBName, const std::string& imagePath,
                               const std::string& soundPath) {
    EnsureWorking();
    engine::Prefs& prefs = world().prefs();
    // Set before either load starts, because a load can report at once: with the loader inactive
    // the callback runs inside the call. Setting a flag afterwards would leave it true with
    // nothing left to clear it.
    loadingIMG = true;
    loadingAD = true;
    // The completions fill the descriptor of this call, whatever the working one is by then.
    std::shared_ptr<NextbotAttribute> target = customAttribute;
    target->name = NBName;
    target->tier = static_cast<NextbotTier>(prefs.GetInt(NBName + kTierSuffix));
    target->hurtRange.x = prefs.GetInt(NBName + kDamageMinSuffix);
    target->hurtRange.y = prefs.GetInt(NBName + kDamageMaxSuffix);
    target->shakeForce = ShakeForceOf(prefs.GetInt(NBName + kShakeSuffix));
    target->isCustom = true;
    if (target->shakeForce.x > 0) target->shake = true;

    if (IsFilePath(imagePath)) {
        LoadTextureFromPath(imagePath, [this, target, imagePath](std::shared_ptr<engine::Texture> texture) {
            if (texture) {
                target->texture2d = std::move(texture);
                world().log().Info("IMG LOADED " + imagePath);
            }
            // Cleared on failure too. Otherwise Update or CreatingCNextbot would wait forever for
            // a picture that cannot be read.
            loadingIMG = false;
        });
    } else {
        // A stored value that is not a file path counts as finished, leaving the nextbot without a
        // picture; the sound below is treated the same way.
        loadingIMG = false;
    }
    if (IsFilePath(soundPath)) {
        LoadAudioFromPath(soundPath, [this, target, soundPath](std::shared_ptr<engine::AudioClip> clip) {
            if (clip) {
                target->audioClip = std::move(clip);
                world().log().Info("AD LOADED " + soundPath);
            }
            loadingAD = false;
        });
    } else {
        loadingAD = false;
    }
}

// Registers the name in Prefs only. Adding the descriptor to the shared list is left to the
// caller.
void NextbotFileLoader::AddCustomNextbot(const std::string& NBName) {
    AddRecordSlot(world().prefs(), NBName);
}

// Removes the saved record by name and the list entry by identity. Null is ignored, and a
// descriptor that is not in the list loses only its record.
void NextbotFileLoader::DeleteCustomNextbot(const std::shared_ptr<NextbotAttribute>& nextbotAttribute) {
    if (!nextbotAttribute) return;
    DeleteRecord(world().prefs(), nextbotAttribute->name);
    auto& list = customNexbotAttributes(world());
    auto it = std::find(list.begin(), list.end(), nextbotAttribute);
    if (it != list.end()) list.erase(it);
}

// Returns the first entry whose name matches exactly, skipping null entries, or null when there is
// none.
std::shared_ptr<NextbotAttribute> NextbotFileLoader::FindCustomNextbot(engine::World& world,
                                                                       const std::string& name) {
    for (const auto& a : customNexbotAttributes(world))
        if (a && a->name == name) return a;
    return nullptr;
}

// Finds the same first match as FindCustomNextbot, so when that returned an entry this index is
// valid; -1 means no match.
int NextbotFileLoader::FindCustomNextbotIndex(engine::World& world, const std::string& name) {
    const auto& list = customNexbotAttributes(world);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->name == name) return static_cast<int>(i);
    return -1;
}

// Without a current World this reports "not found" rather than failing; the index version below
// does likewise with -1.
std::shared_ptr<NextbotAttribute> NextbotFileLoader::FindCustomNextbot(const std::string& name) {
    engine::World* w = engine::World::Current();
    return w ? FindCustomNextbot(*w, name) : nullptr;
}

int NextbotFileLoader::FindCustomNextbotIndex(const std::string& name) {
    engine::World* w = engine::World::Current();
    return w ? FindCustomNextbotIndex(*w, name) : -1;
}

// True when the record names a picture or sound file but the descriptor has none, for example
// after the picture was moved on the device. A record that never had a file path is not missing
// anything, and the video path is not considered.
bool NextbotFileLoader::HasMissingFile(engine::World& world, const NextbotAttribute& a) {
    const engine::Prefs& prefs = world.prefs();
    return (IsFilePath(prefs.GetString(a.name + kImgPathSuffix)) && !a.texture2d) ||
           (IsFilePath(prefs.GetString(a.name + kAdPathSuffix)) && !a.audioClip);
}

// Starts the restore only when the list is empty, so calling it again after a load does not list
// the nextbots twice. The count is -1 at first because Update advances before it reads: the first
// step brings it to slot 0.
void NextbotFileLoader::LoadCustomNextbots() {
    cNBCount = world().prefs().GetInt(kCNBCountKey);
    if (customNexbotAttributes(world()).empty() && cNBCount != 0) {
        loadNextbots = true;
        loadedNB = -1;
        if (engine::Text* t = loadingProgress.get()) t->text = LoadingProgressText(1);
    }
}

// A small state machine that handles at most one slot per call. With two records, loadedNB goes
// from -1 to 0 and slot 0 is read; once its loads end it is listed, and the next call does the
// same for slot 1. The call after that reaches 2, which equals the count, and stops. A record
// without media files is begun and finished in the same call.
void NextbotFileLoader::Update() {
    if (!loadNextbots) return;
    engine::Prefs& prefs = world().prefs();
    // 1. Advance.
    if (!loadingIMG && !loadingAD && loadedIMG_AD) {
        loadedNB += 1;
        if (engine::Text* t = loadingProgress.get())
            t->text = LoadingProgressText(LoadingPercent(loadedNB, cNBCount));
        // Does not return here; the bound check in the next step stops the call before a slot past
        // the end is read.
        if (loadedNB >= cNBCount) loadNextbots = false;
    }
    // 2. Begin a slot (past the last slot there is nothing to begin).
    if (loadedIMG_AD) {
        const std::string key = SlotKey(loadedNB);
        if (loadedNB >= cNBCount || !prefs.HasKey(key)) {
            // A slot whose key is absent is passed over: leaving the state as finished lets the
            // next call advance to the following slot.
            loadedIMG_AD = true;
            loadingIMG = false;
            loadingAD = false;
            return;
        }
        LoadNBPlayerPrefs(prefs.GetString(key));
        // Marks the slot as half read. OnDisable relies on this to know that the slot has to be
        // read again.
        loadedIMG_AD = false;
    }
    // 3. Wait.
    if (loadingIMG || loadingAD) return;
    // 4. Finish the slot.
    loadedIMG_AD = true;
    // A file that failed to load has had its one log line; the nextbot is listed without it.
    customNexbotAttributes(world()).push_back(customAttribute);
    // The descriptor just listed now belongs to the list. Without a new one, the next slot would
    // be loaded into the same object and overwrite this nextbot.
    InitializeCustomAttribute();
}

// ---------------------------------------------------------------- device media

std::string& NextbotFileLoader::PathOf(Medium medium) {
    // Returns a reference to the member itself, so OnPicked can store its answer through it and
    // Pick sees the change.
    switch (medium) {
        case Medium::Picture:
            return imgPath;
        case Medium::Video:
            return vidPath;
        case Medium::Sound:
            break;
    }
    return adPath;
}

// The path is emptied first because Pick treats an empty path as "no answer yet"; with an old path
// left in place it would go on at once with the previous file. LoadVideo and LoadSound follow the
// same rule.
void NextbotFileLoader::LoadImage() {
    if (creating) return;
    imgPath = "";
    StartCoroutine(PickImage());
}

void NextbotFileLoader::LoadVideo() {
    if (creating) return;
    vidPath = "";
    StartCoroutine(PickVideo());
}

void NextbotFileLoader::LoadSound() {
    if (creating) return;
    adPath = "";
    StartCoroutine(PickSound());
}

engine::Routine NextbotFileLoader::PickImage() {
    return Pick(Medium::Picture);
}
engine::Routine NextbotFileLoader::PickVideo() {
    return Pick(Medium::Video);
}
engine::Routine NextbotFileLoader::PickSound() {
    return Pick(Medium::Sound);
}

// Asks the picker for a file, then waits frame by frame until OnPicked has put an answer in the
// medium's path, and finally loads the choice into the preview. A cancelled pick also ends the
// wait, because its marker is not empty.
engine::Routine NextbotFileLoader::Pick(Medium medium) {
    const int m = static_cast<int>(medium);
    // The picker may answer after the loader is gone, so the callback holds a Ref and does nothing
    // when it has become null.
    engine::Ref<NextbotFileLoader> self(this);
    world().Service<engine::FilePicker>().PickFile({MimeOf(m)},
                                                   [self, medium](const std::optional<std::string>& path) {
                                                       if (NextbotFileLoader* loader = self.get())
                                                           loader->OnPicked(medium, path);
                                                   });
    while (PathOf(medium).empty()) co_await engine::NextFrame{};

    // A copy, so that this pick carries on with its own answer even if the member is changed
    // later.
    const std::string path = PathOf(medium);
    world().log().Info(LogPrefixOf(m) + path);
    if (medium == Medium::Sound) {
        if (_hasSound)
            if (engine::GameObject* b = playSoundButton.get()) b->SetActive(true);
        // The cancel marker is a non-empty string as well, so it has to be kept from the loader
        // explicitly.
        if (path != kCancelledPath)
            LoadAudioFromPath(path, [this](std::shared_ptr<engine::AudioClip> clip) {
                if (clip)
                    if (engine::AudioSource* source = ad.get()) source->clip = std::move(clip);
            });
    } else if (path != kCancelledPath) {
        // A video shows whatever picture the picture loader can make of it.
        const Preview shows = medium == Medium::Picture ? Preview::Picture : Preview::Video;
        // `preview` records which medium the picture came from, which OnPicked needs when a pick
        // is cancelled. A failed load changes neither the picture nor the record of it.
        LoadTextureFromPath(path, [this, shows](std::shared_ptr<engine::Texture> texture) {
            if (!texture) return;
            if (engine::RawImage* i = img.get()) i->texture = std::move(texture);
            preview = shows;
        });
    }
    // Called once the load has been started, not when it ends: the create button depends on a file
    // having been picked, not on its being decoded.
    CanCreateNB();
}

// Records the picker's answer, where no value means cancelled. Writing the path is what releases
// the waiting Pick, and the flags set here decide whether a nextbot can be created and whether the
// play button shows.
void NextbotFileLoader::OnPicked(Medium medium, const std::optional<std::string>& path) {
    engine::Log& log = world().log();
    if (path) {
        log.Info("Loaded " + *path);
        PathOf(medium) = *path;
        if (medium == Medium::Sound)
            _hasSound = true;
        else
            _hasImage = true;
        return;
    }
    log.Info("Operation cancelled");
    PathOf(medium) = kCancelledPath;
    switch (medium) {
        case Medium::Picture:
        case Medium::Video: {
            // Only this medium's pick is undone: a picked picture survives a cancelled video.
            const std::string& other = medium == Medium::Picture ? vidPath : imgPath;
            // Example: a picture is picked and then a video pick is cancelled. `other` is the
            // picture's path, so _hasImage stays true, and as the preview shows the picture, not a
            // video, it is kept. Had the preview come from a video, it would be cleared while
            // _hasImage stayed true.
            _hasImage = IsFilePath(other);
            const Preview own = medium == Medium::Picture ? Preview::Picture : Preview::Video;
            if (!_hasImage || preview == own) {
                if (engine::RawImage* i = img.get()) i->texture = nullptr;
                preview = Preview::None;
            }
            break;
        }
        case Medium::Sound:
            // Removes the preview sound completely: the idle icon comes back, the button is hidden
            // and the source loses its clip, so nothing can be played until another sound is
            // picked.
            _hasSound = false;
            if (engine::Image* i = playSoundButtonImage.get()) i->sprite = sounds[1];
            if (engine::GameObject* b = playSoundButton.get()) b->SetActive(false);
            if (engine::AudioSource* source = ad.get()) {
                source->Stop();
                source->clip = nullptr;
            }
            break;
    }
}

void NextbotFileLoader::LoadTextureFromPath(const std::string& path,
                                            std::function<void(std::shared_ptr<engine::Texture>)> onLoaded) {
    if (!gameObject().activeInHierarchy()) {
        world().log().Error("Помилка завантаження текстури: the loader is inactive");
        // Reporting null at once keeps the promise that the callback runs, which LoadNB needs to
        // clear its loading flag.
        if (onLoaded) onLoaded(nullptr);
        return;
    }
    // The `game::` qualifier is needed: inside the class the plain name means this member and
    // hides the free function. The routine takes the path by value, so it may outlive the caller's
    // string.
    StartCoroutine(game::LoadTextureFromPath(world(), path, std::move(onLoaded)));
}

void NextbotFileLoader::LoadAudioFromPath(const std::string& path,
                                          std::function<void(std::shared_ptr<engine::AudioClip>)> onLoaded) {
    if (!gameObject().activeInHierarchy()) {
        world().log().Error("Помилка завантаження аудіо: the loader is inactive");
        // The same rule as for textures: the sound's loading flag has to be cleared even when no
        // routine can be started.
        if (onLoaded) onLoaded(nullptr);
        return;
    }
    StartCoroutine(game::LoadAudioFromPath(world(), path, std::move(onLoaded)));
}

// ---------------------------------------------------------------- builder

void NextbotFileLoader::ReloadFileLoader() {
    // Returns the builder to a blank form. A running creation still needs the paths and the
    // descriptor, so nothing is reset until it ends.
    if (creating) return;
    InitializeCustomAttribute();
    if (engine::InputField* f = cNBName.get()) {
        // Clearing a filled field notifies its listener, which calls CanCreateNB. A field that is
        // already empty has no change to report, so the check is made directly.
        if (f->text().empty())
            CanCreateNB();
        else
            f->SetText("");
    }
    if (engine::RawImage* i = img.get()) i->texture = noImage;
    preview = Preview::Placeholder;
    if (engine::AudioSource* source = ad.get()) {
        source->Stop();
        source->clip = nullptr;
    }
    imgPath = vidPath = adPath = "";
    if (engine::GameObject* b = playSoundButton.get()) b->SetActive(false);
    if (engine::Image* i = playSoundButtonImage.get()) i->sprite = sounds[1];
    _hasImage = false;
    _hasSound = false;
    if (engine::GameObject* b = createButton.get(); b && b->activeSelf()) b->SetActive(false);
}

// Opens a saved nextbot for editing. The media come from the loaded descriptor, while paths and
// numbers come from the record, so saving again without changes writes the same values back.
void NextbotFileLoader::LoadNBPanel(const std::shared_ptr<NextbotAttribute>& nextbotAttribute) {
    if (creating || !nextbotAttribute) return;
    engine::Prefs& prefs = world().prefs();
    const std::string name = nextbotAttribute->name;
    if (engine::InputField* f = cNBName.get()) f->SetText(name);
    if (engine::AudioSource* source = ad.get()) {
        source->clip = nextbotAttribute->audioClip;
        source->Stop();
    }
    if (engine::RawImage* i = img.get()) i->texture = nextbotAttribute->texture2d;
    // The picture belongs to the record rather than to a new pick. Cancelling a video pick
    // therefore leaves it in place as long as the record's own picture path is a file.
    preview = Preview::Record;
    imgPath = prefs.GetString(name + kImgPathSuffix);
    vidPath = prefs.GetString(name + kVidPathSuffix);
    adPath = prefs.GetString(name + kAdPathSuffix);
    // Set even when the picture is absent, so that a nextbot whose file has gone missing can still
    // be edited and overwritten.
    _hasImage = true;
    // Shown and labelled by hand, because the name change above ran CanCreateNB before _hasImage
    // was set here.
    if (engine::GameObject* b = createButton.get()) b->SetActive(true);
    if (engine::Text* t = createButtonText.get()) t->text = "Overwrite";
    if (engine::GameObject* b = playSoundButton.get()) b->SetActive(true);
    if (engine::Image* i = playSoundButtonImage.get()) i->sprite = sounds[1];
    // Must precede the stored values below: it resets the fields to their defaults and would wipe
    // anything written earlier.
    InitializeCustomAttribute(nextbotAttribute);

    const int storedTier = prefs.GetInt(name + kTierSuffix);
    customAttribute->tier = static_cast<NextbotTier>(storedTier);
    if (engine::Dropdown* d = tier.get()) d->SetValueWithoutNotify(storedTier);
    customAttribute->hurtRange.x = prefs.GetInt(name + kDamageMinSuffix);
    if (engine::InputField* f = damageMin.get())
        f->SetTextWithoutNotify(std::to_string(customAttribute->hurtRange.x));
    customAttribute->hurtRange.y = prefs.GetInt(name + kDamageMaxSuffix);
    if (engine::InputField* f = damageMax.get())
        f->SetTextWithoutNotify(std::to_string(customAttribute->hurtRange.y));
    // The field shows the stored whole number and the descriptor gets the scaled force: 30 appears
    // as "30" and acts as 0.03.
    const int storedShake = prefs.GetInt(name + kShakeSuffix);
    customAttribute->shakeForce = ShakeForceOf(storedShake);
    if (engine::InputField* f = shakeForce.get()) f->SetTextWithoutNotify(std::to_string(storedShake));
    customAttribute->isCustom = true;
}

// Shows the create button when there is both a picked image and a name, and hides it otherwise.
// Its label tells whether the name is taken: with a nextbot called "Cat" saved, typing "Cat"
// offers "Overwrite" and "Cats" offers "Create".
void NextbotFileLoader::CanCreateNB() {
    if (creating) return;
    EnsureWorking();
    engine::GameObject* button = createButton.get();
    const std::string text = cNBName ? cNBName->text() : std::string();
    if (_hasImage && !text.empty()) {
        // Does the lookup only when the button was hidden or the name has changed, so repeated
        // calls with the same name cost nothing.
        if ((button && !button->activeSelf()) || text != oldText) {
            if (engine::Text* t = createButtonText.get())
                t->text = FindCustomNextbot(world(), text) ? "Overwrite" : "Create";
            if (button) button->SetActive(true);
            oldText = text;
            customAttribute->name = text;
        }
    } else if (button && button->activeSelf()) {
        button->SetActive(false);
    }
}

// Text that does not parse changes neither the field nor the descriptor. A parsed number is
// clamped and written back without notifying, so the player sees the value in use and the handler
// does not call itself.
void NextbotFileLoader::SetMinDamage(const std::string& damage) {
    if (creating) return;
    EnsureWorking();
    const std::optional<int> v = ParseWholeNumber(damage);
    if (!v) return;
    const int clamped = ClampDamage(*v);
    if (engine::InputField* f = damageMin.get()) f->SetTextWithoutNotify(std::to_string(clamped));
    customAttribute->hurtRange.x = clamped;
}

// Works as SetMinDamage does, for the upper end of the range; the two ends are handled
// independently.
void NextbotFileLoader::SetMaxDamage(const std::string& damage) {
    if (creating) return;
    EnsureWorking();
    const std::optional<int> v = ParseWholeNumber(damage);
    if (!v) return;
    const int clamped = ClampDamage(*v);
    if (engine::InputField* f = damageMax.get()) f->SetTextWithoutNotify(std::to_string(clamped));
    customAttribute->hurtRange.y = clamped;
}

// Uses the same scale as ShakeForceOf, so an edit and a reloaded record agree: 40 gives 0.04 on
// each axis. Zero switches the shake off and leaves the last force in place, which has no use
// while `shake` is false.
void NextbotFileLoader::SetShakeForce(const std::string& shake) {
    if (creating) return;
    EnsureWorking();
    const std::optional<int> v = ParseWholeNumber(shake);
    if (!v) return;
    const int clamped = ClampShake(*v);
    if (engine::InputField* f = shakeForce.get()) f->SetTextWithoutNotify(std::to_string(clamped));
    if (clamped != 0) {
        customAttribute->shake = true;
        customAttribute->shakeForce =
            engine::Vector3{1.0f, 1.0f, 1.0f} * (static_cast<float>(clamped) * 0.001f);
    } else {
        customAttribute->shake = false;
    }
}

// The dropdown's index is the enum's value, which is why its options must be in NextbotTier order.
void NextbotFileLoader::SetTier(int tierIndex) {
    if (creating) return;
    EnsureWorking();
    customAttribute->tier = static_cast<NextbotTier>(tierIndex);
}

// Entry 0 is the playing icon and entry 1 the idle one; a missing source counts as idle.
void NextbotFileLoader::ShowPlayButtonState() {
    engine::AudioSource* source = ad.get();
    if (engine::Image* i = playSoundButtonImage.get())
        i->sprite = sounds[source && source->isPlaying() ? 0 : 1];
}

void NextbotFileLoader::ToggleAd() {
    if (engine::AudioSource* source = ad.get()) {
        if (source->isPlaying())
            source->Pause();
        else
            source->Play();
    }
    // Read from the source after the call rather than assumed, so the icon stays idle if playback
    // did not start.
    ShowPlayButtonState();
}

// Saves the form as a record and starts the routine that turns it into a listed nextbot. The whole
// record is written first because LoadNB reads tier, damage and shake back from Prefs, not from
// the form.
void NextbotFileLoader::CreateNB() {
    if (creating || !cNBName) return;
    const std::string name = cNBName->text();
    // A record needs a name: its keys are the name and a suffix.
    if (name.empty()) return;
    engine::Prefs& prefs = world().prefs();
    prefs.SetString(name + kImgPathSuffix, imgPath);
    prefs.SetString(name + kVidPathSuffix, vidPath);
    prefs.SetString(name + kAdPathSuffix, adPath);
    prefs.SetInt(name + kTierSuffix, tier ? tier->value() : static_cast<int>(refAttribute->tier));
    // Reads the field's current text, falling back to the given value when the field is missing or
    // its text is not a number.
    const auto fieldOr = [](const engine::Ref<engine::InputField>& field, int fallback) {
        const std::optional<int> v = field ? ParseWholeNumber(field->text()) : std::nullopt;
        return v ? *v : fallback;
    };
    // Clamped again here because the text is read straight from the field, which may not have
    // passed through the end-of-edit handler.
    prefs.SetInt(name + kDamageMinSuffix, ClampDamage(fieldOr(damageMin, refAttribute->hurtRange.x)));
    prefs.SetInt(name + kDamageMaxSuffix, ClampDamage(fieldOr(damageMax, refAttribute->hurtRange.y)));
    prefs.SetInt(name + kShakeSuffix, ClampShake(fieldOr(shakeForce, 0)));
    // Locks the form before the routine starts. If the routine cannot be started, the lock is
    // released at once, as nothing else would clear it.
    creating = true;
    if (!StartCoroutine(CreatingCNextbot(name))) creating = false;
}

// Loads with the form's current name and paths; the remaining values still come from the record
// under that name.
void NextbotFileLoader::LoadNB() {
    LoadNB(cNBName ? cNBName->text() : std::string(), imgPath, adPath);
}

// Waits for the media, puts the descriptor into the shared list, then refreshes the panel and
// unlocks the form. The name is taken by value because the routine goes on after CreateNB has
// returned.
engine::Routine NextbotFileLoader::CreatingCNextbot(std::string NBName) {
    LoadNB(NBName, imgPath, adPath);
    while (loadingAD || loadingIMG) co_await engine::NextFrame{};
    world().log().Info(NBName);
    auto& list = customNexbotAttributes(world());
    // Only a new name gets a slot. An overwritten nextbot already has one, and a second would list
    // it twice at the next load.
    if (!FindCustomNextbot(world(), NBName)) {
        AddCustomNextbot(NBName);
        list.push_back(customAttribute);
    } else {
        // Replaced in place, so the other nextbots keep their indices. The index cannot be -1
        // here, since the lookup above has just found the name.
        list[static_cast<std::size_t>(FindCustomNextbotIndex(world(), NBName))] = customAttribute;
    }
    // The nextbot is already saved and listed by now; the form stays locked for this half second,
    // until the panel has been refreshed.
    co_await engine::WaitForSeconds{0.5f};
    if (NextbotPanel* panel = nextbotPanel.get()) panel->ReloadCustomPanels();
    creating = false;
    // The list now holds the old descriptor, so the form needs a new one before edits are accepted
    // again.
    InitializeCustomAttribute();
}

}  // namespace game
