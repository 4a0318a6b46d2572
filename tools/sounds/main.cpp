// gen_sounds OUTDIR: synthesises every shipped sound into OUTDIR (content/sounds).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/sounds/Clips.h"
#include "tools/sounds/OggWriter.h"

namespace {

// XORs each byte in before multiplying, with uint32_t arithmetic wrapping modulo 2^32. Reading
// bytes as unsigned char keeps values above 127 from sign-extending into the high bits.
uint32_t Fnv1a(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::vector<sounds::Clip> clips = sounds::MakeSteps();
    for (auto* make : {sounds::MakeEffects, sounds::MakeNextbotLoops})
        for (sounds::Clip& c : make()) clips.push_back(std::move(c));

    int failures = 0;
    for (const sounds::Clip& clip : clips) {
        const std::filesystem::path file = out / (clip.path + ".ogg");
        std::error_code ec;
        // Returns false when the directory already exists, which is no failure, so ec is tested
        // instead of the result.
        std::filesystem::create_directories(file.parent_path(), ec);
        // Fresh for each clip, since a non-empty string is what marks failure below; this also
        // catches a message from SetOggSerial, whose result is not read.
        std::string error;
        if (ec) {
            error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        } else if (sounds::WriteOgg(file.string(), clip.samples, error)) {
            // Serial from the name: stable across runs, different between files.
            sounds::SetOggSerial(file.string(), Fnv1a(clip.path), error);
        }
        // A failed clip is reported and counted, and the loop goes on to the next.
        if (!error.empty()) {
            std::fprintf(stderr, "gen_sounds: %s\n", error.c_str());
            ++failures;
        }
    }
    // With 10 clips and 2 failures this prints 8, and the exit code is 1.
    std::printf("gen_sounds: wrote %zu clips to %s\n", clips.size() - failures, out.string().c_str());
    return failures == 0 ? 0 : 1;
}
