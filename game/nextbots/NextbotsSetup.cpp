/*
 * Builds what a map scene needs for its nextbots and reads the --nextbots option.
 * ParseNextbotsOption fills the World's list of chosen nextbots; SetUpNextbots decodes media for
 * that list, so the choice has to be made before the scene is set up. It then puts the manager and
 * the controller on one object and gives the controller its two templates, the respawn points and
 * the buttons. SetUpNoise adds the full-screen noise overlay separately.
 */
#include "game/nextbots/NextbotsSetup.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Billboard.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/common/Content.h"
#include "game/common/MarkerGroups.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotContent.h"
#include "game/nextbots/NextbotsController.h"
#include "game/nextbots/NextbotsManager.h"
#include "game/nextbots/ScreenNoise.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {

// Loud up close, falling off quickly at first and then slowly to silence at the range, so a
// nextbot is heard growing as it closes in.
engine::AnimationCurve NextbotRolloff() {
    // The last key, at 1, is the range. A fifth of the way out the volume is already down to 0.55,
    // so a nextbot with a range of 30 metres reaches that at 6 metres.
    return engine::AnimationCurve(
        {engine::Keyframe(0.0f, 1.0f, 0.0f, -3.0f), engine::Keyframe(0.2f, 0.55f, -2.0f, -2.0f),
         engine::Keyframe(0.6f, 0.15f, -0.6f, -0.6f), engine::Keyframe(1.0f, 0.0f, -0.2f, 0.0f)});
}

// Returns null for a missing file, and also when the check itself fails, since the error_code
// overload does not throw. Callers go on without the picture.
std::shared_ptr<engine::Texture> UiPicture(engine::World& world, const std::string& file) {
    const std::string path = ContentPath(world, "pictures/ui/" + file);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    return engine::Texture::Load(path, &world.log());
}

// The play-as-nextbot option at the top, right of the menu button and the frame counter: a round face
// button with its tick mark in the corner and its name beside it. Taking effect on joining a room as its
// owner, it is chosen before that, in the map.
void CreatePlayAsNextbot(engine::World& world, engine::GameObject& canvas, NextbotsController& controller) {
    engine::RectTransform* rect = engine::ui::CreateRect(canvas, "PlayAsNextbotButton");
    engine::GameObject& go = rect->gameObject();
    go.SetLayer(engine::Layers::UI);
    // Measured from the canvas's top left corner to the button's centre: 300 across and 50 down,
    // so the 64-wide button covers 268 to 332.
    engine::ui::Place(*rect, {0, 1}, {0, 1}, {300, -50}, {64, 64}, {0.5f, 0.5f});
    auto* face = go.AddComponent<engine::Image>();
    face->sprite = UiPicture(world, "button_play_as_nextbot.png");
    if (!face->sprite) face->color = engine::Color(0.2f, 0.2f, 0.25f, 0.7f);
    auto* button = go.AddComponent<engine::Button>();
    button->transition = engine::Selectable::Transition::None;
    button->onClick.Subscribe(controller, [c = &controller] { c->ControllingNextbot(); });

    engine::Image* tick = engine::ui::CreateImage(go, "Tick", engine::Color(0.45f, 1.0f, 0.5f, 1.0f));
    tick->sprite = UiPicture(world, "tick.png");
    // The tick overlaps the button's corner, so it is kept out of pointer hits and the press
    // reaches the button.
    tick->raycastTarget = false;
    engine::ui::Place(*tick->rectTransform(), {1, 0}, {1, 0}, {-4, 4}, {34, 34}, {0.5f, 0.5f});
    tick->gameObject().SetActive(controller.isControllingNextbot);

    engine::Text* label = engine::ui::CreateText(go, "Label", "Play as nextbot", 18);
    label->alignment = engine::TextAnchor::MiddleLeft;
    label->raycastTarget = false;
    label->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
    // A portrait screen has no room beside the button: the name goes under it.
    const engine::Display& display = world.Service<engine::Display>();
    // The layout is picked once, from the display size at set-up; a square display counts as
    // landscape.
    if (display.height() > display.width()) {
        label->alignment = engine::TextAnchor::UpperCenter;
        engine::ui::Place(*label->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, -4}, {180, 30}, {0.5f, 1});
    } else {
        engine::ui::Place(*label->rectTransform(), {1, 0.5f}, {1, 0.5f}, {10, 0}, {200, 30}, {0, 0.5f});
    }

    controller.playAsNBButton = &go;
    controller.controllingNextbotToggle = &tick->gameObject();
}

}  // namespace

// Returns a template whose function runs for every nextbot made, so each copy gets its own agent,
// sound and picture. `networked` changes only the template's name; the built object is the same.
// The function keeps a plain pointer to the World, which must outlive the template, and a Ref to
// the manager.
engine::Prefab MakeNextbotPrefab(engine::World& world, NextbotsManager* manager, bool networked) {
    engine::Ref<NextbotsManager> content(manager);
    engine::World* w = &world;
    return engine::Prefab{networked ? NextbotsController::kMultiplayerPrefabName : "Nextbot",
                          [w, content](engine::GameObject& go) {
                              // Our own rays (sight) must not stop on nextbots.
                              go.SetLayer(engine::Layers::IgnoreRaycast);
                              // With no stopping distance and no braking, the agent runs right up
                              // to its target instead of slowing down short of it.
                              auto* agent = go.AddComponent<engine::NavMeshAgent>();
                              agent->radius = 0.5f;
                              agent->height = 2.0f;
                              agent->stoppingDistance = 0.0f;
                              agent->autoBraking = false;
                              agent->updateRotation = false;  // the chase step faces the target

                              // No clip, volume or range is set here, as those differ per
                              // descriptor; hence the source must not play by itself.
                              auto* sound = go.AddComponent<engine::AudioSource>();
                              sound->playOnAwake = false;
                              sound->loop = true;
                              sound->spatialBlend = 1.0f;
                              sound->minDistance = 1.0f;
                              sound->rolloffMode = engine::AudioRolloffMode::Custom;
                              sound->customRolloffCurve = NextbotRolloff();

                              engine::GameObject* picture = w->CreateGameObject("Picture", &go.transform());
                              picture->SetLayer(engine::Layers::IgnoreRaycast);
                              // Half the picture's height of 2.6, so its lower edge sits level
                              // with the object's origin.
                              picture->transform().SetLocalPosition({0.0f, 1.3f, 0.0f});
                              auto* billboard = picture->AddComponent<engine::Billboard>();
                              billboard->size = {2.6f, 2.6f};

                              // Added last, because it points to the parts made above. Its fields
                              // are filled only after AddComponent returns, so code that runs
                              // during that call cannot count on them.
                              auto* nb = go.AddComponent<Nextbot>();
                              nb->nma = agent;
                              nb->ad = sound;
                              nb->meshRenderers.emplace_back(billboard);
                              nb->nextbotsManager = content;
                              nb->killDistance = 2.0f;
                              nb->stopTime = 1.0f;
                              nb->multiplayerWaitTime = 3.0f;
                          }};
}

void SetUpNextbots(MapSceneContext& ctx) {
    engine::World& world = ctx.world;
    // An empty content root means the working directory.
    const std::string root = world.Statics<ContentSettings>().root;
    // Only the chosen nextbots' pictures and sounds are decoded for the map.
    NextbotContent& content = LoadNextbotRecords(world, root.empty() ? std::string(".") : root);
    DecodeNextbotsInUse(world, content, NextbotsManager::nbsInGame(world));

    // The name has to match NextbotsController::kSingletonObject, by which the controller can be
    // looked up.
    engine::GameObject* go = world.CreateGameObject("Nextbots controller");
    auto* manager = go->AddComponent<NextbotsManager>();
    ApplyNextbotContent(content, *manager);
    auto* controller = go->AddComponent<NextbotsController>();
    controller->nextbotPrefab = MakeNextbotPrefab(world, manager, false);
    controller->nextbotMultiplayerPrefab = MakeNextbotPrefab(world, manager, true);
    // Looked up at this moment, so the player has to be set up before the nextbots; the same goes
    // for the switch button at the end.
    controller->playerController = PlayerController::instance(world);

    // The respawn points are copies of the map's markers, so the controller owns their parent.
    engine::GameObject* points = world.CreateGameObject("NextbotRespawnPoints", &go->transform());
    // Counts only the markers that exist, so the point names have no gaps: of three markers with
    // the middle one null, the points are "Point 0" and "Point 1".
    int n = 0;
    for (engine::GameObject* marker : ctx.Markers(MarkerGroups::NextbotRespawnPoints)) {
        if (!marker) continue;
        engine::GameObject* p = world.CreateGameObject("Point " + std::to_string(n++), &points->transform());
        // Only the world position is taken over; a marker's rotation and scale are not.
        p->transform().SetPosition(marker->transform().position());
    }
    // Set-up goes on all the same, and the controller gets a parent without children.
    if (n == 0) world.log().Warning("Map " + ctx.sceneName + " has no nextbot respawn points");
    controller->respawnPointsObject = &points->transform();

    if (ctx.canvas) CreatePlayAsNextbot(world, *ctx.canvas, *controller);
    // The player's switch button passes control on to the next nextbot.
    if (Player* player = Player::instance(world))
        if (engine::GameObject* next = player->switchNextbot.get())
            if (auto* button = next->GetComponent<engine::Button>())
                button->onClick.Subscribe(*controller, [controller] { controller->SwitchControllingNB(); });
}

void SetUpNoise(MapSceneContext& ctx) {
    engine::World& world = ctx.world;
    engine::GameObject* go = world.CreateGameObject("Noise", ctx.canvas ? &ctx.canvas->transform() : nullptr);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->Stretch();
    auto* image = go->AddComponent<engine::RawImage>();
    // The image covers the whole canvas and would otherwise catch presses meant for the controls.
    image->raycastTarget = false;
    // Zero alpha hides the overlay at first, and white leaves the frames' own colours untouched
    // once it shows.
    image->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    auto* noise = go->AddComponent<ScreenNoise>();
    noise->image = image;

    const std::filesystem::path dir = ContentPath(world, "pictures/noise");
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error code, a missing folder gives an empty loop instead of an exception, which ends
    // in the warning below. The extension test is case-sensitive, so ".PNG" files are passed over.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
    // Directory order is unspecified, so sorting fixes the frame order. It compares text: "10.png"
    // comes before "2.png" unless the numbers are padded with zeros.
    std::sort(files.begin(), files.end());
    // A frame that fails to load is left out, so the list holds no null textures.
    for (const auto& f : files)
        if (auto t = engine::Texture::Load(f.string(), &world.log())) noise->gif.push_back(std::move(t));
    if (noise->gif.empty())
        world.log().Warning("No noise frames in " + dir.string() + "; the overlay only fades");
    else
        image->texture = noise->gif.front();
}

// Takes its own copy to sort and strip of duplicates, then writes runs in short form: 5, 0, 1, 2,
// 7, 8 becomes "0 to 2, 5, 7, 8".
std::string DescribeIds(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::string text;
    for (std::size_t i = 0; i < ids.size();) {
        // Moves on to the last id of the run that starts at i.
        std::size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(ids[i]);
        // A run of two is written as two ids, since "to" would save nothing; from three on it
        // becomes a span.
        if (j > i) text += (j == i + 1 ? ", " : " to ") + std::to_string(ids[j]);
        i = j + 1;
    }
    return text.empty() ? "none" : text;
}

// On failure it returns false with a message in `error` and leaves the World's list as it was,
// because entries gather in `parsed` and are stored only at the end. A null `validIds` skips the
// id check, so any whole number passes as an id, negative ones included.
bool ParseNextbotsOption(engine::World& world, const std::string& list, std::string& error,
                         const std::vector<int>* validIds) {
    std::vector<NBInGame> parsed;
    // The whole text must be one number: "3x", " 3", "+3" and values too large for an int are
    // refused, while "-1" is accepted.
    auto parseInt = [](std::string_view s, int& out) {
        if (s.empty()) return false;
        const char* end = s.data() + s.size();
        auto [ptr, ec] = std::from_chars(s.data(), end, out);
        return ec == std::errc() && ptr == end;
    };
    std::string_view rest(list);
    if (rest.empty()) {
        error = "--nextbots needs ID:COUNT pairs separated by commas, as 0:1,2:3";
        return false;
    }
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a comma the length is npos, which takes all that is left. After a trailing
        // comma, as in "0:1,", the last item is empty and is refused for having no colon.
        const std::string_view item = rest.substr(0, comma);
        const std::size_t colon = item.find(':');
        int id = 0, count = 0;
        if (colon == std::string_view::npos || !parseInt(item.substr(0, colon), id) ||
            !parseInt(item.substr(colon + 1), count)) {
            error = "--nextbots: \"" + std::string(item) + "\" is not ID:COUNT (two whole numbers, as 2:3)";
            return false;
        }
        if (validIds && std::find(validIds->begin(), validIds->end(), id) == validIds->end()) {
            error = "--nextbots: there is no nextbot with id " + std::to_string(id) + "; the ids are " +
                    DescribeIds(*validIds);
            return false;
        }
        if (count < 1 || count > 1000) {
            error = "--nextbots: the count of id " + std::to_string(id) + " must be from 1 to 1000";
            return false;
        }
        // A repeated id adds to its first entry and keeps that place: "2:3,0:1,2:4" gives 7 of id
        // 2, then 1 of id 0.
        auto same =
            std::find_if(parsed.begin(), parsed.end(), [id](const NBInGame& e) { return e.id == id; });
        if (same != parsed.end()) {
            // Both counts are at most 1000 here, so the sum cannot overflow.
            if (same->count + count > 1000) {
                error = "--nextbots: the count of id " + std::to_string(id) + " must be from 1 to 1000";
                return false;
            }
            same->count += count;
        } else {
            NBInGame e = NBInGame::New(id);
            e.count = count;
            parsed.push_back(e);
        }
        // Must come before the next line: npos + 1 wraps to 0, which would read the same item
        // again.
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    // Replaces the earlier choice as a whole instead of adding to it.
    NextbotsManager::nbsInGame(world) = std::move(parsed);
    return true;
}

}  // namespace game
