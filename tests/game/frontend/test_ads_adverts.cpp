// The advert components over scripted and placeholder advertising services: what loads,
// what shows, what the screen loses while an advert is up and what comes back after.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/ads/AdUnits.h"
#include "engine/ads/PlaceholderAdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTester.h"
#include "game/frontend/AdBannerController.h"
#include "game/frontend/AdInterstitialController.h"
#include "game/frontend/AdsInitializer.h"
#include "tests/support/TestWorld.h"

namespace {

// Counts log entries that contain the text; an entry holding it twice still counts once.
int Lines(engine::World& world, const std::string& text) {
    const auto& h = world.log().History();
    return static_cast<int>(std::count_if(
        h.begin(), h.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Index of the first log line holding `text`, or -1.
int LineIndex(engine::World& world, const std::string& text) {
    // The first match wins, so for a text logged several times this gives its earliest entry.
    const auto& h = world.log().History();
    for (std::size_t i = 0; i < h.size(); ++i)
        if (h[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

// An interstitial controller with one hidden object and one silenced sound, over scripted adverts.
struct AdScene : nbtest::QuietWorld {
    // The world owns the service and the objects; these are plain pointers for the tests to look
    // through and must not outlive it.
    engine::ScriptedAdService* service = nullptr;
    engine::GameObject* hud = nullptr;
    engine::AudioSource* sound = nullptr;
    game::AdInterstitialController* ads = nullptr;

    AdScene() {
        auto scripted = std::make_unique<engine::ScriptedAdService>(world);
        // The pointer has to be taken before the move below, which leaves `scripted` empty.
        service = scripted.get();
        world.SetService<engine::AdService>(std::move(scripted));
        hud = world.CreateGameObject("HUD");
        sound = world.CreateGameObject("Sound")->AddComponent<engine::AudioSource>();
        ads = world.CreateGameObject("Ads")->AddComponent<game::AdInterstitialController>();
        ads->adsObjects.emplace_back(hud);
        ads->audioSources.emplace_back(sound);
    }
    // True only when both the object and the sound are back on, so a false result means at least
    // one is still off. It is also true before any advert has been shown.
    bool Restored() const { return hud->activeSelf() && sound->enabled(); }
};

TEST(Adverts, AFailedLoadLogsItsErrorAndShowsNothing) {
    AdScene s;
    // nextLoads scripts the outcome of coming loads. A test that pushes nothing gets an advert
    // that loads and opens.
    s.service->nextLoads.push_back(engine::ScriptedInterstitial::FailsToLoad("No fill"));
    s.ads->LoadInterstitialAd();
    EXPECT_TRUE(s.world.log().Contains("Info: InterstitialAd loading... test ad False"));
    // The answer comes on a later frame, never inside the call.
    EXPECT_EQ(Lines(s.world, "failed to load"), 0);
    s.world.RunFrames(1);
    EXPECT_TRUE(s.world.log().Contains("Error: interstitial ad failed to load an ad with error : No fill"));
    // A failed load leaves the controller holding no advert, which is what makes the ShowAd below
    // log False and leave the screen alone.
    EXPECT_EQ(s.ads->interstitial, nullptr);
    s.ads->ShowAd();
    EXPECT_TRUE(s.world.log().Contains("Info: ShowAd False"));
    EXPECT_TRUE(s.Restored());
    // These extra frames give an unwanted retry time to appear; the request count must stay at 1.
    s.world.RunFrames(5);
    EXPECT_EQ(s.service->interstitialRequests.size(), 1u);  // no retry before the next close
}

TEST(Adverts, ALoadedAdvertHidesAndSilencesUntilClosedThenTheNextLoads) {
    AdScene s;
    s.ads->LoadInterstitialAd();
    // The scripted service answers on the next frame, so the advert can't be shown before this one
    // has run.
    s.world.RunFrames(1);
    EXPECT_TRUE(s.world.log().Contains("Info: Interstitial ad loaded with response : scripted response"));
    ASSERT_NE(s.ads->interstitial, nullptr);
    s.ads->ShowAd();
    EXPECT_TRUE(s.world.log().Contains("Info: ShowAd True"));
    EXPECT_TRUE(s.ads->adsShow);
    // Both lists given to the controller are acted on: adsObjects are deactivated and audioSources
    // disabled.
    EXPECT_FALSE(s.hud->activeSelf());
    EXPECT_FALSE(s.sound->enabled());
    ASSERT_NE(s.service->OnScreen(), nullptr);
    s.world.RunFrames(3);
    EXPECT_FALSE(s.Restored());  // up until the user closes it
    ASSERT_TRUE(s.service->CloseOnScreen());
    EXPECT_FALSE(s.Restored());  // the closed event comes on a later frame
    s.world.RunFrames(1);
    EXPECT_TRUE(s.Restored());
    // The test called LoadInterstitialAd once; the second request comes from the controller's
    // handling of the close, so the next advert is already on its way.
    EXPECT_EQ(s.service->interstitialRequests.size(), 2u);
    EXPECT_EQ(Lines(s.world, "InterstitialAd loading..."), 2);
    // Dying again before the next advert arrived: nothing shows, nothing is hidden.
    s.ads->ShowAd();
    // No frame has run since the second request, so its advert isn't held yet and ShowAd takes the
    // False path.
    EXPECT_EQ(Lines(s.world, "ShowAd False"), 1);
    EXPECT_TRUE(s.Restored());
}

TEST(Adverts, AnAdvertThatFailsToOpenRestoresAtOnceAndLogsTheErrorAfterTheNextLoad) {
    AdScene s;
    // This advert loads normally and fails only when shown, so ShowAd still logs True and hides
    // the screen first.
    s.service->nextLoads.push_back(engine::ScriptedInterstitial::FailsToOpen("Cannot open"));
    s.ads->LoadInterstitialAd();
    s.world.RunFrames(1);
    s.ads->ShowAd();
    EXPECT_FALSE(s.Restored());
    s.world.RunFrames(1);
    // The failure event restores what was hidden just as a close does. Without that, the game
    // would stay hidden and silent behind an advert that never appeared.
    EXPECT_TRUE(s.Restored());
    // A failure to open also asks for the next advert, as a close does.
    EXPECT_EQ(s.service->interstitialRequests.size(), 2u);
    ASSERT_GE(LineIndex(s.world, "ShowAd True"), 0);
    EXPECT_LT(LineIndex(s.world, "test ad False"), LineIndex(s.world, "Info: Cannot open"));
    EXPECT_EQ(Lines(s.world, "InterstitialAd loading..."), 2);
}

// An advertising service whose advert fails to open inside Show itself.
class FailingAd : public engine::InterstitialAd {
public:
    bool CanShowAd() const override { return true; }
    // The event fires before Show returns, unlike the scripted service, which raises it on a later
    // frame. CanShowAd has to say true, or the controller might never get as far as Show.
    void Show() override { onAdFullScreenContentFailed.Invoke(engine::AdError{"Refused at once"}); }
    void Destroy() override {}
    std::optional<std::string> GetResponseInfo() const override { return std::nullopt; }
};
class AtOnceService : public engine::AdService {
public:
    explicit AtOnceService(engine::World&) {}
    void Initialize(InitializationCallback) override {}
    std::shared_ptr<engine::BannerView> CreateBannerView(const std::string&, engine::AdSize,
                                                         engine::AdPosition) override {
        // No banner is created in the test that uses this service, so null is enough.
        return nullptr;
    }
    void LoadInterstitial(const std::string&, const engine::AdRequest&,
                          InterstitialLoadCallback done) override {
        // The answer arrives inside the request itself, so no frame is needed between loading and
        // showing. As a failure to open also triggers a reload, the next advert can be delivered
        // while the first one's Show is still running.
        done(std::make_shared<FailingAd>(), std::nullopt);
    }
};

TEST(Adverts, AFailureRaisedWhileOpeningStillRestoresTheScreen) {
    nbtest::QuietWorld q;
    q.world.SetService<engine::AdService>(std::make_unique<AtOnceService>(q.world));
    engine::GameObject* hud = q.world.CreateGameObject("HUD");
    auto* ads = q.world.CreateGameObject("Ads")->AddComponent<game::AdInterstitialController>();
    ads->adsObjects.emplace_back(hud);
    ads->LoadInterstitialAd();
    ads->ShowAd();
    // This holds only if the controller hides its objects before calling Show. Hiding them
    // afterwards would undo the restore that the failure has already made, and the HUD would stay
    // off.
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(q.world.log().Contains("Info: Refused at once"));
}

TEST(Adverts, TheTestSwitchPicksTheTestIdentifiersOfBothFormats) {
    for (bool test : {false, true}) {
        // Each pass builds a fresh scene, so the request and banner counts start at zero and the
        // two settings can't mix.
        AdScene s;
        // The switch is set before either format asks for an advert, since each request carries
        // the identifier chosen at that time.
        game::AdsInitializer::SetTestAds(s.world, test);
        const engine::AdUnits& units = engine::AdUnits::Build();
        s.ads->LoadInterstitialAd();
        ASSERT_EQ(s.service->interstitialRequests.size(), 1u);
        EXPECT_EQ(s.service->interstitialRequests[0].adUnitId,
                  test ? units.interstitialTestUnitId : units.interstitialUnitId);
        EXPECT_EQ(s.service->interstitialRequests[0].request.keywords,
                  std::vector<std::string>{units.interstitialKeyword});
        EXPECT_TRUE(s.world.log().Contains(std::string("test ad ") + (test ? "True" : "False")));
        s.world.CreateGameObject("Banner")->AddComponent<game::AdBannerController>();
        // The banner controller makes its view when it starts, during this frame; the interstitial
        // had to be asked for by a direct call.
        s.world.RunFrames(1);
        ASSERT_EQ(s.service->banners.size(), 1u);
        EXPECT_EQ(s.service->banners[0]->adUnitId(), test ? units.bannerTestUnitId : units.bannerUnitId);
    }
    // If the two identifiers were equal, the banner comparison above would pass whichever one was
    // picked.
    EXPECT_NE(engine::AdUnits::Build().bannerUnitId, engine::AdUnits::Build().bannerTestUnitId);
}

TEST(Adverts, TheBannerIsMadeAtStartAndDestroyedOnce) {
    AdScene s;
    auto* banner = s.world.CreateGameObject("Banner")->AddComponent<game::AdBannerController>();
    s.world.RunFrames(1);
    EXPECT_LT(LineIndex(s.world, "Creating banner view"), LineIndex(s.world, "Loading banner ad."));
    ASSERT_EQ(s.service->banners.size(), 1u);
    // Holding the view here lets the test go on asking about it after the controller has replaced
    // it.
    auto view = s.service->banners[0];
    EXPECT_EQ(view->position(), engine::AdPosition::Bottom);
    EXPECT_EQ(view->size().width, 320);
    EXPECT_EQ(view->size().height, 50);
    EXPECT_EQ(view->loadCount(), 1);
    // Loading is requested in the start frame, and the strip is on screen one frame later.
    s.world.RunFrames(1);
    EXPECT_TRUE(view->onScreen());

    // A second view replaces the first, which goes with its line.
    banner->CreateBannerView();
    EXPECT_EQ(Lines(s.world, "Destroying banner view."), 1);
    EXPECT_TRUE(view->destroyed());
    ASSERT_EQ(s.service->banners.size(), 2u);

    // Disabling the component destroys the view it holds, here the second one.
    banner->SetEnabled(false);
    EXPECT_EQ(Lines(s.world, "Destroying banner view."), 2);
    EXPECT_TRUE(s.service->banners[1]->destroyed());
    // Enabling doesn't create a view, so the second disable and the direct DestroyAd find nothing
    // to destroy: the line count stays at 2 and the view's own count at 1.
    banner->SetEnabled(true);
    banner->SetEnabled(false);
    banner->DestroyAd();
    EXPECT_EQ(Lines(s.world, "Destroying banner view."), 2);
    EXPECT_EQ(s.service->banners[1]->destroyCalls(), 1);
    EXPECT_EQ(s.service->banners.size(), 2u);  // switching on again brings no banner back
}

TEST(Adverts, SwitchingTheInterstitialOffReleasesItAndSaysSo) {
    AdScene s;
    // The line is logged even with nothing to release, so the count is 1 here and 2 after the real
    // release below.
    s.ads->SetEnabled(false);  // no advert held
    EXPECT_EQ(Lines(s.world, "InterstitialAd destroyed"), 1);
    s.ads->SetEnabled(true);
    s.ads->LoadInterstitialAd();
    s.world.RunFrames(1);
    // The lock gives the test its own share of the advert, so destroyed() can still be asked after
    // the controller has let go.
    auto held = s.service->adverts.at(0).lock();
    ASSERT_NE(held, nullptr);
    s.ads->SetEnabled(false);
    EXPECT_TRUE(held->destroyed());
    EXPECT_EQ(Lines(s.world, "InterstitialAd destroyed"), 2);
}

TEST(Adverts, TheInitializerLogsEachAdapterWhenTheServiceAnswers) {
    AdScene s;
    // Indexing the map creates the adapter's entry; one adapter is left in each state so that both
    // log texts are exercised.
    s.service->initializationStatus.adapterStatusMap["Alpha"].initializationState =
        engine::AdapterStatus::State::NotReady;
    s.service->initializationStatus.adapterStatusMap["Beta"].initializationState =
        engine::AdapterStatus::State::Ready;
    s.world.CreateGameObject("Init")->AddComponent<game::AdsInitializer>();
    s.world.RunFrames(1);  // started and asked
    EXPECT_EQ(s.service->initializeCalls, 1);
    // The service's answer comes a frame after the request, and the adapter lines are written only
    // then.
    s.world.RunFrames(1);
    EXPECT_TRUE(s.world.log().Contains("Info: Adapter: Alpha not ready."));
    EXPECT_TRUE(s.world.log().Contains("Info: Adapter: Beta is initialized."));
}

TEST(Adverts, ThePlaceholderDrawsABannerStripAndAnAdvertWithACloseButton) {
    nbtest::QuietWorld q;
    q.world.Service<engine::UiSystem>();
    auto& service =
        q.world.SetService<engine::AdService>(std::make_unique<engine::PlaceholderAdService>(q.world));
    auto banner = service.CreateBannerView("unit-b", engine::AdSize::Banner(), engine::AdPosition::Bottom);
    banner->LoadAd({});
    // LoadAd draws nothing itself; the strip appears in the next frame, and its removal is
    // likewise checked one frame after Destroy.
    EXPECT_EQ(engine::ui::FindByPath(q.world, "Advert Banner"), nullptr);
    q.world.RunFrames(1);
    EXPECT_NE(engine::ui::FindByPath(q.world, "Advert Banner/Strip"), nullptr);
    banner->Destroy();
    q.world.RunFrames(1);
    EXPECT_EQ(engine::ui::FindByPath(q.world, "Advert Banner"), nullptr);

    std::shared_ptr<engine::InterstitialAd> ad;
    int closed = 0;
    // The callback writes to locals of this test, so they must stay alive until the frame below
    // delivers the advert.
    service.LoadInterstitial(
        "unit-i", {}, [&](std::shared_ptr<engine::InterstitialAd> a, std::optional<engine::AdError> e) {
            EXPECT_FALSE(e.has_value());
            ad = std::move(a);
        });
    q.world.RunFrames(1);
    ASSERT_NE(ad, nullptr);
    auto token = ad->onAdFullScreenContentClosed.Subscribe([&] { ++closed; });
    ad->Show();
    // Once shown, an advert can't be shown again; another has to be loaded.
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_TRUE(engine::ui::Click(q.world, "Advert/Close"));
    // The click only starts the closing. The event is raised on the next frame, and by then the
    // advert's canvas is gone too.
    EXPECT_EQ(closed, 0);
    q.world.RunFrames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine::ui::FindByPath(q.world, "Advert"), nullptr);
}

}  // namespace
