/*
 * Builds textures from files, encoded bytes, raw pixels or a single colour, and keeps a GL copy
 * made on demand. The loaders decode through PictureDecode and, like SolidColor, end in
 * FromPixels, which sets size and pixels together. `stale` links the two copies: SetPixels or a
 * new GL name sets it, and GlName clears it after uploading. `glOwner` watches the context that
 * made the name, so the name is neither reused nor deleted once that context is gone.
 */
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "engine/render/PictureDecode.h"

namespace engine {
namespace {

void Report(Log* log, const std::string& message) {
    if (log) log->Error(message);
}

// Needs at least one frame, which a successful decode provides, and moves its pixels out, leaving
// that frame in `picture` empty.
std::shared_ptr<Texture> FirstFrame(DecodedPicture& picture) {
    return Texture::FromPixels(picture.width, picture.height, std::move(picture.frames.front()));
}

Texture::Frames AllFrames(DecodedPicture& picture) {
    Texture::Frames out;
    for (std::size_t i = 0; i < picture.frames.size(); ++i) {
        out.frames.push_back(
            Texture::FromPixels(picture.width, picture.height, std::move(picture.frames[i])));
        // A still picture has one frame and no delays, so it gets a delay of 0.
        out.delaysMs.push_back(i < picture.frameDelaysMs.size() ? picture.frameDelaysMs[i] : 0);
    }
    return out;
}

}  // namespace

Texture::~Texture() {
    ReleaseGpu();
}

void Texture::ReleaseGpu() {
    // Only while the context that owns the name still exists; a dead context took it along.
    if (glName != 0 && !glOwner.expired()) glDeleteTextures(1, &glName);
    glName = 0;
    stale = true;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, Log* log) {
    DecodedPicture picture;
    std::string error;
    // Uses the default limits and asks for the first frame only, so a long animation is not
    // decoded in full for one texture.
    if (!LoadPictureFile(path, picture, error, {}, true)) {
        Report(log, "Texture: " + error);
        return nullptr;
    }
    auto t = FirstFrame(picture);
    if (t) t->sourcePath = path;
    return t;
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const std::vector<std::uint8_t>& bytes, Log* log) {
    DecodedPicture picture;
    std::string error;
    if (!DecodePicture(bytes, picture, error, {}, true)) {
        Report(log, "Texture: cannot decode the picture in memory: " + error);
        return nullptr;
    }
    return FirstFrame(picture);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> px) {
    // Widening the width first makes the whole product a size_t, so large sides do not overflow
    // int. A 100x50 picture needs exactly 20000 bytes.
    if (width <= 0 || height <= 0 || px.size() != static_cast<std::size_t>(width) * height * 4)
        return nullptr;
    auto t = std::make_shared<Texture>();
    t->w = width;
    t->h = height;
    t->rgba = std::move(px);
    return t;
}

std::shared_ptr<Texture> Texture::SolidColor(int width, int height, Color c) {
    if (width <= 0 || height <= 0) return nullptr;
    // Clamping keeps the result within a byte, and adding 0.5 rounds to nearest: 0.5 becomes 127.5
    // + 0.5 = 128.
    auto to8 = [](float v) { return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = to8(c.r);
        px[i + 1] = to8(c.g);
        px[i + 2] = to8(c.b);
        px[i + 3] = to8(c.a);
    }
    return FromPixels(width, height, std::move(px));
}

Texture::Frames Texture::LoadFramesGif(const std::string& path, Log* log) {
    DecodedPicture picture;
    std::string error;
    // The default arguments ask for every frame; a still picture is accepted too and comes back as
    // a single frame.
    if (!LoadPictureFile(path, picture, error)) {
        Report(log, "Texture: " + error);
        return {};
    }
    Frames f = AllFrames(picture);
    for (auto& t : f.frames) t->sourcePath = path;
    return f;
}

Texture::Frames Texture::LoadFramesGifFromMemory(const std::vector<std::uint8_t>& bytes, Log* log) {
    DecodedPicture picture;
    std::string error;
    if (!DecodePicture(bytes, picture, error)) {
        Report(log, "Texture: cannot decode the animation: " + error);
        return {};
    }
    return AllFrames(picture);
}

Color Texture::GetPixel(int x, int y) const {
    // A default-constructed texture has no pixels to index.
    if (w <= 0 || h <= 0) return Color::clear();
    x = Mathf::Clamp(x, 0, w - 1);
    y = Mathf::Clamp(y, 0, h - 1);
    // Rows are stored one after another: in a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) *
    // 4 = 36.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixels(std::vector<std::uint8_t> px) {
    // A wrong size is ignored without a message. The width and height stay as they are, and the
    // upload reads that many pixels from this buffer.
    if (px.size() != rgba.size()) return;
    rgba = std::move(px);
    stale = true;
}

bool Texture::HasTransparency() const {
    // Starts at the first alpha byte and steps a pixel at a time, so an opaque picture is scanned
    // to its end.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] < 255) return true;
    return false;
}

// Leaves the texture bound to GL_TEXTURE_2D on the active unit, even when nothing had to be
// uploaded.
unsigned Texture::GlName(const Display& display) {
    if (!display.IsReal() || w <= 0) return 0;
    auto owner = display.contextLifetime();
    // Two owners are the same when neither orders before the other. The expired test comes first
    // because a texture never uploaded has no owner to compare.
    const bool sameContext =
        !glOwner.expired() && !owner.owner_before(glOwner) && !glOwner.owner_before(owner);
    if (glName != 0 && !sameContext) glName = 0;  // its context is gone, and the name with it
    if (glName == 0) {
        glGenTextures(1, &glName);
        glOwner = owner;
        stale = true;
    }
    glBindTexture(GL_TEXTURE_2D, glName);
    if (stale) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // The upload fills only level 0, so the smaller levels that the minifying filter reads
        // must be rebuilt each time.
        glGenerateMipmap(GL_TEXTURE_2D);
        // Filtered within the nearest mip level, not blended between two: half the lookups
        // in software GL, and the maps' textures show no seam where the level changes.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        stale = false;
    }
    return glName;
}

}  // namespace engine
