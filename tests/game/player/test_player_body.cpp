// The player body's operations: hurts, death, heals, crouching and standing, the vignette,
// the controlled nextbot's sound button, and the body working without any controls.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/UiTester.h"
#include "game/common/RoomSession.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "game/nextbots/Nextbot.h"
#include "tests/game/player/PlayerFixture.h"

namespace player_test {
namespace {

// Records what one hurt did.
struct HurtProbe {
    // Values passed by the health event, in the order raised, so both the count and the numbers
    // can be checked.
    std::vector<int> healthEvents;
    engine::Connection healthLink;
    explicit HurtProbe(game::Player& p) {
        // The callback keeps this probe's address, so a probe must stay where it was made while
        // subscribed: a copy would leave the events going to the first object.
        healthLink = p.onHealthChanged.Subscribe([this](int v) { healthEvents.push_back(v); });
    }
};

// The cooldown alone decides whether a living body accepts a hit. God mode still accepts it, with
// the sound, flash, event and new cooldown, and just leaves health at 100. A body at health 0
// refuses the hit, and its hurtTime stays 0.
TEST(PlayerBody, HurtsInCooldownGodModeAndAfterRespawn) {
    struct Case {
        const char* name;
        std::function<void(PlayerScene&)> before;
        bool accepted;  // sound, flash, event and cooldown
        int healthAfter;
        int cooldownAfter;  // hurtTime right after the call
    } cases[] = {
        {"plain hit", [](PlayerScene&) {}, true, 70, 25},
        {"in cooldown", [](PlayerScene& s) { s.player->hurtTime = 5; }, false, 100, 5},
        {"god mode", [](PlayerScene& s) { s.player->godMode = true; }, true, 100, 25},
        {"179 steps after respawn",
         [](PlayerScene& s) {
             // Respawn sets hurtTime to 180 and each step takes 1 off, so 180 - 179 = 1 is left
             // and the hit is still refused.
             s.player->Respawn();
             s.Steps(179);
         },
         false, 100, 1},
        {"180 steps after respawn",
         [](PlayerScene& s) {
             // One step more brings the cooldown to 0, and the same hit now lands.
             s.player->Respawn();
             s.Steps(180);
         },
         true, 70, 25},
        {"at health 0", [](PlayerScene& s) { s.player->healthBar.SetValue(0); }, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s;
        c.before(s);
        // Subscribed after the set-up, so an event raised by the set-up's own calls is not counted
        // as the hurt's.
        HurtProbe probe(*s.player);
        engine::AudioSource* voice = s.sounds->playerAudiosSource.get();
        // Silenced first, so isPlaying below speaks for this hurt alone.
        voice->Stop();
        // 30 points of damage with a cooldown of 25 steps: an accepted hit takes health from 100
        // to 70 and sets hurtTime to 25, while a refused one leaves the old hurtTime, such as 5,
        // in place.
        s.player->Hurt(30, 25);
        EXPECT_EQ(s.player->healthBar.value, c.healthAfter);
        EXPECT_EQ(s.player->hurtTime, c.cooldownAfter);
        EXPECT_EQ(voice->isPlaying(), c.accepted);
        // _hitTime is the running flash and hitTime its full length: an accepted hit starts the
        // flash at full length, a refused one leaves it at 0.
        EXPECT_FLOAT_EQ(s.player->_hitTime, c.accepted ? s.player->hitTime : 0.0f);
        if (c.accepted) {
            ASSERT_EQ(probe.healthEvents.size(), 1u);
            EXPECT_EQ(probe.healthEvents[0], c.healthAfter);  // the health after the damage
            EXPECT_EQ(voice->clip->name(), "Hurt");
        } else {
            EXPECT_TRUE(probe.healthEvents.empty());
        }
    }
}

// Hurt and Kill set health to 0 at once, but it is the next physics step that finds the body dead
// and raises onDeath. The two checks of the death count, before and after one step, pin that
// order.
TEST(PlayerBody, OverkillShowsZeroAndDiesOnceOnTheNextStep) {
    struct Case {
        const char* name;
        int health;
        // 0.01 is less than a step of 0.02 seconds, so regeneration falls due in the very step
        // that must declare the death. If it ran first, health would be 1 and the death would be
        // missed.
        float regenerationLeft;  // the countdown before the hit
        bool kill;
        bool godMode;
    } cases[] = {
        {"hurt beyond health", 40, 0.5f, false, false},
        {"regeneration due on the death step", 50, 0.01f, false, false},
        {"kill", 100, 0.5f, true, false},
        {"kill in god mode", 100, 0.5f, true, true},
        {"kill with regeneration due", 80, 0.01f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s(true);  // with the HUD texts
        s.player->healthBar.SetValue(c.health);
        s.player->godMode = c.godMode;
        s.player->_hpRegenerationSpeed = c.regenerationLeft;
        int deaths = 0;
        auto sub2 = s.player->onDeath.Subscribe([&deaths] { ++deaths; });
        // Kill goes past god mode, which holds back just the damage of Hurt. Hurt(150) against a
        // health of 40 must stop at 0 and not show -110.
        if (c.kill)
            s.player->Kill();
        else
            s.player->Hurt(150, 0);
        EXPECT_EQ(s.player->healthBar.value, 0);
        EXPECT_EQ(s.player->healthBar.valueText->text, "0");
        EXPECT_EQ(deaths, 0);
        s.Steps(1);
        EXPECT_EQ(deaths, 1);
        EXPECT_TRUE(s.player->isDeath);
        EXPECT_TRUE(s.player->IsDeath());
        EXPECT_EQ(s.player->healthBar.value, 0);  // regeneration did not undo it
        // Two more seconds, long enough for regeneration to fall due again: a dead body neither
        // regains health nor dies a second time.
        s.Steps(100);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(s.player->healthBar.value, 0);
    }
}

// Values a bad record could send: damage never heals or overflows, and a kick too large to
// add up never makes the player's position a NaN.
TEST(PlayerBody, BadDamageAndKicksKeepTheBodyWhole) {
    // INT_MIN has no positive counterpart in an int, so negating it or subtracting it from 60
    // would overflow. With -50, plain subtraction would turn the hit into a heal to 110.
    for (int hurt : {INT_MIN, -50, -1}) {
        PlayerScene s;
        s.player->healthBar.SetValue(60);
        s.player->Hurt(hurt, 0);
        EXPECT_EQ(s.player->healthBar.value, 60) << hurt;
    }
    // 3.4e38 is still a finite float, but two of them add up to infinity, and infinity minus
    // infinity is NaN. The cases thus cover a sum that overflows as well as input that is already
    // not finite.
    for (float force : {3.4e38f, INFINITY, NAN}) {
        SCOPED_TRACE(force);
        PlayerScene s;
        s.Steps(5);
        for (int i = 0; i < 10; ++i) {
            s.player->Kick(engine::Vector3{force, force, -force});
            // Ten kicks with ten steps after each make 100 steps, so an error logged on every step
            // would go far beyond the limit of 10 below.
            s.Steps(10);
        }
        const engine::Vector3 p = s.player->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        int errors = 0;
        // rfind with position 0 tests whether the line starts with the prefix, and the true or
        // false result is added as 1 or 0.
        for (const std::string& line : s.world.log().History()) errors += line.rfind("Error:", 0) == 0;
        EXPECT_LE(errors, 10);  // at most one for each refused kick, none for the frames between
    }
}

TEST(PlayerBody, RegenerationAddsAPointPerIntervalUpToAHundred) {
    PlayerScene s(true);  // with the HUD texts
    s.player->healthBar.SetValue(97);
    // Starts the countdown at a full interval, so the first point comes after a whole interval and
    // not at some earlier step.
    s.player->_hpRegenerationSpeed = s.player->hpRegenerationSpeed;
    s.Steps(52);  // a second of steps, give or take the rounding of the countdown
    EXPECT_EQ(s.player->healthBar.value, 98);
    // Four more seconds would bring 98 to 102 without a cap; regeneration stops at 100.
    s.Steps(200);
    EXPECT_EQ(s.player->healthBar.value, 100);
    EXPECT_EQ(s.player->healthBar.valueText->text, "100");
}

// Unlike regeneration, Heal may pass 100: 90 + 20 gives 110. On a dead body it raises the number
// but leaves isDeath set, which takes a Respawn to clear.
TEST(PlayerBody, HealAddsWithoutCapAndDoesNotRevive) {
    PlayerScene s;
    std::vector<int> events;
    auto sub3 = s.player->onHealthChanged.Subscribe([&events](int v) { events.push_back(v); });
    s.player->healthBar.SetValue(90);
    s.player->Heal(20);
    EXPECT_EQ(s.player->healthBar.value, 110);
    s.player->Kill();
    s.Steps(1);
    s.player->Heal(30);
    EXPECT_EQ(s.player->healthBar.value, 30);
    EXPECT_TRUE(s.player->isDeath);
    // One event for each Heal and Kill, carrying the new health. SetValue(90) came after the
    // subscription and raised none, so setting the bar directly is silent.
    EXPECT_EQ(events, (std::vector<int>{110, 0, 30}));

    int respawns = 0;
    auto sub4 = s.player->onRespawn.Subscribe([&respawns] { ++respawns; });
    // Respawn takes effect within the call, with no step needed: full health, the death flag
    // cleared, one event, and 180 steps (3.6 seconds) in which hits are refused.
    s.player->Respawn();
    EXPECT_EQ(s.player->healthBar.value, 100);
    EXPECT_FALSE(s.player->isDeath);
    EXPECT_EQ(s.player->hurtTime, 180);
    EXPECT_EQ(respawns, 1);
}

TEST(PlayerBody, BarsNeverShowNegativeNumbers) {
    PlayerScene s(true);  // with the HUD texts
    game::PlayerBar& bar = s.player->famineBar;
    bar.AddValue(-250);
    EXPECT_EQ(bar.value, 0);
    EXPECT_EQ(bar.valueText->text, "0");
    bar.SetValue(-3);
    EXPECT_EQ(bar.valueText->text, "0");
    // Shows that the -3 was not kept behind the text "0": from a stored -3, eating 15 would give
    // 12.
    s.player->Eat(15);
    EXPECT_EQ(bar.valueText->text, "15");
    // With famine switched off Eat is ignored, so the bar stays at 15 and does not reach 30.
    s.player->famineEnabled = false;
    s.player->Eat(15);
    EXPECT_EQ(bar.value, 15);
    // A negative amount is still applied, 100 - 5 = 95; the bars stop just what would fall below
    // zero.
    s.player->Drink(-5);
    EXPECT_EQ(s.player->thirstBar.value, 95);
}

TEST(PlayerBody, CrouchAndStandSetHeightCentreAndCameraBase) {
    PlayerScene s;
    std::vector<bool> crouchEvents;
    auto sub5 = s.player->onCrouch.Subscribe([&crouchEvents](bool v) { crouchEvents.push_back(v); });
    ASSERT_FLOAT_EQ(s.player->playerRadius, 0.17f);
    EXPECT_NEAR(s.cc->height, 1.7f, 1e-5f);
    EXPECT_NEAR(s.bob->startBobVertical, 1.5096f, 1e-4f);

    s.player->DownButton(1);
    EXPECT_TRUE(s.player->isCrouch);
    EXPECT_NEAR(s.cc->height, 0.51f, 1e-5f);
    EXPECT_NEAR(s.cc->center.y, 0.255f, 1e-5f);
    EXPECT_NEAR(s.mount->localPosition.y, 0.34f, 1e-5f);
    // The head bob's base has to follow the mount to the same 0.34, or bobbing would work around
    // the standing eye height.
    EXPECT_NEAR(s.bob->startBobVertical, 0.34f, 1e-5f);

    s.player->MiddleButton();
    EXPECT_FALSE(s.player->isCrouch);
    EXPECT_NEAR(s.cc->height, 1.7f, 1e-5f);
    EXPECT_NEAR(s.cc->center.y, 0.85f, 1e-5f);
    EXPECT_NEAR(s.mount->localPosition.y, 1.7f * 0.888f, 1e-5f);
    EXPECT_EQ(s.mount->localPosition.x, 0.0f);
    EXPECT_EQ(crouchEvents, (std::vector<bool>{true, false}));

    // The crouched capsule really is lower: it passes under the 1.0 ceiling.
    s.player->DownButton(1);
    // The ceiling at 1.0 lies between the crouched height of 0.51 and the standing 1.7, so feet
    // still at 0 show that the smaller capsule is the one in use.
    s.PlaceAt(kUnderCeiling);
    EXPECT_NEAR(s.Feet().y, 0.0f, 0.02f);
}

TEST(PlayerBody, CrouchIsRefusedForZeroForceAndForANextbotOutsideSurvival) {
    struct Case {
        const char* name;
        float force;
        bool controlling;
        // Mode 1 is survival, the one mode of the three tried here in which a controlled nextbot
        // may crouch. A person is not held to this and crouches in mode 0.
        int gameMode;
        bool crouches;
    } cases[] = {
        {"force 0", 0.0f, false, 0, false},        {"person", 1.0f, false, 0, true},
        {"nextbot, mode 0", 1.0f, true, 0, false}, {"nextbot, mode 2", 1.0f, true, 2, false},
        {"nextbot, mode 1", 1.0f, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s;
        s.SetGameMode(c.gameMode);
        // A plain object is enough: having something in controlableNextbot is what makes the body
        // count as a nextbot here, with no Nextbot component on it.
        if (c.controlling) s.player->controlableNextbot = s.world.CreateGameObject("Controlled nextbot");
        s.player->DownButton(c.force);
        EXPECT_EQ(s.player->isCrouch, c.crouches);
        EXPECT_NEAR(s.cc->height, c.crouches ? 0.51f : 1.7f, 1e-5f);
    }
}

// The body crouches in the open first, since the standing capsule of 1.7 would not fit under the
// ceiling at 1.0.
TEST(PlayerBody, UnderACeilingStandingUpIsRefusedAndTheCrouchButtonDisabled) {
    PlayerScene s(true);
    engine::GameObject* button = s.world.Find("Canvas/CrouchButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(engine::ui::Click(s.world, "Canvas/CrouchButton"));
    ASSERT_TRUE(s.player->isCrouch);
    s.PlaceAt(kUnderCeiling, 1);
    // With raycastTarget off the button no longer receives touches; the colour checked next is
    // just the visible sign of it.
    EXPECT_FALSE(s.joystick->button[1]->raycastTarget);
    EXPECT_EQ(s.joystick->buttonsImages[1]->color, s.joystick->disabledButtonColor);
    // A tap on it does nothing: the body stays crouched.
    EXPECT_FALSE(engine::ui::Click(s.world, "Canvas/CrouchButton"));
    engine::ui::Tap(s.world, "Canvas/CrouchButton");  // the touch passes to what lies below
    s.Steps(1);
    EXPECT_TRUE(s.player->isCrouch);
    // The joystick's own latch has to stay on as well, or the button and the body would disagree
    // about the crouch.
    EXPECT_TRUE(s.joystick->isDownButton);

    // Out from under it the button takes touches again, tinted "on", and standing works.
    s.PlaceAt(kStart, 1);
    EXPECT_TRUE(s.joystick->button[1]->raycastTarget);
    EXPECT_EQ(s.joystick->buttonsImages[1]->color, s.joystick->enabledButtonColor);
    EXPECT_TRUE(engine::ui::Click(s.world, "Canvas/CrouchButton"));
    EXPECT_FALSE(s.player->isCrouch);
}

// One step takes 0.02 off a flash of length 1, which leaves red at 0.98. Health of 15 or 10 holds
// alpha at 1, while 100 and 50 end at 0.5 and 0.75. With a flash length of 0 there is nothing to
// divide by, so the end value must be taken directly.
TEST(PlayerBody, VignetteFollowsHealthAndAZeroFlashLengthTakesTheEndValue) {
    struct Case {
        const char* name;
        int health;
        float hitTime;
        engine::Color expected;
    } cases[] = {
        {"full health, flash ends", 100, 1.0f, {0.98f, 0, 0, 0.5f}},
        {"low health holds the flash", 15, 1.0f, {1.0f, 0, 0, 1.0f}},
        {"zero flash length", 50, 0.0f, {0, 0, 0, 0.75f}},
        {"zero flash length, low health", 10, 0.0f, {0, 0, 0, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s(true);
        s.player->hitTime = c.hitTime;
        s.player->healthBar.SetValue(c.health);
        // A countdown of 100 seconds keeps regeneration from changing the case's health during the
        // step.
        s.player->hpRegenerationSpeed = s.player->_hpRegenerationSpeed = 100.0f;
        // Set directly and not through Hurt, which would also lower the health the case depends
        // on.
        s.player->_hitTime = c.hitTime;  // a hit just landed
        s.Steps(1);
        engine::Color got = s.player->vingete->color;
        EXPECT_TRUE(std::isfinite(got.r));
        EXPECT_NEAR(got.r, c.expected.r, 1e-4f);
        EXPECT_NEAR(got.a, c.expected.a, 1e-4f);
    }
}

TEST(PlayerBody, ToggleCNBSoundWithoutAControlledNextbotDoesNothing) {
    PlayerScene s(true);
    auto* img = s.canvas->AddComponent<engine::Image>();
    s.player->toggleSoundNextbot = img;
    const engine::Color before = img->color;
    s.player->ToggleCNBSound();
    // The second way to have no nextbot: the link is set, but its object has no Nextbot component
    // to switch.
    s.player->controlableNextbot = s.world.CreateGameObject("Not a nextbot");
    s.player->ToggleCNBSound();
    EXPECT_EQ(img->color, before);
    EXPECT_EQ(img->sprite, nullptr);

    s.player->toggleSoundNextbotSprite[1] = engine::Texture::SolidColor(2, 2, engine::Color::white());
    // Paints the button from the flag alone, so it works although the controlled object is not a
    // nextbot.
    s.player->CNBSoundButton(true);
    EXPECT_EQ(img->sprite, s.player->toggleSoundNextbotSprite[1]);
    EXPECT_EQ(img->color, s.joystick->enabledButtonColor);
    // Sprite slot 0 was not filled by this test, so just the colour is checked for "off".
    s.player->CNBSoundButton(false);
    EXPECT_EQ(img->color, s.joystick->disabledButtonColor);
}

TEST(PlayerBody, ToggleCNBSoundSwitchesTheControlledNextbotsSoundAndItsButton) {
    PlayerScene s(true);
    auto* img = s.canvas->AddComponent<engine::Image>();
    s.player->toggleSoundNextbot = img;
    // Slot 0 is the picture for sound off and slot 1 for sound on; the order matters, as the flag
    // picks the slot.
    s.player->toggleSoundNextbotSprite = {engine::Texture::SolidColor(2, 2, engine::Color::black()),
                                          engine::Texture::SolidColor(2, 2, engine::Color::white())};
    engine::GameObject* nbGo = s.world.CreateGameObject("Controlled nextbot");
    auto* source = nbGo->AddComponent<engine::AudioSource>();
    auto* nb = nbGo->AddComponent<game::Nextbot>();
    // The toggle reaches the sound through this link and flips the source's enabled flag.
    nb->ad = source;
    s.Steps(1);
    s.player->controlableNextbot = nbGo;
    ASSERT_TRUE(source->enabled());
    s.player->ToggleCNBSound();
    EXPECT_FALSE(source->enabled());
    EXPECT_EQ(img->sprite, s.player->toggleSoundNextbotSprite[0]);
    EXPECT_EQ(img->color, s.joystick->disabledButtonColor);
    s.player->ToggleCNBSound();
    EXPECT_TRUE(source->enabled());
    EXPECT_EQ(img->sprite, s.player->toggleSoundNextbotSprite[1]);
    EXPECT_EQ(img->color, s.joystick->enabledButtonColor);
}

// Every link the player may lack is missing here, so these calls pass if they skip what is absent
// and still change the body's own state.
TEST(PlayerBody, WorksWithoutAnyControlsLinked) {
    PlayerScene s;  // no joystick, no camera field, no vignette, no texts of the HUD
    s.player->staminaBar = nullptr;
    s.player->vingete = nullptr;
    s.player->SpeedUpButton(true);
    s.player->UpButton(true);
    s.player->Move(0.3f, 1, 1);
    // At a drain of 0.05 a second this lasts about a fifth of a second, so the run ends well
    // within the 200 steps below.
    s.player->stamina = 0.01f;
    s.player->DownButton(1);
    s.player->EnableMicro(true);
    // Releasing starts a hold of three seconds, or 150 steps; after 200 steps microTime has run
    // down to 0.
    s.player->EnableMicro(false);
    s.player->Shake({0.1f, 0.1f, 0.1f});
    s.player->AddNoise(0.5f);
    s.player->printConsole("hello");
    s.player->ToggleFL(true);
    s.Steps(200);
    EXPECT_FALSE(s.player->isRuning);  // ran out of stamina
    EXPECT_EQ(s.player->microTime, 0.0f);
    s.player->MiddleButton();
    s.Steps(10);
    EXPECT_NEAR(s.cc->height, 1.7f, 1e-5f);
    // A bare body: no controller, sounds or head bob at all.
    engine::GameObject* bare = s.world.CreateGameObject("Bare");
    auto* p = bare->AddComponent<game::Player>();
    // Displacements are scaled by this factor, so at 0 the body is asked to move and gets nowhere.
    p->viscosityMultiplier = 0.0f;
    p->Move(0, 1, 1);
    p->Hurt(10, 0);
    p->Kill();
    p->DownButton(1);
    // Death is declared by a step and not by Kill itself, so isDeath can be checked after these.
    s.Steps(20);
    EXPECT_TRUE(p->isDeath);
}

// The local avatar of a room, recording its voice switch.
class VoiceAvatar : public engine::Component, public game::IRoomAvatar {
public:
    NB_TYPENAME(VoiceAvatar)
    std::vector<bool> voice;
    engine::Transform* AvatarTransform() override { return &transform(); }
    bool IsControlling() const override { return false; }
    bool IsAlive() const override { return true; }
    void SetControlling(bool) override {}
    void BroadcastControlling() override {}
    // Keeps each switch in order, so a repeated "on" would show up as an extra entry.
    void SetVoice(bool on) override { voice.push_back(on); }
};

TEST(PlayerBody, MicrophoneHoldKeepsTheVoiceOnForThreeSecondsOfPhysicsTime) {
    PlayerScene s(true);
    auto* avatar = s.world.CreateGameObject("Avatar")->AddComponent<VoiceAvatar>();
    // The player finds the avatar through the room menu's localAvatar, so this link has to be in
    // place before the microphone is used.
    s.world.CreateGameObject("Network")->AddComponent<game::NextbotsRoomMenu>()->localAvatar = avatar;
    const std::vector<bool>& voice = avatar->voice;
    auto* mic = s.canvas->AddComponent<engine::Image>();
    s.player->microImage = mic;
    s.player->EnableMicro(true);
    EXPECT_EQ(mic->color, s.joystick->enabledButtonColor);
    s.player->EnableMicro(false);
    // Three seconds are 150 steps: the voice must still be on after 149 and off by 151, which
    // leaves one step of rounding on either side.
    s.Steps(149);
    // A single entry, so the voice is switched on once and not again on each step of the hold.
    EXPECT_EQ(voice, (std::vector<bool>{true}));
    EXPECT_GT(s.player->microTime, 0.0f);
    s.Steps(2);
    EXPECT_EQ(voice, (std::vector<bool>{true, false}));
    EXPECT_EQ(mic->color, s.joystick->disabledButtonColor);
}

}  // namespace
}  // namespace player_test
