// Runs an operator script (window/operator_script.hpp) through the web face in Debian's
// chromium and prints the transcript. This program is the server, over a scripted port; the
// browser is driven by session.mjs with real clicks and keys, reports what the page shows after
// each action, and this program prints it with the port writes the action made.
//   web_script_runner SCRIPT
// Exit status 0, 1 when the browser's run failed, 2 when the script cannot be read.
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "bench.hpp"
#include "http_server.hpp"
#include "json.hpp"
#include "operator_script.hpp"
#include "recording_port.hpp"
#include "site.hpp"

extern char** environ;

namespace {

using window::Action;

constexpr std::string_view kVerbs[] = {"click", "select", "arrow", "page",  "drag",  "key",  "tune",
                                       "type",  "enter",  "escape", "leave", "fails", "works"};
constexpr std::string_view kDirections[] = {"left", "right", "up", "down"};
constexpr std::string_view kKeys[] = {"ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
                                      "PageUp",    "PageDown",   "Home",    "End"};

std::string actionsJson(const std::vector<Action>& actions) {
    std::string out;
    for (const Action& a : actions) {
        out += std::string(out.empty() ? "" : ",") + "{\"verb\":" + web::json(kVerbs[static_cast<int>(a.verb)]) +
               ",\"control\":" + web::json(window::nameOf(a.control)) + ",\"number\":" + std::to_string(a.number) +
               ",\"direction\":" + web::json(kDirections[static_cast<int>(a.direction)]) +
               ",\"key\":" + web::json(kKeys[static_cast<int>(a.key)]) +
               ",\"ratio\":" + (a.unit == window::TuneUnit::Ratio ? "true" : "false") + ",\"text\":" + web::json(a.text) +
               "}";
    }
    return "[" + out + "]";
}

// What the browser saw after a step: "NAME\tTEXT" a control, "dialog\tMESSAGE", "refused\tLINE".
window::Step stepOf(const std::string& body, window::ScriptedPort& port) {
    window::Step step{port.takeWrites(), {}, {}, {}};
    std::istringstream lines(body);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        const std::string name = line.substr(0, tab);
        const std::string text = tab == std::string::npos ? "" : line.substr(tab + 1);
        if (name == "dialog") {
            step.dialogs.push_back(text);
        } else if (name == "refused") {
            step.refused = text;
        } else if (const auto control = window::controlNamed(name)) {
            step.shown[static_cast<std::size_t>(*control)] = text;
        }
    }
    return step;
}

int runBrowser(const std::string& url) {
    const std::string script = std::string(SAA1057_WEB_TESTS) + "/session.mjs";
    std::vector<char*> argv{const_cast<char*>("node"), const_cast<char*>(script.c_str()),
                            const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "node", nullptr, nullptr, argv.data(), environ) != 0) {
        std::cerr << "web_script_runner: cannot start node\n";
        return 1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: web_script_runner SCRIPT\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::vector<Action> actions;
    try {
        actions = window::readScript(text.str());
    } catch (const window::ScriptError& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 2;
    }
    if (!file) {
        std::cerr << "web_script_runner: cannot read " << argv[1] << "\n";
        return 2;
    }
    saa1057::RecordingPort inner;
    window::ScriptedPort port(inner);
    web::Bench bench(port, std::string(window::kScriptFooter), nullptr, inner);
    bench.load();
    web::Gate gate(web::makeToken(), {"127.0.0.1"}, false, 0, "http");
    web::Site site(gate, bench, false);
    window::Transcript transcript;
    std::size_t next = 0;  // the action the next step follows
    // The runner's own paths, outside the gate: the actions, the port's failing, each step.
    web::HttpServer http(site, bench, std::nullopt, [&](httplib::Server& server) {
        server.Get("/test/actions", [&](const httplib::Request&, httplib::Response& response) {
            response.set_content(actionsJson(actions), "application/json");
        });
        server.Post("/test/port", [&](const httplib::Request& request, httplib::Response&) {
            port.setFailing(request.body == "fails");
        });
        server.Post("/test/step", [&](const httplib::Request& request, httplib::Response&) {
            const window::Step step = stepOf(request.body, port);
            std::cout << (request.body.starts_with("start\n") ? transcript.start(step)
                                                                : transcript.after(actions.at(next++), step));
        });
    });
    gate.setPort(http.bind({"127.0.0.1", 0}));
    std::thread server([&] { http.run(); });
    const int status = runBrowser(gate.address("127.0.0.1"));
    http.stop();
    server.join();
    bench.stop();
    if (next != actions.size()) {
        std::cerr << "web_script_runner: the browser reported " << next << " of " << actions.size() << " steps\n";
        return 1;
    }
    return std::cout.flush() && status == 0 ? 0 : 1;
}
