#pragma once
// What saa1057-web's command line asks for: the same port options as the window and the sender,
// where to listen, and the certificate for TLS. Read before anything is opened, so that a bad
// option ends the program with nothing listening and no port touched.

#include <optional>
#include <string>
#include <vector>

#include "system_port.hpp"

namespace web {

inline constexpr const char* kProgramName = "saa1057-web";
inline const std::string kSaidBy = std::string(kProgramName) + ": ";

// Loopback unless told otherwise: other users of the machine reach it, the LAN does not.
inline constexpr const char* kDefaultAddress = "127.0.0.1";
inline constexpr int kDefaultPort = 8057;

struct Listen {
    std::string address;  // an IPv4 or IPv6 address, without brackets
    int port = kDefaultPort;  // 0: one the system picks
};

struct Tls {
    std::string certificate;
    std::string key;
};

struct WebOptions {
    bool exitNow = false;  // --help, --version or a bad option: print `message`, exit
    int exitStatus = 0;    // 0 for --help and --version, 2 for a bad option
    std::string message;
    bool simulate = false;
    saa1057::PortChoice port;  // --port, --gpio or --serial
    Listen listen{kDefaultAddress, kDefaultPort};
    std::optional<Tls> tls;
};

WebOptions parseWebArguments(const std::vector<std::string>& arguments);

// "ADDRESS:PORT", an IPv6 address in brackets; nothing when it is none.
std::optional<Listen> readListen(const std::string& text);

std::string webUsage();

}  // namespace web
