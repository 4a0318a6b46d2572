/*
 * Turns a path picked on the device into a texture or an audio clip without stalling frames. Each
 * loader is a coroutine: it resolves the path, hands reading and decoding to BackgroundJobs,
 * yields a frame at a time until the job's flag is set, then builds the engine object itself and
 * passes it to the callback. Failures are logged and reach the callback as a null pointer. The job
 * struct belongs to the worker until the flag turns true, and must not be touched by the coroutine
 * before that.
 */
#include "game/custom/DeviceMedia.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>

#include "engine/audio/SoundDecode.h"
#include "engine/core/World.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/Texture.h"
#include "game/custom/BackgroundJobs.h"

namespace game {
namespace {

// The two texts ending in a colon get a reason appended; the other two stand alone, for data that
// decoded but gave no usable texture or clip.
constexpr const char* kTextureError = "Помилка завантаження текстури: ";
constexpr const char* kTextureEmpty = "Не вдалося завантажити текстуру.";
constexpr const char* kAudioError = "Помилка завантаження аудіо: ";
constexpr const char* kAudioEmpty = "Не вдалося завантажити аудіо.";

// Only the text's own letters are lowered, so the suffix must be passed in lower case.
bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

std::string Stem(const std::string& file) {
    return std::filesystem::path(file).stem().string();
}

// A picked picture may be long and thin: any side is taken while the decoded size stays within
// the engine's bound, and the result is scaled to the texture side.
engine::PictureLimits PickedPictureLimits() {
    engine::PictureLimits limits;
    // 32768 pixels a side; the limit on decoded bytes keeps its default and is what bounds memory.
    limits.maxWidth = limits.maxHeight = 1 << 15;
    return limits;
}

// Shared by the coroutine and the worker, so it stays alive even if the coroutine is destroyed
// while the job runs.
struct PictureJob {
    std::string file;
    engine::DecodedPicture picture;
    std::string error;
    bool ok = false;
};

struct SoundJob {
    std::string file;
    engine::DecodedSound sound;
    std::string error;
    bool ok = false;
};

}  // namespace

// On success fills the file, on failure the error; the other one is left as it was.
bool DevicePathToFile(const std::string& path, std::string& file, std::string& error) {
    if (path.empty()) {
        error = "empty path";
        return false;
    }
    constexpr std::string_view kFileScheme = "file://";
    if (path.compare(0, kFileScheme.size(), kFileScheme) == 0) {
        file = path.substr(kFileScheme.size());
        if (file.empty()) {
            error = "empty file address " + path;
            return false;
        }
        return true;
    }
    // Anything else that looks like an address ("http://...") is not a device file.
    const std::size_t colon = path.find("://");
    if (colon != std::string::npos && colon > 0 &&
        std::all_of(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(colon),
                    [](unsigned char c) { return std::isalpha(c) || c == '+' || c == '-' || c == '.'; })) {
        error = "not a local file: " + path;
        return false;
    }
    file = path;
    return true;
}

// Judges by the name alone. LoadAudioFromPath uses the answer only in its error text, so a wrong
// extension does not change how the file is decoded.
engine::AudioType GetAudioTypeFromExtension(engine::World& world, const std::string& path) {
    if (EndsWithNoCase(path, ".mp3")) return engine::AudioType::MPEG;
    if (EndsWithNoCase(path, ".wav")) return engine::AudioType::WAV;
    if (EndsWithNoCase(path, ".ogg")) return engine::AudioType::OGGVORBIS;
    world.log().Warning("Невідомий формат аудіо, використовується MPEG за замовчуванням.");
    return engine::AudioType::MPEG;
}

// Shrinks by averaging blocks of source pixels and never enlarges. The buffer must hold width *
// height * 4 bytes. With a maxSide of 2000, a 4000x1000 picture becomes 2000x500 and each new
// pixel averages a 2x2 block.
void FitPictureSide(int& width, int& height, std::vector<std::uint8_t>& rgba, int maxSide) {
    if (width <= 0 || height <= 0 || maxSide <= 0 || (width <= maxSide && height <= maxSide)) return;
    const double scale = static_cast<double>(maxSide) / std::max(width, height);
    // A very thin picture could scale to 0 on its short side, so at least one pixel is kept.
    const int w = std::max(1, static_cast<int>(width * scale));
    const int h = std::max(1, static_cast<int>(height * scale));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Neighbouring ranges meet end to end, so each source row is counted once: 5 rows into 2
        // gives rows 0-1 and 2-4. The 64-bit product keeps large sizes from overflowing.
        const int y0 = static_cast<int>(static_cast<long long>(y) * height / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * height / h));
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * width / w);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * width / w));
            unsigned long long sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(sy) * width + sx) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            // Both ranges are at least one pixel long, so the divisor is never 0.
            const unsigned long long n = static_cast<unsigned long long>(y1 - y0) * (x1 - x0);
            std::uint8_t* q = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>(sum[c] / n);
        }
    }
    // The caller's sizes change only now, because the loops above still index the old buffer by
    // them.
    width = w;
    height = h;
    rgba = std::move(out);
}

// The path is taken by value because a coroutine can outlive its caller's argument; the World is
// held by reference and must outlast the routine.
engine::Routine LoadTextureFromPath(engine::World& world, std::string path, TextureLoaded onLoaded) {
    std::string file, error;
    if (!DevicePathToFile(path, file, error)) {
        world.log().Error(kTextureError + error);
        if (onLoaded) onLoaded(nullptr);
        co_return;
    }
    auto job = std::make_shared<PictureJob>();
    job->file = file;
    // In a World that is not threaded the job has already finished when Run returns, so the wait
    // below ends without giving up a frame.
    auto done = world.Service<BackgroundJobs>().Run([job] {
        job->ok = engine::LoadPictureFile(job->file, job->picture, job->error, PickedPictureLimits(), true);
        // Scaling is done inside the job too, as averaging a large picture would also stall a
        // frame.
        if (job->ok && !job->picture.frames.empty())
            FitPictureSide(job->picture.width, job->picture.height, job->picture.frames.front(),
                           kMaxTextureSide);
    });
    while (!done->load(std::memory_order_acquire)) co_await engine::NextFrame{};

    std::shared_ptr<engine::Texture> texture;
    if (!job->ok) {
        world.log().Error(kTextureError + job->error);
    } else if (job->picture.frames.empty() ||
               !(texture = engine::Texture::FromPixels(job->picture.width, job->picture.height,
                                                       std::move(job->picture.frames.front())))) {
        world.log().Error(kTextureEmpty);
    } else {
        // The name is the file's without folder or extension: "/pics/Cat.png" gives "Cat".
        texture->name = Stem(file);
    }
    if (onLoaded) onLoaded(texture);
}

engine::Routine LoadAudioFromPath(engine::World& world, std::string path, AudioLoaded onLoaded) {
    std::string file, error;
    if (!DevicePathToFile(path, file, error)) {
        world.log().Error(kAudioError + error);
        if (onLoaded) onLoaded(nullptr);
        co_return;
    }
    // An unknown extension logs its warning here, before decoding, even if the file then loads
    // well.
    const engine::AudioType type = GetAudioTypeFromExtension(world, file);
    auto job = std::make_shared<SoundJob>();
    job->file = file;
    auto done = world.Service<BackgroundJobs>().Run(
        [job] { job->ok = engine::LoadSoundFile(job->file, job->sound, job->error); });
    while (!done->load(std::memory_order_acquire)) co_await engine::NextFrame{};

    std::shared_ptr<engine::AudioClip> clip;
    if (!job->ok) {
        world.log().Error(kAudioError + job->error + " (" + engine::AudioTypeName(type) + ")");
    } else {
        const engine::DecodedSound& s = job->sound;
        // Guards the division below against a channel count of 0.
        const int channels = std::max(1, s.channels);
        // A frame is one sample for each channel: 88200 stereo samples make 44100 frames.
        const int frames = static_cast<int>(s.samples.size() / static_cast<std::size_t>(channels));
        clip = engine::AudioClip::Create(Stem(file), frames, channels, s.sampleRate);
        if (!clip || !clip->SetData(s.samples.data(), frames * channels, 0)) {
            // A clip that could not be filled is dropped, so the callback gets null and not a
            // silent clip.
            clip.reset();
            world.log().Error(kAudioEmpty);
        }
    }
    if (onLoaded) onLoaded(clip);
}

}  // namespace game
