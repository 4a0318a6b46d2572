#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Display.h"

namespace engine {
namespace {

void Report(Log* log, const std::string& message) {
    if (log) log->Error(message);
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::shared_ptr<Texture> Decode(const std::vector<std::uint8_t>& bytes, const std::string& what, Log* log) {
    if (bytes.empty() || bytes.size() > 0x7fffffffu) {
        Report(log, "Texture: " + what + " is empty or too large");
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Report(log, "Texture: cannot decode " + what + ": " +
                        (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return nullptr;
    }
    std::vector<std::uint8_t> px(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return Texture::FromPixels(w, h, std::move(px));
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
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        Report(log, "Texture: cannot open \"" + path + "\"");
        return nullptr;
    }
    auto t = Decode(bytes, "\"" + path + "\"", log);
    if (t) t->sourcePath = path;
    return t;
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const std::vector<std::uint8_t>& bytes, Log* log) {
    return Decode(bytes, "picture in memory", log);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> px) {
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
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        Report(log, "Texture: cannot open \"" + path + "\"");
        return {};
    }
    Frames f = LoadFramesGifFromMemory(bytes, log);
    for (auto& t : f.frames) t->sourcePath = path;
    return f;
}

Texture::Frames Texture::LoadFramesGifFromMemory(const std::vector<std::uint8_t>& bytes, Log* log) {
    Frames out;
    if (bytes.empty() || bytes.size() > 0x7fffffffu) {
        Report(log, "Texture: the animation is empty or too large");
        return out;
    }
    int* delays = nullptr;
    int w = 0, h = 0, count = 0, channels = 0;
    stbi_uc* data = stbi_load_gif_from_memory(bytes.data(), static_cast<int>(bytes.size()), &delays, &w, &h,
                                              &count, &channels, 4);
    if (!data) {
        Report(log, std::string("Texture: cannot decode the animation: ") +
                        (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return out;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(w) * h * 4;
    for (int i = 0; i < count; ++i) {
        const stbi_uc* start = data + frameBytes * static_cast<std::size_t>(i);
        out.frames.push_back(FromPixels(w, h, std::vector<std::uint8_t>(start, start + frameBytes)));
        out.delaysMs.push_back(delays ? delays[i] : 0);
    }
    stbi_image_free(data);
    stbi_image_free(delays);
    return out;
}

Color Texture::GetPixel(int x, int y) const {
    if (w <= 0 || h <= 0) return Color::clear();
    x = Mathf::Clamp(x, 0, w - 1);
    y = Mathf::Clamp(y, 0, h - 1);
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixels(std::vector<std::uint8_t> px) {
    if (px.size() != rgba.size()) return;
    rgba = std::move(px);
    stale = true;
}

bool Texture::HasTransparency() const {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] < 255) return true;
    return false;
}

unsigned Texture::GlName(const Display& display) {
    if (!display.IsReal() || w <= 0) return 0;
    auto owner = display.contextLifetime();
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
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        stale = false;
    }
    return glName;
}

}  // namespace engine
