// gen_pictures OUTDIR [SET...]: draws the shipped pictures into OUTDIR (content/pictures).
// SET is any of nextbots, ui, maps, textures, surfaces (default: all but surfaces, which go to
// content/maps); the sets are drawn in parallel.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/pictures/Pictures.h"

int main(int argc, char** argv) {
    struct Set {
        const char* name;
        void (*make)(const pictures::Emit&);
    };
    const Set sets[] = {{"nextbots", pictures::MakeNextbots},
                        {"ui", pictures::MakeUi},
                        {"maps", pictures::MakeMaps},
                        {"textures", pictures::MakeTextures},
                        {"surfaces", pictures::MakeSurfaces}};
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [nextbots|ui|maps|textures|surfaces ...]\n", argv[0]);
        return 2;
    }
    // Names are checked before drawing starts, so a misspelt set ends the run with 2 and writes no
    // picture.
    std::vector<const Set*> chosen;
    for (int a = 2; a < argc; ++a) {
        const Set* found = nullptr;
        for (const Set& s : sets)
            if (std::strcmp(s.name, argv[a]) == 0) found = &s;
        if (!found) {
            std::fprintf(stderr, "gen_pictures: unknown set '%s'\n", argv[a]);
            return 2;
        }
        chosen.push_back(found);
    }
    // Surfaces and textures use the same file names, so drawing both into one folder by default
    // would overwrite pictures.
    if (chosen.empty())
        for (const Set& s : sets)
            if (std::strcmp(s.name, "surfaces") != 0) chosen.push_back(&s);

    const std::filesystem::path out = argv[1];
    std::mutex mutex;
    int written = 0, failures = 0;
    // Runs on several threads at once. Saving happens outside the lock so that files are written
    // in parallel; the lock covers only the counters and the message.
    const pictures::Emit emit = [&](const std::string& path, const pictures::Canvas& canvas) {
        const std::filesystem::path file = out / (path + ".png");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        // The error code is tested, not the return value, because create_directories also returns
        // false when the folder already exists.
        const bool ok = !ec && canvas.SavePng(file.string());
        std::lock_guard<std::mutex> lock(mutex);
        if (!ok) {
            std::fprintf(stderr, "gen_pictures: cannot write %s\n", file.string().c_str());
            ++failures;
        } else {
            ++written;
        }
    };
    std::vector<std::thread> workers;
    // The set pointer is copied since the loop variable changes, while emit can be held by
    // reference because the joins below come before it is destroyed. They also make the counters
    // readable without the lock.
    for (const Set* s : chosen) workers.emplace_back([s, &emit] { s->make(emit); });
    for (std::thread& w : workers) w.join();
    std::printf("gen_pictures: wrote %d pictures to %s\n", written, out.string().c_str());
    return failures == 0 ? 0 : 1;
}
