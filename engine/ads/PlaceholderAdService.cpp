/*
 * Draws adverts as ordinary UI objects in the World and answers every request with success. Each
 * advert is handed a pair of functions, one that draws its screen and one that removes it, and the
 * local advert classes decide when to call them. A press on the close button goes back through the
 * advert's Close, which removes the screen and queues the closed event. Initialisation and load
 * answers wait in the service's queue, so they arrive on a later frame.
 */
#include "engine/ads/PlaceholderAdService.h"

#include <utility>

#include "engine/ads/LocalAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

namespace engine {

namespace {

// Above every canvas of the game, so the advert is what the player sees and touches.
constexpr int kBannerOrder = 900;
// Higher than the banner's order, so a full-screen advert covers the strip as well.
constexpr int kInterstitialOrder = 1000;
const Vector2 kReference{1280.0f, 720.0f};

GameObject* DrawBanner(World& world, const std::string& unitId, AdSize size, AdPosition position) {
    Canvas* canvas = ui::CreateCanvas(world, "Advert Banner", kBannerOrder, kReference);
    GameObject& root = canvas->gameObject();
    // Used for both the anchors and the pivot, so the strip lies flush with its edge and grows
    // inwards: a 320 by 50 banner at the top, where the value is 1, reaches 50 units down.
    const float edge = position == AdPosition::Top ? 1.0f : 0.0f;
    Image* strip = ui::CreateImage(root, "Strip", {0.95f, 0.85f, 0.25f, 1.0f});
    ui::Place(*strip->rectTransform(), {0.5f, edge}, {0.5f, edge}, {0.0f, 0.0f},
              {static_cast<float>(size.width), static_cast<float>(size.height)}, {0.5f, edge});
    Text* label = ui::CreateText(strip->gameObject(), "Text", "Advert - " + unitId, 16);
    label->rectTransform()->Stretch();
    label->alignment = TextAnchor::MiddleCenter;
    label->color = {0.1f, 0.1f, 0.1f, 1.0f};
    label->raycastTarget = false;
    return &root;
}

GameObject* DrawInterstitial(World& world, LocalInterstitialAd& ad) {
    Canvas* canvas = ui::CreateCanvas(world, "Advert", kInterstitialOrder, kReference);
    GameObject& root = canvas->gameObject();
    // Opaque and touchable: nothing under the advert takes a touch while it is up.
    Image* cover = ui::CreateImage(root, "Cover", {0.08f, 0.1f, 0.16f, 1.0f});
    cover->rectTransform()->Stretch();
    Text* title = ui::CreateText(root, "Title", "Advert", 64);
    ui::Place(*title->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 60.0f}, {900.0f, 100.0f});
    title->alignment = TextAnchor::MiddleCenter;
    title->raycastTarget = false;
    Text* note = ui::CreateText(root, "Note",
                                "A placeholder advert (" + ad.adUnitId() + "). Nothing is downloaded.", 24);
    ui::Place(*note->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -30.0f}, {900.0f, 60.0f});
    note->alignment = TextAnchor::MiddleCenter;
    note->raycastTarget = false;
    Button* close = ui::CreateButton(root, "Close", "Close");
    ui::Place(*close->GetComponent<RectTransform>(), {1.0f, 1.0f}, {1.0f, 1.0f}, {-30.0f, -30.0f},
              {160.0f, 70.0f}, {1.0f, 1.0f});
    // Held weakly, so the drawn button does not keep the advert alive. With a strong reference, an
    // advert the game had let go of would stay on screen, since its destructor is what takes it
    // down.
    std::weak_ptr<LocalInterstitialAd> weak = ad.weak_from_this();
    close->onClick.Subscribe(*close, [weak] {
        if (auto a = weak.lock()) a->Close();
    });
    return &root;
}

// Takes a drawn advert off the screen, if the scene has not already.
void Remove(World& world, Ref<GameObject>& drawn) {
    if (GameObject* go = drawn.get()) world.Destroy(go);
    drawn.reset();
}

}  // namespace

// The service owns the queue and adverts refer to it weakly, so answers still waiting are dropped
// with the service, even if the game keeps an advert.
PlaceholderAdService::PlaceholderAdService(World& w)
    : world(w), queue(std::make_shared<AdCallbackQueue>(w)) {}

void PlaceholderAdService::Initialize(InitializationCallback done) {
    if (!done) return;
    InitializationStatus status;
    status.adapterStatusMap["Placeholder"] = {AdapterStatus::State::Ready, "Local placeholder adverts"};
    queue->Post([status, done = std::move(done)] { done(status); });
}

std::shared_ptr<BannerView> PlaceholderAdService::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                                   AdPosition position) {
    // Shared by both functions because the strip does not exist yet: show stores the drawn root
    // here and hide finds it. With a copy each, hide would have nothing to remove.
    auto drawn = std::make_shared<Ref<GameObject>>();
    // Captured in place of the service, so an advert can outlive the service and still remove its
    // screen. The World itself must outlive the advert.
    World* w = &world;
    LocalBannerView::Screen screen{
        [w, drawn, adUnitId, size, position] { *drawn = DrawBanner(*w, adUnitId, size, position); },
        [w, drawn] { Remove(*w, *drawn); }};
    return std::make_shared<LocalBannerView>(queue, adUnitId, size, position, true, std::move(screen));
}

void PlaceholderAdService::LoadInterstitial(const std::string& adUnitId, const AdRequest&,
                                            InterstitialLoadCallback done) {
    auto drawn = std::make_shared<Ref<GameObject>>();
    World* w = &world;
    LocalInterstitialAd::Screen screen{
        [w, drawn](LocalInterstitialAd& ad) { *drawn = DrawInterstitial(*w, ad); },
        [w, drawn] { Remove(*w, *drawn); }};
    // Without an open error, the first Show opens the screen unless the advert has been destroyed.
    auto ad = std::make_shared<LocalInterstitialAd>(
        queue, adUnitId, std::string("placeholder advert ") + adUnitId, std::nullopt, std::move(screen));
    if (!done) return;
    // The waiting callback owns the advert until delivery; afterwards it lives only as long as the
    // receiver keeps the pointer. When no callback is given, the advert is released on return.
    queue->Post([ad, done = std::move(done)] { done(ad, std::nullopt); });
}

}  // namespace engine
