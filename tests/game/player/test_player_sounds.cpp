// The player's sound bank: set lookup, the surface under the body choosing the step set,
// random clips and pitches, the quiet-walk rule, named and positioned sounds, the avatar
// forms, and tables with nothing to play.
#include <algorithm>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/player/PlayerSoundsContent.h"
#include "tests/game/player/PlayerFixture.h"

namespace player_test {
namespace {

using game::PlayerSounds;

// Makes a set with one walk clip, one second long (22050 samples at 22050 Hz) and named after the
// set, so that the clip later found on a source tells which set was chosen.
std::shared_ptr<game::StepSoundsAttributes> StepSet(const std::string& name) {
    auto set = std::make_shared<game::StepSoundsAttributes>();
    set->name = name;
    set->adClipWalk = {engine::AudioClip::Create(name + "_walk", 22050, 1, 22050)};
    return set;
}

// Returns the part before the first underscore: Grass_0 and Grass_walk both give Grass, and a name
// without one comes back whole. The source must already hold a clip.
std::string ClipPrefix(engine::AudioSource* src) {
    const std::string& n = src->clip->name();
    return n.substr(0, n.find('_'));
}

TEST(PlayerSounds, ShippedTablesHoldEverySurfaceAndTheNamedSounds) {
    PlayerScene s;
    const auto& steps = s.sounds->stepSoundsAttributes;
    ASSERT_EQ(steps.size(), 5u);
    // The position is a rule: an unknown or empty surface falls back to index 0, so Default has to
    // be there. Hurt holds the same place among the named sounds.
    EXPECT_EQ(steps[0]->name, "Default");
    for (const auto& set : steps) {
        SCOPED_TRACE(set->name);
        EXPECT_EQ(set->adClipWalk.size(), 4u);
        EXPECT_EQ(set->adClipJump.size(), 1u);
        EXPECT_EQ(set->adClipFall.size(), 1u);
    }
    ASSERT_FALSE(s.sounds->playerSoundsAttributes.empty());
    EXPECT_EQ(s.sounds->playerSoundsAttributes[0]->name, "Hurt");
    EXPECT_FALSE(s.sounds->playerSoundsAttributes[0]->sound.empty());
    EXPECT_FALSE(s.world.log().Contains("Error"));
    // Decoded once per World: a second body shares the clips.
    EXPECT_EQ(&game::LoadPlayerSoundTables(s.world).steps, &game::LoadPlayerSoundTables(s.world).steps);
}

TEST(PlayerSounds, LookupFindsTheFirstSetOfAName) {
    PlayerScene s;
    // Grass appears at 1 and 3 to show that the first match wins. A tag with no set, an empty one
    // and one in another letter case end at 0, so 0 means either Default or not found.
    s.sounds->stepSoundsAttributes = {StepSet("Default"), StepSet("Grass"), StepSet("Wood"),
                                      StepSet("Grass")};
    struct Case {
        const char* tag;
        int index;
    } cases[] = {{"Grass", 1}, {"Wood", 2}, {"Metal", 0}, {"", 0}, {"grass", 0}, {"Default", 0}};
    for (const Case& c : cases) EXPECT_EQ(s.sounds->IdentitySurface(c.tag), c.index) << c.tag;
}

// setIndex is the place in the shipped table. The untagged platform reports Untagged, which has no
// set, so the lookup falls to 0 and a Default clip plays.
TEST(PlayerSounds, TheSurfaceUnderTheBodyChoosesTheStepSet) {
    struct Case {
        const char* name;
        engine::Vector3 at;
        const char* surface;
        int setIndex;
        const char* clipPrefix;
    } cases[] = {
        {"grass floor", kStart, "Grass", 2, "Grass"},
        {"wood platform", kOnWood, "Wood", 3, "Wood"},
        {"untagged platform", kOnUntagged, "Untagged", 0, "Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s;
        s.PlaceAt(c.at);
        EXPECT_EQ(s.sounds->surface, c.surface);
        // Set by hand as nothing moves the body here; 1.0 is above the quiet-walk limit, so the
        // step sounds and the source carries a clip to look at.
        s.sounds->playerCleanSpeed = 1.0f;
        s.sounds->PlayWalkClip();
        EXPECT_EQ(s.sounds->surfaceId, c.setIndex);
        EXPECT_EQ(ClipPrefix(s.sounds->stepAudioSource.get()), c.clipPrefix);
    }
}

TEST(PlayerSounds, NoGroundYetUsesTheFirstSet) {
    PlayerScene s;
    s.sounds->surface.clear();
    s.sounds->playerCleanSpeed = 1.0f;
    s.sounds->PlayWalkClip();
    EXPECT_EQ(s.sounds->surfaceId, 0);
    EXPECT_EQ(ClipPrefix(s.sounds->stepAudioSource.get()), "Default");
}

TEST(PlayerSounds, EveryStepPlaysARandomClipAtAPitchWithinPointNineToOnePointOne) {
    PlayerScene s;
    s.sounds->playerCleanSpeed = 1.0f;
    engine::AudioSource* src = s.sounds->stepAudioSource.get();
    std::set<std::string> clips;
    float lo = 2, hi = 0;
    for (int i = 0; i < 400; ++i) {
        s.sounds->PlayWalkClip();
        lo = std::min(lo, src->pitch);
        hi = std::max(hi, src->pitch);
        clips.insert(src->clip->name());
        EXPECT_TRUE(src->isPlaying());
    }
    EXPECT_GE(lo, 0.9f);
    EXPECT_LE(hi, 1.1f);
    // The two bounds above would pass with a fixed pitch; these need the range to be really used.
    // With an even spread, the chance that 400 draws all miss its lowest twentieth is 0.95 to the
    // power 400, about one in a billion.
    EXPECT_LT(lo, 0.91f);
    EXPECT_GT(hi, 1.09f);
    EXPECT_EQ(clips.size(), 4u);  // Grass_0 .. Grass_3
}

// A speed below 0.5 makes the move silent, 0.5 itself does not. A silent move in silent
// surroundings plays nothing; otherwise the step plays with the speed as its volume, 0.3 for the
// quiet one.
TEST(PlayerSounds, QuietWalkRule) {
    struct Case {
        const char* name;
        float speed;
        bool silentSurroundings;
        bool plays;
        bool silentMove;
    } cases[] = {
        {"at the threshold", 0.5f, true, true, false},
        {"quiet step", 0.3f, false, true, true},
        {"quiet step in quiet surroundings", 0.3f, true, false, true},
        {"full speed", 1.0f, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s;
        engine::AudioSource* src = s.sounds->stepAudioSource.get();
        src->Stop();
        // A value no case uses as a speed, so finding it afterwards proves that a suppressed step
        // left the volume alone.
        src->volume = 0.77f;
        s.sounds->isSilentSurronding = c.silentSurroundings;
        s.sounds->playerCleanSpeed = c.speed;
        s.sounds->PlayWalkClip();
        EXPECT_EQ(src->isPlaying(), c.plays);
        EXPECT_EQ(s.sounds->isSilentMove, c.silentMove);
        EXPECT_FLOAT_EQ(src->volume, c.plays ? c.speed : 0.77f);
    }
}

TEST(PlayerSounds, JumpsPlayTheJumpSoundUnlessCrouched) {
    struct Case {
        bool crouched;
        bool sound;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crouched ? "crouched" : "standing");
        PlayerScene s;
        engine::AudioSource* src = s.sounds->stepAudioSource.get();
        // Clears whatever the set-up left playing, so that a sound found afterwards belongs to the
        // jump.
        src->Stop();
        if (c.crouched) s.player->DownButton(1);
        s.player->UpButton(true);
        s.Steps(1);
        EXPECT_EQ(src->isPlaying() && src->clip->name() == "Jump", c.sound);
        if (c.sound) {
            EXPECT_FLOAT_EQ(src->volume, 1.0f);
        }
    }
}

TEST(PlayerSounds, NamedSoundsPlayOnTheVoiceSourceWithTheFirstSetAsFallback) {
    PlayerScene s;
    engine::AudioSource* voice = s.sounds->playerAudiosSource.get();
    s.sounds->PlayPlayerClip("Medkit", 0.7f);
    EXPECT_EQ(voice->clip->name(), "Medkit");
    EXPECT_FLOAT_EQ(voice->volume, 0.7f);
    // No set has this name, so the first one, Hurt, plays instead of silence.
    s.sounds->PlayPlayerClip("Noname", 1.0f);
    EXPECT_EQ(voice->clip->name(), "Hurt");
}

TEST(PlayerSounds, APositionedSoundLivesForItsClipPlusASecond) {
    PlayerScene s;
    auto set = std::make_shared<game::PlayerSoundsAttributes>();
    set->name = "Chime";
    set->sound = {engine::AudioClip::Create("chime", 22050 * 5 / 2, 1, 22050)};  // 2.5 s
    s.sounds->playerSoundsAttributes.push_back(set);
    engine::AudioSource* voice = s.sounds->playerAudiosSource.get();
    // An unusual distance, to show that the one-shot source takes it over from the voice source.
    voice->maxDistance = 42.0f;
    s.sounds->PlayPlayerClip("Chime", 0.3f, {3, 1, 2});
    EXPECT_FLOAT_EQ(voice->volume, 0.3f);
    engine::GameObject* shot = s.world.Find("One shot audio");
    ASSERT_NE(shot, nullptr);
    // The reference turns false once the object is destroyed, where the raw pointer would dangle.
    // The life is 2.5 s of clip plus 1 s, so at 0.02 s a step the checks at 3.4 s and 3.6 s close
    // in on 3.5 s.
    engine::Ref<engine::GameObject> ref(shot);
    auto* src = shot->GetComponent<engine::AudioSource>();
    EXPECT_EQ(shot->transform().position(), (engine::Vector3{3, 1, 2}));
    EXPECT_FLOAT_EQ(src->volume, 0.5f);
    EXPECT_FLOAT_EQ(src->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(src->maxDistance, 42.0f);
    EXPECT_FALSE(src->loop);
    EXPECT_TRUE(src->isPlaying());
    s.Steps(170);  // 3.4 s
    EXPECT_TRUE(ref);
    s.Steps(10);  // 3.6 s
    EXPECT_FALSE(ref);
}

TEST(PlayerSounds, AvatarFormsUseTheBankOfTheLastStartedAndLeaveTheVolume) {
    PlayerScene s;
    auto* avatarSource = s.world.CreateGameObject("Avatar")->AddComponent<engine::AudioSource>();
    avatarSource->volume = 0.25f;
    PlayerSounds::PlayWalkClip(avatarSource, "Wood");
    EXPECT_EQ(ClipPrefix(avatarSource), "Wood");
    PlayerSounds::PlayJumpClip(avatarSource, "Metal");
    EXPECT_EQ(avatarSource->clip->name(), "Jump");
    PlayerSounds::PlayFallClip(avatarSource, "nothing");
    EXPECT_EQ(avatarSource->clip->name(), "Land");
    EXPECT_FLOAT_EQ(avatarSource->volume, 0.25f);
    // Wood is index 3 in the shipped table; 0 here shows that the avatar's surface is not written
    // into the player's own bank.
    EXPECT_EQ(s.sounds->surfaceId, 0);

    // Before any bank has started there is nothing to play.
    engine::World other{nbtest::QuietOptions()};
    // The avatar forms take no world, so the scope makes the new one current; the bank of the
    // first scene must not be found from it.
    engine::WorldScope scope{other};
    auto* lone = other.CreateGameObject("Avatar")->AddComponent<engine::AudioSource>();
    PlayerSounds::PlayWalkClip(lone, "Wood");
    EXPECT_FALSE(lone->isPlaying());
}

TEST(PlayerSounds, EmptyTablesAndEmptyClipListsPlayNothing) {
    PlayerScene s;
    engine::AudioSource* step = s.sounds->stepAudioSource.get();
    engine::AudioSource* voice = s.sounds->playerAudiosSource.get();
    step->Stop();
    voice->Stop();
    s.sounds->playerCleanSpeed = 1.0f;

    // The tables are empty in three ways: a set without clips, a table without sets, and a table
    // holding a null entry. None may start a source or leave a one-shot object behind.
    auto emptySet = std::make_shared<game::StepSoundsAttributes>();
    emptySet->name = "Grass";
    s.sounds->stepSoundsAttributes = {emptySet};
    s.sounds->playerSoundsAttributes = {std::make_shared<game::PlayerSoundsAttributes>()};
    s.sounds->PlayWalkClip();
    s.sounds->PlayJumpClip();
    s.sounds->PlayFallClip();
    s.sounds->PlayPlayerClip("Hurt", 1);
    s.sounds->PlayPlayerClip("Hurt", 1, {0, 0, 0});
    EXPECT_FALSE(step->isPlaying());
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_EQ(s.world.Find("One shot audio"), nullptr);

    s.sounds->stepSoundsAttributes.clear();
    s.sounds->playerSoundsAttributes = {nullptr};
    s.sounds->PlayWalkClip();
    s.sounds->PlayPlayerClip("Hurt", 1);
    PlayerSounds::PlayWalkClip(voice, "Grass");
    EXPECT_FALSE(step->isPlaying());
    EXPECT_FALSE(voice->isPlaying());

    // And the body's hurts and steps go on without sounds.
    s.player->hpRegenerationSpeed = s.player->_hpRegenerationSpeed = 100.0f;
    // Health goes from 100 to 90 and must still be 90 after 60 steps (1.2 s), in which the body is
    // also told to walk with nothing to play.
    s.player->Hurt(10, 0);
    s.player->Move(0, 1, 1);
    s.Steps(60);
    EXPECT_EQ(s.player->healthBar.value, 90);
}

}  // namespace
}  // namespace player_test
