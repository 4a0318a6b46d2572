#pragma once
// The custom nextbots of the menu: their records in the preferences, the class-wide list of
// loaded custom descriptors (customNexbotAttributes, kept in the World so it outlives the
// menu scene), the start-up loading of every stored record with its progress text, picking a
// picture, video and sound from the device, and the builder screen that creates and
// overwrites a custom nextbot.
//
// Every custom descriptor is made from the working descriptor (customAttribute), renewed from
// the reference descriptor (refAttribute) of the content; a custom nextbot's id is the number
// of built-in nextbots plus its position in the list.
//
// Input is safe to give at any time: number fields that hold no whole number count as empty,
// stored damages are kept to 1..100 and shakes to 0..100, and from a create press until the
// form has renewed further presses, picks, name changes and number edits are ignored.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/nextbots/NextbotsManager.h"

namespace engine {
class AudioClip;
class AudioSource;
class Dropdown;
class GameObject;
class Image;
class InputField;
class RawImage;
class Text;
class Texture;
class World;
}  // namespace engine

namespace game {

class NextbotPanel;

class NextbotFileLoader : public engine::Component {
public:
    NB_TYPENAME(NextbotFileLoader)
    NB_METHODS(NextbotFileLoader, engine::Component, {"LoadImage", &NextbotFileLoader::LoadImage},
               {"LoadVideo", &NextbotFileLoader::LoadVideo}, {"LoadSound", &NextbotFileLoader::LoadSound},
               {"ToggleAd", &NextbotFileLoader::ToggleAd}, {"CreateNB", &NextbotFileLoader::CreateNB},
               {"CanCreateNB", &NextbotFileLoader::CanCreateNB},
               {"ReloadFileLoader", &NextbotFileLoader::ReloadFileLoader},
               {"LoadCustomNextbots", &NextbotFileLoader::LoadCustomNextbots})

    // ---- Fields set by the scene ----
    engine::Ref<engine::RawImage> img;                  // preview of the picked look
    std::shared_ptr<engine::Texture> noImage;           // shown in img by an empty builder
    engine::Ref<engine::AudioSource> ad;                // plays the picked sound
    engine::Ref<NextbotPanel> nextbotPanel;             // rebuilt after a creation
    engine::Ref<engine::InputField> cNBName;            // the name field
    std::shared_ptr<NextbotAttribute> customAttribute;  // the working descriptor
    std::shared_ptr<NextbotAttribute> refAttribute;     // template of every custom nextbot
    engine::Ref<engine::GameObject> playSoundButton;
    engine::Ref<engine::Image> playSoundButtonImage;
    std::array<std::shared_ptr<engine::Texture>, 2> sounds;  // [0] while playing, [1] otherwise
    engine::Ref<engine::GameObject> createButton;
    engine::Ref<engine::Text> createButtonText;
    engine::Ref<engine::Text> loadingProgress;
    std::string imgPath, vidPath, adPath;  // "" nothing picked or a pick under way, "Error" cancelled
    bool loadNextbots = false;
    int cNBCount = 0;
    int loadedNB = -1;
    engine::Ref<engine::InputField> damageMin, damageMax;
    engine::Ref<engine::Dropdown> tier;  // option index = NextbotTier
    engine::Ref<engine::InputField> shakeForce;
    bool loadedIMG_AD = true;
    bool loadingIMG = false, loadingAD = false;

    // The loaded custom descriptors of the running World.
    static std::vector<std::shared_ptr<NextbotAttribute>>& customNexbotAttributes(engine::World& world);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // ---- Records ----
    void InitializeCustomAttribute(std::shared_ptr<NextbotAttribute> _refAttribute = nullptr);
    void LoadNBPlayerPrefs(const std::string& NBName);
    void LoadNB(const std::string& NBName, const std::string& imagePath, const std::string& soundPath);
    void AddCustomNextbot(const std::string& NBName);
    void DeleteCustomNextbot(const std::shared_ptr<NextbotAttribute>& nextbotAttribute);
    static std::shared_ptr<NextbotAttribute> FindCustomNextbot(const std::string& name);
    static int FindCustomNextbotIndex(const std::string& name);
    static std::shared_ptr<NextbotAttribute> FindCustomNextbot(engine::World& world, const std::string& name);
    static int FindCustomNextbotIndex(engine::World& world, const std::string& name);
    void LoadCustomNextbots();
    // Whether a record names a picture or sound file that did not load (moved, deleted or
    // unreadable since it was picked): the panel marks such a nextbot as missing.
    static bool HasMissingFile(engine::World& world, const NextbotAttribute& attribute);

    // ---- Device media ----
    void LoadImage();
    void LoadVideo();
    void LoadSound();
    engine::Routine PickImage();
    engine::Routine PickVideo();
    engine::Routine PickSound();
    void LoadTextureFromPath(const std::string& path,
                             std::function<void(std::shared_ptr<engine::Texture>)> onLoaded);
    void LoadAudioFromPath(const std::string& path,
                           std::function<void(std::shared_ptr<engine::AudioClip>)> onLoaded);

    // ---- Builder ----
    void ReloadFileLoader();
    void LoadNBPanel(const std::shared_ptr<NextbotAttribute>& nextbotAttribute);
    void CanCreateNB();
    void SetMinDamage(const std::string& damage);
    void SetMaxDamage(const std::string& damage);
    void SetShakeForce(const std::string& shake);
    void SetTier(int tierIndex);
    void ToggleAd();
    void CreateNB();
    void LoadNB();
    engine::Routine CreatingCNextbot(std::string NBName);

    bool hasImage() const { return _hasImage; }
    bool hasSound() const { return _hasSound; }
    // A creation is running (from the press until the form renews).
    bool isCreating() const { return creating; }

private:
    enum class Medium { Picture, Video, Sound };
    engine::Routine Pick(Medium medium);
    void OnPicked(Medium medium, const std::optional<std::string>& path);
    std::string& PathOf(Medium medium);
    void ResetForm();
    void EnsureWorking();
    void ShowPlayButtonState();

    bool _hasImage = false, _hasSound = false;
    std::string oldText;
    bool creating = false;
    // What img shows, so a cancelled pick clears only its own medium's preview.
    enum class Preview { None, Placeholder, Picture, Video, Record } preview = Preview::None;
};

}  // namespace game
