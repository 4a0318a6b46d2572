#pragma once
// A picture in memory: RGBA8 pixels, rows top first. Uploaded to the GPU on first use by a
// real Display and released with the Texture (never touched headless).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Log;
class Display;

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return w; }
    int height() const { return h; }
    const std::vector<std::uint8_t>& pixels() const { return rgba; }
    // Where it was loaded from; empty for pictures made in memory.
    const std::string& path() const { return sourcePath; }
    std::string name;

    // nullptr (with an Error line in `log` when given) when the file is missing or not a picture.
    static std::shared_ptr<Texture> Load(const std::string& path, Log* log = nullptr);
    static std::shared_ptr<Texture> LoadFromMemory(const std::vector<std::uint8_t>& bytes,
                                                   Log* log = nullptr);
    // `rgba` must hold width*height*4 bytes; nullptr otherwise.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    static std::shared_ptr<Texture> SolidColor(int width, int height, Color color);

    struct Frames {
        std::vector<std::shared_ptr<Texture>> frames;
        std::vector<int> delaysMs;  // one per frame
    };
    // Every frame of an animated GIF; empty frames (with an Error line) on failure.
    static Frames LoadFramesGif(const std::string& path, Log* log = nullptr);
    static Frames LoadFramesGifFromMemory(const std::vector<std::uint8_t>& bytes, Log* log = nullptr);

    Color GetPixel(int x, int y) const;              // (0, 0) is the top-left pixel; clamped
    void SetPixels(std::vector<std::uint8_t> rgba);  // same size; marks the GPU copy stale
    bool HasTransparency() const;

    // The GL texture name in `display`'s context, uploaded on first call (and after
    // SetPixels). Call only while a real Display's context is current; 0 otherwise.
    unsigned GlName(const Display& display);

private:
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string sourcePath;
    unsigned glName = 0;
    bool stale = true;
    std::weak_ptr<void> glOwner;
    void ReleaseGpu();
};

}  // namespace engine
