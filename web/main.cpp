// saa1057-web: the window served to browsers, for a bench without a screen.
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

#include "bench.hpp"
#include "ending_signals.hpp"
#include "frame_lines.hpp"
#include "gate.hpp"
#include "http_server.hpp"
#include "options.hpp"
#include "site.hpp"
#include "standard_output.hpp"
#include "system_port.hpp"
#include "virtual_chip.hpp"

namespace {

using web::kSaidBy;

// The names a browser may reach the server by: the address it listens on, and on every address
// or a LAN one also the machine's name (and its name on the local network, NAME.local).
std::vector<std::string> ownNames(const web::Listen& listen, bool& anyAddress) {
    const std::string& address = listen.address;
    anyAddress = address == "0.0.0.0" || address == "::";
    if (address == "127.0.0.1" || address == "::1") {
        return {"127.0.0.1", "localhost", "[::1]"};
    }
    std::vector<std::string> names{address.find(':') != std::string::npos ? "[" + address + "]" : address};
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') {
        names.emplace_back(host);
        names.emplace_back(std::string(host) + ".local");
    }
    names.emplace_back("localhost");
    return names;
}

// The address to print: the one listened on, or the machine's name on every address.
std::string shownHost(const std::vector<std::string>& names, bool anyAddress) {
    if (anyAddress) {
        return names.front() == "localhost" ? "127.0.0.1" : names[names.size() > 1 ? 1 : 0];
    }
    return names.front();
}

int serve(const web::WebOptions& options, saa1057::PortAccess& port, saa1057::VirtualChip* chip,
          const sigset_t& endings) {
    web::Bench bench(port, "Port: " + port.describe(), chip);
    bool anyAddress = false;
    const std::vector<std::string> names = ownNames(options.listen, anyAddress);
    web::Gate gate(web::makeToken(), names, anyAddress, options.listen.port, options.tls ? "https" : "http");
    web::Site site(gate, bench, chip != nullptr);
    web::HttpServer http(site, bench, options.tls);
    gate.setPort(http.bind(options.listen));
    try {
        bench.load();
    } catch (const saa1057::PortError& error) {
        std::cerr << kSaidBy << error.what() << '\n';
        return 1;
    }
    std::cerr << kSaidBy << "open " << gate.address(shownHost(names, anyAddress)) << '\n';
    std::thread ending([&] {
        int signal = 0;
        sigwait(&endings, &signal);
        http.stop();
    });
    http.run();
    bench.stop();  // after the frame on the wire, with the lines idle
    pthread_kill(ending.native_handle(), SIGTERM);
    ending.join();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const web::WebOptions options = web::parseWebArguments(std::vector<std::string>(argv, argv + argc));
    if (options.exitNow) {
        (options.exitStatus == 0 ? std::cout : std::cerr) << options.message;
        if (const auto lost = saa1057::standardOutputLost()) {
            std::cerr << kSaidBy << *lost << '\n';
            return 1;
        }
        return options.exitStatus;
    }
    std::signal(SIGPIPE, SIG_IGN);  // a page that went away is a failed write, not the end
    // The ending signals wait for one thread of ours, so that they end the server between
    // requests, never inside a frame.
    sigset_t endings;
    sigemptyset(&endings);
    for (const saa1057::EndingSignal& ending : saa1057::kEndingSignals) {
        sigaddset(&endings, ending.number);
    }
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);
    try {
        if (options.simulate) {
            saa1057::VirtualChip chip;
            saa1057::FrameLines lines(chip);
            const int status = serve(options, chip, &chip, endings);
            lines.finish(std::cerr, kSaidBy);
            return status;
        }
        const auto port = saa1057::portFor(options.port);
        return serve(options, *port, nullptr, endings);
    } catch (const saa1057::PortError& error) {
        std::cerr << kSaidBy << error.what() << '\n';
    } catch (const std::runtime_error& error) {
        std::cerr << kSaidBy << error.what() << '\n';
    }
    return 1;
}
