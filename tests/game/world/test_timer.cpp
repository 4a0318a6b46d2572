/*
 * Tests a clock held in four counters, from hundredths up to hours, that is shown through a Text.
 * Running a frame, or calling Count directly, adds time, carries full units upwards and rewrites
 * the text; Format turns the counters into a string by itself. ResetTimer clears the counters but
 * not the text, and goes through the room transport only when the game state is online. The last
 * test joins two worlds through one fake room to see a reset arrive in both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "game/world/Timer.h"
#include "tests/net/FakeRoom.h"
#include "tests/support/TestWorld.h"

namespace {

using game::Timer;

// A map scene's clock: the online state (offline) and a timer showing its time in a text.
struct TimerScene : nbtest::QuietWorld {
    game::NextbotsRoomMenu* network =
        world.CreateGameObject("Network")->AddComponent<game::NextbotsRoomMenu>();
    engine::GameObject* object = world.CreateGameObject("Timer");
    engine::Text* text = object->AddComponent<engine::Text>();
    // MakeTimer reads object and text, so this member has to stay below them: initialisers run in
    // declaration order.
    Timer* timer = MakeTimer();

    Timer* MakeTimer() {
        auto* t = object->AddComponent<Timer>();
        t->text = text;
        return t;
    }
};

// The counters stand in the reverse order of the text: 30, 2, 1, 0 reads 01:02.30.
struct FormatCase {
    float hundredths;
    int seconds, minutes, hours;
    const char* text;
};

// A unit appears once it or a larger one is not zero, so one hour and five seconds still shows its
// zero minutes. Two digits are a minimum, not a limit: 123 hours stay whole.
TEST(Timer, FormatsHoursMinutesOnlyWhenPresent) {
    const FormatCase cases[] = {
        {5, 0, 0, 0, "00.05"},          {30, 2, 1, 0, "01:02.30"}, {7, 5, 0, 1, "01:00:05.07"},
        {0, 0, 0, 123, "123:00:00.00"}, {98.5f, 0, 0, 0, "00.98"},  // halves round to even
        {99.5f, 0, 0, 0, "00.99"},  // never a three-digit hundredth cut to "10"
        {0, 59, 59, 0, "59:59.00"},
    };
    TimerScene scene;
    // One scene serves all cases because no frame runs between them; each case overwrites all four
    // counters.
    for (const FormatCase& c : cases) {
        scene.timer->timeMilsec = c.hundredths;
        scene.timer->timeSec = c.seconds;
        scene.timer->timeMin = c.minutes;
        scene.timer->timeHour = c.hours;
        EXPECT_EQ(scene.timer->Format(), c.text) << c.text;
    }
}

// Each frame adds 2 hundredths: 1 + 48 frames give 98, and the 50th reaches 100 and carries into
// the seconds.
TEST(Timer, CountsFiftyStepsToTheSecond) {
    TimerScene scene;
    scene.world.RunFrames(1);
    EXPECT_EQ(scene.text->text, "00.02");
    scene.world.RunFrames(48);
    EXPECT_EQ(scene.text->text, "00.98");
    scene.world.RunFrames(1);
    EXPECT_EQ(scene.text->text, "01.00");
    scene.world.RunFrames(1);
    EXPECT_EQ(scene.text->text, "01.02");
    // 51 frames have run so far, and 2949 more make 3000, which is 60 seconds at 50 frames each.
    scene.world.RunFrames(50 * 59 - 1);  // one minute of steps in all
    EXPECT_EQ(scene.text->text, "01:00.00");
    EXPECT_EQ(scene.timer->timeSec, 0);
    EXPECT_EQ(scene.timer->timeMin, 1);
}

TEST(Timer, CarriesTheExcessOverAWholeSecond) {
    struct Case {
        float hundredths;
        int seconds, minutes, hours;
        // Given in seconds while the counter holds hundredths, so 2.5 adds 250: 50 + 250 = 300,
        // three seconds and nothing left over.
        float step;  // seconds
        const char* text;
    };
    const Case cases[] = {
        {99, 0, 0, 0, 0.03f, "01.02"},          // 102 hundredths: one second and 2
        {98, 59, 59, 0, 0.02f, "01:00:00.00"},  // seconds into minutes into hours
        {50, 0, 0, 0, 2.5f, "03.00"},           // a long step carries every whole second
    };
    for (const Case& c : cases) {
        TimerScene scene;
        scene.timer->timeMilsec = c.hundredths;
        scene.timer->timeSec = c.seconds;
        scene.timer->timeMin = c.minutes;
        scene.timer->timeHour = c.hours;
        // Called directly, since a frame of the test world advances only 0.02 s and could not show
        // a long step.
        scene.timer->Count(c.step);
        EXPECT_EQ(scene.text->text, c.text) << c.text;
        // After any of these steps the hundredths are below 100 again, which keeps them to two
        // digits in the text.
        EXPECT_LT(scene.timer->timeMilsec, 100.0f);
    }
}

TEST(Timer, StopsWhileNotWorkingOrSwitchedOff) {
    TimerScene scene;
    scene.timer->isWork = false;
    scene.world.RunFrames(10);
    EXPECT_EQ(scene.timer->timeMilsec, 0.0f);
    scene.timer->isWork = true;
    scene.timer->SetEnabled(false);  // the in-game menu pauses it this way
    scene.world.RunFrames(10);
    EXPECT_EQ(scene.timer->timeMilsec, 0.0f);
    scene.timer->SetEnabled(true);
    scene.world.RunFrames(10);
    // Only the last ten frames count, 10 * 2 hundredths; time spent stopped or disabled is not
    // made up.
    EXPECT_FLOAT_EQ(scene.timer->timeMilsec, 20.0f);
}

TEST(Timer, InstanceIsSetWhenItStarts) {
    TimerScene scene;
    // Adding the component is not enough: until the first frame has run, instance() is null.
    EXPECT_EQ(Timer::instance(), nullptr);
    scene.world.RunFrames(1);
    EXPECT_EQ(Timer::instance(), scene.timer);
}

TEST(Timer, ResetZeroesCountersAndLeavesTheTextUntilTheNextStep) {
    TimerScene scene;
    // 3050 frames are 61 seconds, and the other 3 add 6 hundredths.
    scene.world.RunFrames(50 * 61 + 3);
    ASSERT_EQ(scene.text->text, "01:01.06");
    scene.timer->isWork = false;  // dead: stopped
    scene.timer->ResetTimer(true);
    EXPECT_EQ(scene.timer->timeMilsec, 0.0f);
    EXPECT_EQ(scene.timer->timeSec, 0);
    EXPECT_EQ(scene.timer->timeMin, 0);
    EXPECT_EQ(scene.timer->timeHour, 0);
    // A stopped timer does not rewrite its text, so the time reached stays visible although the
    // counters are zero.
    scene.world.RunFrames(5);
    EXPECT_EQ(scene.text->text, "01:01.06");
    scene.timer->isWork = true;
    scene.world.RunFrames(1);
    EXPECT_EQ(scene.text->text, "00.02");
}

TEST(Timer, OfflineResetRunsLocallyAndSendsNothing) {
    nbtest::FakeRoom room;
    TimerScene scene;
    // A transport in a room but an offline game state: nothing goes out.
    auto& transport = static_cast<nbtest::FakeTransport&>(
        scene.world.SetService<engine::IRoomTransport>(std::make_unique<nbtest::FakeTransport>(room, "me")));
    // With the timer registered a remote could go out, so the zero count below comes from the
    // offline state.
    transport.Register(*scene.timer, 7, true);
    scene.timer->timeSec = 12;
    scene.timer->ResetTimer(true);
    EXPECT_EQ(scene.timer->timeSec, 0);
    EXPECT_EQ(transport.sentRemotes, 0);

    // The remote method itself, called by name offline, resets this copy.
    scene.timer->timeSec = 9;
    // The method is found by its name as a string, so renaming it means changing the name here
    // too. It resets with false as well as with true.
    EXPECT_TRUE(scene.timer->DeliverRemote("ResetTimerSync", {engine::RemoteArg{false}}, ""));
    EXPECT_EQ(scene.timer->timeSec, 0);
}

TEST(Timer, OnlineResetReachesEveryMemberOnce) {
    nbtest::FakeRoom room;
    // Two worlds in one process act as two members. The room is declared first and so outlives the
    // worlds whose transports were given it.
    TimerScene a, b;
    nbtest::FakeTransport* transports[2];
    TimerScene* scenes[2] = {&a, &b};
    const char* names[2] = {"a", "b"};
    for (int i = 0; i < 2; ++i) {
        transports[i] =
            static_cast<nbtest::FakeTransport*>(&scenes[i]->world.SetService<engine::IRoomTransport>(
                std::make_unique<nbtest::FakeTransport>(room, names[i])));
        transports[i]->Register(*scenes[i]->timer, 7, true);
        scenes[i]->network->isMultiplayer = true;
        scenes[i]->timer->timeSec = 30;
    }
    {
        // With two worlds alive, the scope makes a's world the active one for this call, and the
        // inner braces end it before the checks.
        engine::WorldScope active(a.world);
        a.timer->ResetTimer(true);
    }
    EXPECT_EQ(a.timer->timeSec, 0);
    // No frame has run in either world, so the reset was delivered within the call itself.
    EXPECT_EQ(b.timer->timeSec, 0);
    EXPECT_EQ(transports[0]->sentRemotes, 1);
    EXPECT_EQ(transports[1]->sentRemotes, 0);  // the copies do not pass it on
}

}  // namespace
