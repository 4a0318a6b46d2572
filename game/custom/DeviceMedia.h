#pragma once
// Loading a custom nextbot's picture and sound from a device path.
//
// Only local files are read: a path (or a "file://" address) is opened as a path; any other
// address is refused. The file is read and decoded by the engine's bounded readers on a
// background thread (BackgroundJobs; at once in a headless World), so a large picture never
// stalls a frame; the routine waits a frame at a time and, back on the main thread, makes the
// texture or clip and reports it exactly once (none on any failure, with the error logged). A
// stopped routine reports nothing.
//
// Pictures: PNG, JPEG, BMP, TGA and the first frame of a GIF, of any side up to 32768 while
// the decoded picture stays within the engine's bound (256 MB); one larger than
// kMaxTextureSide on a side is scaled down to fit. Sounds: WAV, Ogg Vorbis, MP3, FLAC.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"

namespace engine {
class Texture;
class World;
}  // namespace engine

namespace game {

using TextureLoaded = std::function<void(std::shared_ptr<engine::Texture>)>;
using AudioLoaded = std::function<void(std::shared_ptr<engine::AudioClip>)>;

// Largest side of a nextbot picture, well inside what every renderer takes.
inline constexpr int kMaxTextureSide = 2048;

// The local file a path names: "file://" is stripped; false (with `error`) for an empty path
// or an address of another scheme.
bool DevicePathToFile(const std::string& path, std::string& file, std::string& error);

// The audio type named by the path's ending (.mp3, .wav, .ogg, any letter case); MPEG, with a
// warning in the log, otherwise.
engine::AudioType GetAudioTypeFromExtension(engine::World& world, const std::string& path);

// The routines; start them on a component (StartCoroutine). `onLoaded` may be empty.
engine::Routine LoadTextureFromPath(engine::World& world, std::string path, TextureLoaded onLoaded);
engine::Routine LoadAudioFromPath(engine::World& world, std::string path, AudioLoaded onLoaded);

// Scales RGBA pixels down (box filter) so neither side exceeds `maxSide`; unchanged otherwise.
void FitPictureSide(int& width, int& height, std::vector<std::uint8_t>& rgba, int maxSide);

}  // namespace game
