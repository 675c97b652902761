// Any request to the web face: header lines ("name: value") up to a blank line, then the body,
// sent as a page's notification through the gate and the bench to the virtual chip. Each answer
// is a refusal with nothing sent, or a JSON answer; every frame the chip sees is whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench.hpp"
#include "recording_port.hpp"
#include "site.hpp"
#include "virtual_chip.hpp"

namespace {

constexpr const char* kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

web::Request requestOf(std::string_view input, int page) {
    web::Request request{"POST", "/notify", std::nullopt,
                         {{"host", "127.0.0.1:8057"}, {"x-saa1057-token", kToken}, {"x-saa1057-page", std::to_string(page)}},
                         {}};
    const std::size_t blank = input.find("\n\n");
    std::string_view headers = input.substr(0, blank);
    request.body = blank == std::string_view::npos ? std::string(input) : std::string(input.substr(blank + 2));
    while (blank != std::string_view::npos && !headers.empty()) {
        const std::string_view line = headers.substr(0, headers.find('\n'));
        headers.remove_prefix(std::min(line.size() + 1, headers.size()));
        const std::size_t colon = line.find(": ");
        if (colon != std::string_view::npos) {
            request.headers[std::string(line.substr(0, colon))] = std::string(line.substr(colon + 2));
        }
    }
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    saa1057::VirtualChip chip;
    saa1057::RecordingPort spinner;  // no real waits between writes
    web::Bench bench(chip, "Port: fuzz", &chip, spinner);
    bench.load();
    const int page = *bench.openPage();
    const int framesBefore = chip.framesReceived();
    web::Gate gate(kToken, {"127.0.0.1"}, false, 8057, "http");
    web::Site site(gate, bench, true);
    const web::Response answer =
        site.answer(requestOf(std::string_view(reinterpret_cast<const char*>(data), size), page));
    bench.stop();
    if (answer.status != 200 && chip.framesReceived() != framesBefore) {
        std::abort();  // refused, yet something was sent
    }
    if (answer.status == 200 && !answer.body.starts_with("{\"seq\":")) {
        std::abort();
    }
    if (chip.lastFault()) {
        std::abort();  // a frame the chip could not take
    }
    return 0;
}
