// Runs a fuzz target without libFuzzer, for a bounded time in the test suite: every seed as
// it is, then mutations of the seeds (bit flips, cut tails, repeated and spliced runs, large
// numbers written over header bytes) from a fixed random sequence, until the run count or
// the time is used up. A crash fails the test; with --keep the input that crashed is written
// to FILE first, for replay.
//
//   fuzz_replay SEED_DIR [--runs N] [--seconds S] [--seed K] [--keep FILE]
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

// The input being run and where to keep it, for the crash handler.
const Bytes* current = nullptr;
const char* keepPath = nullptr;

extern "C" void KeepInputAndDie(int sig) {
    if (keepPath && current) {
        const int fd = ::open(keepPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            const ssize_t n = ::write(fd, current->data(), current->size());
            (void)n;
            ::close(fd);
        }
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

Bytes Mutate(const std::vector<Bytes>& seeds, std::mt19937& rng) {
    Bytes b = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 6) {
            case 0:  // flip bits
                if (!b.empty()) b[rng() % b.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                break;
            case 1:  // cut the tail
                if (!b.empty()) b.resize(rng() % b.size());
                break;
            case 2: {  // a large number over four bytes (sizes, counts, lengths in headers)
                if (b.size() < 4) break;
                const std::size_t at = rng() % (b.size() - 3);
                const std::uint32_t v = (rng() % 2) ? 0xFFFFFFFFu : (rng() % 3 ? 0x7FFFu : 0u);
                for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
                break;
            }
            case 3: {  // repeat a run
                if (b.empty() || b.size() > (1u << 20)) break;
                const std::size_t at = rng() % b.size();
                const std::size_t len = 1 + rng() % std::min<std::size_t>(64, b.size() - at);
                Bytes run(b.begin() + at, b.begin() + at + len);
                b.insert(b.begin() + rng() % b.size(), run.begin(), run.end());
                break;
            }
            case 4: {  // splice another seed's tail
                const Bytes& other = seeds[rng() % seeds.size()];
                if (other.empty() || b.empty()) break;
                b.resize(rng() % b.size());
                b.insert(b.end(), other.begin() + rng() % other.size(), other.end());
                break;
            }
            case 5:  // random byte
                if (!b.empty()) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
                break;
        }
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: fuzz_replay SEED_DIR [--runs N] [--seconds S] [--seed K] [--keep FILE]\n";
        return 2;
    }
    long long runs = 20000;
    double seconds = 10.0;
    unsigned seed = 1;
    std::string keep;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--runs")
            runs = std::atoll(argv[i + 1]);
        else if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (a == "--seed")
            seed = static_cast<unsigned>(std::atoll(argv[i + 1]));
        else if (a == "--keep")
            keep = argv[i + 1];
    }
    std::vector<Bytes> seeds;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(argv[1]))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    seeds.emplace_back();  // the empty input
    if (!keep.empty()) {
        keepPath = keep.c_str();
        for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, KeepInputAndDie);
    }
    const auto run = [&](const Bytes& b) {
        current = &b;
        LLVMFuzzerTestOneInput(b.data(), b.size());
        current = nullptr;
    };
    for (const Bytes& s : seeds) run(s);
    std::mt19937 rng(seed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long long done = 0;
    while (done < runs && std::chrono::steady_clock::now() < until) {
        run(Mutate(seeds, rng));
        ++done;
    }
    std::cout << "fuzz: " << seeds.size() << " seeds, " << done << " mutated inputs, no crash\n";
    return 0;
}
