#pragma once
// What the server answers, path by path: the login page, the window's page, its script, styles
// and description (compiled in: no CDN, nothing fetched), and the notifications, each request
// through the gate first. The event stream is the HTTP server's, after eventsRefusal.

#include <optional>

#include "bench.hpp"
#include "gate.hpp"

namespace web {

class Site {
public:
    // simulate: the page shows the bus monitor.
    Site(const Gate& gate, Bench& bench, bool simulate) : gate_(gate), bench_(bench), simulate_(simulate) {}

    Response answer(const Request& request);
    // Why the event stream may not open for this request; nothing when it may.
    std::optional<Response> eventsRefusal(const Request& request) const;

private:
    Response page(const Request& request) const;
    Response login(int status, const std::string& why) const;

    const Gate& gate_;
    Bench& bench_;
    bool simulate_;
};

// The header a page names itself in: the number its event stream began with.
inline constexpr const char* kPageHeader = "x-saa1057-page";

// The window's description for the page: every control's place, texts, font, colours, range,
// items, accessible name and tab position, the dialogs' texts.
std::string descriptionJson(bool simulate);

// The compiled-in files of the page.
extern const char* const kPageHtml;
extern const char* const kPageScript;
extern const char* const kPageStyle;

}  // namespace web
