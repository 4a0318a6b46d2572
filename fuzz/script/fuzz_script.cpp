// The --script language on arbitrary bytes: a bad script is refused with a line number, never
// read past its end; every command parsed keeps its numbers finite and in range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    engine::ScriptParseResult r = engine::ParseScript(source);
    if (!r.ok()) {
        if (r.error.rfind("line ", 0) != 0 || !r.commands.empty()) std::abort();
        return 0;
    }
    for (const engine::ScriptCommand& c : r.commands) {
        if (c.count < 0 || c.finger < 0 || !std::isfinite(c.seconds) || c.seconds < 0) std::abort();
        for (float v : {c.x0, c.y0, c.x1, c.y1})
            if (!(v >= 0.0f && v <= 1.0f)) std::abort();
    }
    return 0;
}
