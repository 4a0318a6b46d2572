#pragma once
// Turns a readable map description (JSON, engine axes: x right, y up, z forward, metres and
// degrees) into glTF nodes. See tools/mapgen/README.md for the format.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tools/mapgen/GltfWriter.h"

namespace mapgen {

struct BuildReport {
    std::vector<std::string> warnings;
    std::vector<std::pair<std::string, size_t>> markerCounts;  // group name, markers
};

// Fills `writer` from `description`; false with `error` set when the description is wrong
// (unknown types, missing fields, a marker inside a solid).
bool BuildMap(const nlohmann::json& description, GltfWriter& writer, BuildReport& report, std::string& error);

}  // namespace mapgen
