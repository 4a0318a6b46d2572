/*
 * Exercises AudioClip as a float ring in memory and as a file on disk. Audio goes out through
 * SaveFile or libsndfile and comes back through LoadFile or LoadMemory, where name, rate, channel
 * count and pitch are compared. The file tests share a fixture that owns a scratch directory and a
 * log. That log is evidence too: good files must leave it empty, and bad input must add one error
 * line per call.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioTestUtil.h"

using engine::AudioClip;

namespace {

// The process id keeps test programs that run at the same time out of each other's files. Within
// one process the path is the same on every call, so a test finds an empty directory only because
// TearDown removed it after the test before.
std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("nb_audio_clip_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(dir);
    return dir;
}

// Gives an empty vector when the file cannot be opened, so a wrong path shows up later as missing
// data and not as an error here.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class AudioClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TempDir();
        // Errors are provoked on purpose here. They stay out of the test output but can still be
        // read through History().
        log.SetEchoToStderr(false);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    engine::Log log;
};

}  // namespace

TEST(AudioClip, CreateRejectsImpossibleSizes) {
    struct Case {
        int length, channels, frequency;
    };
    // The last case asks for 2^30 frames of 2 channels, which is 2^31 floats, one more than a
    // 32-bit int can count.
    for (Case c : {Case{0, 1, 44100}, Case{-5, 1, 44100}, Case{100, 0, 44100}, Case{100, 9, 44100},
                   Case{100, 1, 0}, Case{1 << 30, 2, 44100}})
        EXPECT_EQ(AudioClip::Create("x", c.length, c.channels, c.frequency), nullptr)
            << c.length << " " << c.channels << " " << c.frequency;
    auto clip = AudioClip::Create("Test", 44000, 1, 44000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Test");
    EXPECT_EQ(clip->samples(), 44000);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
}

TEST(AudioClip, SetDataAndGetDataRoundTripAndWrapAround) {
    auto clip = AudioClip::Create("ring", 4, 2, 8000);  // 8 floats
    const float in[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const auto before = clip->version();
    // The count is in floats but the offset is in frames, so writing starts at float 6. The values
    // 1 and 2 land in floats 6 and 7, 3 to 8 fill floats 0 to 5, and 9 and 10 then overwrite the
    // first two.
    ASSERT_TRUE(clip->SetData(in, 10, 3));  // frames 3, 0, 1, 2, 3 again
    EXPECT_GT(clip->version(), before);
    float all[8];
    ASSERT_TRUE(clip->GetData(all, 8, 0));
    const float expected[] = {3, 4, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(all[i], expected[i]) << i;
    float tail[4];
    // Frame 3 holds 9 and 10, and the read goes on with frame 0, which holds 3 and 4.
    ASSERT_TRUE(clip->GetData(tail, 4, 3));  // wraps from the last frame to the first
    EXPECT_EQ(tail[0], 9);
    EXPECT_EQ(tail[2], 3);
    EXPECT_FALSE(clip->SetData(nullptr, 2, 0));
    EXPECT_FALSE(clip->SetData(in, 2, -1));
    EXPECT_FALSE(clip->GetData(tail, -1, 0));
}

TEST_F(AudioClipFiles, SavedFilesLoadBackFromDiskAndMemory) {
    auto tone = audiotest::Sine(440, 0.5f, 44100);
    for (const char* ext : {".wav", ".ogg", ".flac", ".mp3"}) {
        SCOPED_TRACE(ext);
        const auto path = dir / (std::string("tone") + ext);
        ASSERT_TRUE(tone->SaveFile(path.string(), log));
        auto fromFile = AudioClip::LoadFile(path.string(), log);
        ASSERT_NE(fromFile, nullptr);
        EXPECT_EQ(fromFile->name(), "tone");
        EXPECT_EQ(fromFile->frequency(), 44100);
        EXPECT_EQ(fromFile->channels(), 1);
        // Lossy coders may pad a little.
        EXPECT_NEAR(fromFile->length(), 0.5f, 0.06f);
        std::vector<float> s(fromFile->data().begin(), fromFile->data().end());
        // Comparing with 660 Hz, which the tone lacks, shows that the sound itself survived the
        // coder, not just its length.
        EXPECT_GT(audiotest::Goertzel(s, 440, 44100), 50 * audiotest::Goertzel(s, 660, 44100));

        auto bytes = ReadAll(path);
        auto fromMemory = AudioClip::LoadMemory(bytes, log, engine::AudioType::Unknown, "mem");
        ASSERT_NE(fromMemory, nullptr);
        EXPECT_EQ(fromMemory->name(), "mem");
        EXPECT_EQ(fromMemory->samples(), fromFile->samples());
    }
    // Checked after all four formats, so a single warning from any save or load fails the test.
    EXPECT_TRUE(log.History().empty());
}

TEST_F(AudioClipFiles, StereoFileKeepsItsChannels) {
    // Written with libsndfile directly, left and right differing.
    const auto path = (dir / "stereo.wav").string();
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    const float frames[] = {0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f};
    sf_writef_float(f, frames, 3);
    sf_close(f);
    auto clip = AudioClip::LoadFile(path, log);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 3);
    EXPECT_EQ(clip->frequency(), 22050);
    // Samples are interleaved: index 0 is the left channel of the first frame and index 1 its
    // right.
    EXPECT_FLOAT_EQ(clip->data()[0], 0.25f);
    EXPECT_FLOAT_EQ(clip->data()[1], -0.5f);
}

TEST_F(AudioClipFiles, BadInputLogsAnErrorAndGivesNothing) {
    // The fixed seed gives the same bytes on every run, so the decoder's verdict cannot change
    // from run to run.
    std::mt19937 rng(7);
    std::vector<std::uint8_t> garbage(4096);
    for (auto& b : garbage) b = static_cast<std::uint8_t>(rng());
    const auto garbagePath = dir / "garbage.ogg";
    std::ofstream(garbagePath, std::ios::binary).write(reinterpret_cast<const char*>(garbage.data()), 4096);
    // A WAV header that promises far more than it holds.
    auto tone = audiotest::Sine(440, 0.1f);
    ASSERT_TRUE(tone->SaveFile((dir / "cut.wav").string(), log));
    auto cut = ReadAll(dir / "cut.wav");
    cut.resize(40);

    EXPECT_EQ(AudioClip::LoadFile(garbagePath.string(), log), nullptr);
    EXPECT_EQ(AudioClip::LoadFile((dir / "missing.wav").string(), log), nullptr);
    EXPECT_EQ(AudioClip::LoadMemory(garbage, log, engine::AudioType::MPEG), nullptr);
    EXPECT_EQ(AudioClip::LoadMemory({}, log), nullptr);
    EXPECT_EQ(AudioClip::LoadMemory(cut, log, engine::AudioType::WAV, "cut"), nullptr);
    EXPECT_FALSE(tone->SaveFile((dir / "tone.xyz").string(), log));

    const auto& lines = log.History();
    // Six failing calls must give exactly six lines. The indices below follow the order of those
    // calls, so moving or adding one shifts them.
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& l : lines) EXPECT_EQ(l.rfind("Error: audio: cannot", 0), 0u) << l;
    EXPECT_NE(lines[0].find("garbage.ogg"), std::string::npos);
    EXPECT_NE(lines[2].find("expected MPEG"), std::string::npos);
}
