#pragma once
// The command line of nextbots-server: where it listens and the limits it keeps.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Protocol.h"

namespace nbserver {

struct ServerOptions {
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = engine::net::kDefaultPort;  // 0: any free port (the log names it)
    int maxClients = 1024;
    int maxRooms = 512;
    int maxUsersPerRoom = 16;
    int maxObjectsPerUser = 32;
    int maxFieldsPerRoom = 4096;
    int maxFieldBytesPerRoom = 256 * 1024;  // names and values of the kept fields together
    double reliableRate = 200;              // messages a second on the ordered channel, per connection
    double poseRate = 1000;                 // poses a second, per connection
    double voiceRate = 60;                  // voice frames a second, per connection
    double listRate = 2;                    // room lists a second, per connection (each can be long)
    double helloTimeout = 10;               // seconds a new connection has to greet the server
    int maxMalformed = 20;                  // malformed messages before the connection is closed
    int joinFailures = 5;                   // failed joins from one address ...
    double joinWindow = 60;                 // ... inside this many seconds block that address
    double peerTimeout = 8;                 // seconds without an answer before a client counts as gone
};

struct ParsedOptions {
    std::optional<ServerOptions> options;  // empty: stop (help shown or error)
    std::string message;                   // the help text or the error
    bool error = false;
};
ParsedOptions ParseServerOptions(const std::vector<std::string>& args);

}  // namespace nbserver
