// mapgen: builds the shipped maps from their descriptions.
//   mapgen --out <dir> <description.json>...
// Each description becomes <dir>/<name>.gltf and <dir>/<name>.bin.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/mapgen/GltfWriter.h"
#include "tools/mapgen/MapBuilder.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: mapgen --out <dir> <description.json>...\n");
    return 2;
}

}  // namespace

// Exit codes are 0 when every description was built, 1 when at least one failed and 2 for a wrong
// command line.
int main(int argc, char** argv) {
    std::string out;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A trailing --out with no value falls through to the dash test and ends in the usage
        // text. When it is given twice, the last one wins.
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (!a.empty() && a[0] == '-')
            return Usage();
        else
            inputs.push_back(a);
    }
    if (out.empty() || inputs.empty()) return Usage();

    int failures = 0;
    for (const std::string& in : inputs) {
        std::ifstream f(in);
        // No callback, no exceptions, comments allowed. Bad syntax, or the empty input from a file
        // that did not open, comes back as a discarded value.
        nlohmann::json desc = nlohmann::json::parse(f, nullptr, false, true);
        if (!f || desc.is_discarded()) {
            std::fprintf(stderr, "mapgen: %s: not readable JSON\n", in.c_str());
            // A failed description is only counted, so the ones after it are still built.
            ++failures;
            continue;
        }
        mapgen::GltfWriter writer;
        mapgen::BuildReport report;
        std::string error;
        if (!mapgen::BuildMap(desc, writer, report, error)) {
            std::fprintf(stderr, "mapgen: %s: %s\n", in.c_str(), error.c_str());
            ++failures;
            continue;
        }
        // The output is named after this field, not the input file, so two descriptions with the
        // same name write to the same path.
        std::string name = desc["name"].get<std::string>();
        size_t bytes = 0;
        if (!writer.Write(out, name, error, bytes)) {
            std::fprintf(stderr, "mapgen: %s: %s\n", in.c_str(), error.c_str());
            ++failures;
            continue;
        }
        // Warnings are printed only for maps that were written, and leave the exit code alone.
        for (const std::string& w : report.warnings)
            std::fprintf(stderr, "mapgen: %s: warning: %s\n", in.c_str(), w.c_str());
        std::string counts;
        for (auto& [group, n] : report.markerCounts) counts += " " + group + "=" + std::to_string(n);
        std::printf("mapgen: %s -> %s/%s.gltf (%zu bytes)%s\n", in.c_str(), out.c_str(), name.c_str(), bytes,
                    counts.c_str());
    }
    return failures ? 1 : 0;
}
