/*
 * Turns the server's arguments into a filled ServerOptions, or into a message that tells the
 * caller to stop. A table pairs each option that takes a value with a function that parses the
 * text, checks it and stores it in one local ServerOptions. The loop walks the arguments two at a
 * time through that table and returns at the first one it can't accept. The options reach the
 * result only after the last argument has passed, so help and errors both leave them empty, and
 * the error flag tells the two apart.
 */
#include "apps/nextbots-server/ServerOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace nbserver {

namespace {

constexpr const char* kUsage =
    "Usage: nextbots-server [options]\n"
    "The room server of nextbots: players on the same map meet in rooms kept here.\n"
    "\n"
    "  --bind ADDRESS          address to listen on (default 127.0.0.1)\n"
    "  --port PORT             UDP port (default 17777; 0 picks a free one)\n"
    "  --max-clients N         connections at once (default 1024)\n"
    "  --max-rooms N           rooms at once (default 512)\n"
    "  --max-users N           users in one room (default 16)\n"
    "  --max-objects N         spawned objects per user (default 32)\n"
    "  --max-fields N          synchronised fields kept per room (default 4096)\n"
    "  --max-field-bytes N     bytes of synchronised fields kept per room (default 262144)\n"
    "  --rate N                ordered messages a second per connection (default 200)\n"
    "  --pose-rate N           poses a second per connection (default 1000)\n"
    "  --voice-rate N          voice frames a second per connection (default 60)\n"
    "  --list-rate N           room lists a second per connection (default 2)\n"
    "  --max-malformed N       malformed messages before a connection is closed (default 20)\n"
    "  --join-failures N       failed joins from one address before it is blocked (default 5)\n"
    "  --join-window SECONDS   how long failed joins count (default 60)\n"
    "  --timeout SECONDS       silence before a client counts as gone (default 8)\n"
    "  --help                  this text\n";

// T picks the std::from_chars overload, so the type's own limits count too: 70000 for a 16-bit
// port fails as out of range before max is compared. On failure the target keeps its old value.
template <class T>
bool Number(const std::string& text, T& out, T min, T max) {
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Parsing stops at the first character that doesn't fit, so the end must be the end of the
    // text: "20x" stops at the x and is refused.
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

ParsedOptions ParseServerOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    ServerOptions o;
    // The returned function outlives this call but refers to the field itself, a member of the
    // local options, which lives as long as the table does.
    auto integer = [](int& field, int min, int max) {
        return [&field, min, max](const std::string& v) { return Number(v, field, min, max); };
    };
    auto real = [](double& field, double min, double max) {
        return [&field, min, max](const std::string& v) { return Number(v, field, min, max); };
    };
    const std::map<std::string, std::function<bool(const std::string&)>> valued = {
        {"--bind", [&](const std::string& v) { return !v.empty() && (o.bindAddress = v, true); }},
        {"--port", [&](const std::string& v) { return Number<std::uint16_t>(v, o.port, 0, 65535); }},
        {"--max-clients", integer(o.maxClients, 1, 4095)},
        {"--max-rooms", integer(o.maxRooms, 1, static_cast<int>(engine::net::kMaxListedRooms))},
        {"--max-users", integer(o.maxUsersPerRoom, 1, static_cast<int>(engine::net::kMaxUsersListed))},
        {"--max-objects", integer(o.maxObjectsPerUser, 0, 4096)},
        {"--max-fields", integer(o.maxFieldsPerRoom, 0, 1 << 20)},
        {"--max-field-bytes", integer(o.maxFieldBytesPerRoom, 0, 1 << 30)},
        {"--rate", real(o.reliableRate, 1, 1e6)},
        {"--list-rate", real(o.listRate, 0.01, 1e6)},
        {"--pose-rate", real(o.poseRate, 1, 1e6)},
        {"--voice-rate", real(o.voiceRate, 1, 1e6)},
        {"--max-malformed", integer(o.maxMalformed, 1, 1 << 20)},
        {"--join-failures", integer(o.joinFailures, 1, 1 << 20)},
        {"--join-window", real(o.joinWindow, 0.001, 86400)},
        {"--timeout", real(o.peerTimeout, 0.5, 600)},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help is recognised only where an option name is expected. In "--port --help" the second
        // word is taken as the port's value and gives an error.
        if (a == "--help" || a == "-h") {
            result.message = kUsage;
            return result;
        }
        auto it = valued.find(a);
        if (it == valued.end()) {
            result.error = true;
            result.message = "Unknown option " + a + "\n" + kUsage;
            return result;
        }
        // The length test comes first, so a trailing option never reads past the end of the list.
        if (i + 1 >= args.size() || !it->second(args[i + 1])) {
            result.error = true;
            result.message = "Option " + a + " needs a valid value" +
                             (i + 1 < args.size() ? ", not \"" + args[i + 1] + "\"" : std::string()) + "\n" +
                             kUsage;
            return result;
        }
        // Steps over the value just used. A repeated option simply stores again, so the last one
        // wins.
        ++i;
    }
    result.options = o;
    return result;
}

}  // namespace nbserver
