#include "site.hpp"

#include <array>
#include <charconv>
#include <cstdio>

#include "json.hpp"
#include "keys.hpp"
#include "spoken.hpp"
#include "sweeping.hpp"
#include "tune.hpp"
#include "words.hpp"

namespace web {
namespace {

// What a browser may do with what this server gives it: only this server's own script and
// styles, never inside another site's frame, no address passed on to others.
const std::vector<std::pair<std::string, std::string>> kGuard{
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self' data:; "
     "form-action 'self'; frame-ancestors 'none'; base-uri 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
    {"Cache-Control", "no-store"},
};

Response guarded(int status, std::string type, std::string body) {
    return Response{status, std::move(type), std::move(body), kGuard};
}

std::string replaced(std::string text, std::string_view mark, std::string_view with) {
    const std::size_t at = text.find(mark);
    return at == std::string::npos ? text : text.replace(at, mark.size(), with);
}

std::string htmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string colour(window::Rgb rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

std::string fontJson(const std::optional<window::Font>& font) {
    if (!font) {
        return "null";
    }
    char points[32];
    const auto end = std::to_chars(points, points + sizeof points, font->points).ptr;
    return "{\"family\":" + json(font->family) + ",\"points\":" + std::string(points, end) +
           ",\"bold\":" + (font->bold ? "true" : "false") + ",\"fixed\":" + (font->fixedPitch ? "true" : "false") + "}";
}

std::string listJson(const auto& texts) {
    std::string out;
    for (const auto& text : texts) {
        out += (out.empty() ? "" : ",") + json(text);
    }
    return "[" + out + "]";
}

// Each kind by its name in enum Kind, for the page's builders.
constexpr std::array<std::string_view, 8> kKinds{"Window",           "Frame",           "Label",      "TextBox",
                                                 "HorizontalScrollBar", "VerticalScrollBar", "PushButton", "ListBox"};
static_assert(static_cast<std::size_t>(window::Kind::ListBox) + 1 == kKinds.size());

std::string controlJson(const window::ControlDescription& d, const std::vector<window::Spoken>& spoken) {
    const window::Traits& t = d.traits;
    const window::Place& p = d.place;
    std::string out = "{\"name\":" + json(d.name) + ",\"kind\":" + json(kKinds[static_cast<int>(d.kind)]) +
                      ",\"container\":" + json(window::nameOf(d.container)) + ",\"place\":[" +
                      std::to_string(p.left) + "," + std::to_string(p.top) + "," + std::to_string(p.width) + "," +
                      std::to_string(p.height) + "],\"caption\":" + json(d.caption) + ",\"font\":" + fontJson(t.font);
    out += ",\"colours\":" + (t.colours ? "{\"text\":" + json(colour(t.colours->text)) + ",\"background\":" +
                                              json(colour(t.colours->background)) + "}"
                                        : std::string("null"));
    out += ",\"bar\":" + (t.bar ? "{\"lowest\":" + std::to_string(t.bar->range.lowest) + ",\"highest\":" +
                                      std::to_string(t.bar->range.highest) + ",\"page\":" +
                                      std::to_string(t.bar->pageStep) + "}"
                                : std::string("null"));
    out += ",\"items\":" + listJson(window::items(d.control));
    out += ",\"tunes\":" + (t.tunes ? json(window::kTuneUnitCaption[static_cast<int>(*t.tunes)]) : "null");
    out += std::string(",\"offersSweep\":") + (window::offersSweep(d.control) ? "true" : "false");
    out += std::string(",\"right\":") + (t.rightAligned ? "true" : "false") + ",\"wraps\":" + (t.wraps ? "true" : "false");
    for (const window::Spoken& s : spoken) {
        if (s.control == d.control) {
            out += ",\"spoken\":{\"name\":" + json(s.name) + ",\"description\":" + json(s.description) + "}";
        }
    }
    return out + "}";
}

// The letter a command is held with Ctrl for, as the page's shortcut reads it.
std::string letterJson(window::Command command) {
    return json(std::string(1, window::commandKey(command).letter));
}

}  // namespace

std::string descriptionJson(bool simulate) {
    const std::vector<window::Spoken> spoken = window::spokenTexts();
    std::string controls;
    for (const window::ControlDescription& description : window::kControls) {
        controls += (controls.empty() ? "" : ",") + controlJson(description, spoken);
    }
    std::vector<std::string_view> tabOrder;
    for (const window::Control control : window::kTabOrder) {
        tabOrder.push_back(window::nameOf(control));
    }
    const window::SweepTexts first = window::firstSweepTexts(".");
    return "{\"caption\":" + json(window::kCaption) + ",\"width\":" + std::to_string(window::kClientWidth) +
           ",\"height\":" + std::to_string(window::kClientHeight) + ",\"twipsPerPixel\":" +
           std::to_string(window::kTwipsPerPixel) + ",\"font\":" + fontJson(window::kWindowFont) +
           ",\"notSent\":{\"text\":" + json(colour(window::kNotSentColours.text)) + ",\"background\":" +
           json(colour(window::kNotSentColours.background)) + "},\"controls\":[" + controls +
           "],\"tabOrder\":" + listJson(tabOrder) + ",\"tune\":{\"title\":" + json(window::kTuneTitle) +
           ",\"command\":" + json(window::kTuneCommand) + ",\"key\":" + json(window::keyText(window::Command::Tune)) +
           ",\"letter\":" + letterJson(window::Command::Tune) +
           ",\"units\":" + listJson(window::kTuneUnitCaption) + "},\"sweep\":{\"title\":" +
           json(window::kSweepTitle) + ",\"command\":" + json(window::kSweepCommand) + ",\"key\":" +
           json(window::keyText(window::Command::Sweep)) + ",\"letter\":" + letterJson(window::Command::Sweep) +
           ",\"start\":" + json(window::kSweepStart) + ",\"stop\":" +
           json(window::kSweepStop) + ",\"boxes\":" + listJson(window::kSweepBoxCaption) + ",\"first\":" +
           listJson(first) + "},\"simulate\":" + (simulate ? "true" : "false") + "}";
}

Response Site::login(int status, const std::string& why) const {
    return guarded(status, "text/html; charset=utf-8",
                   "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
                   "content=\"width=device-width\"><title>" + std::string(window::kCaption) +
                       ": token</title></head><body><h1>" + std::string(window::kCaption) + "</h1><p>" +
                       htmlEscaped(why) +
                       "</p><form method=\"get\" action=\"/\"><label>Token <input name=\"token\" "
                       "autocomplete=\"off\" size=\"64\"></label> <button>Open</button></form></body></html>");
}

Response Site::page(const Request& request) const {
    if (request.queryToken) {
        if (!gate_.isToken(*request.queryToken)) {
            return login(403, "That token is not this server's. Paste the token from the address saa1057-web "
                              "printed when it started.");
        }
        Response to = guarded(303, "text/plain; charset=utf-8", "");
        to.headers.emplace_back("Location", "/");  // the token out of the address bar and the history
        to.headers.emplace_back("Set-Cookie", gate_.cookie());
        return to;
    }
    if (!gate_.holdsToken(request, false)) {
        return login(200, "This bench needs its token: open the address saa1057-web printed when it started, "
                          "or paste the token here.");
    }
    // The page's script sends the token in a header with each notification; the cookie is not
    // readable by it.
    return guarded(200, "text/html; charset=utf-8", replaced(kPageHtml, "@TOKEN@", gate_.token()));
}

std::optional<Response> Site::eventsRefusal(const Request& request) const {
    return gate_.refuse(request, true);
}

Response Site::answer(const Request& request) {
    const bool login = request.method == "GET" && request.path == "/";
    if (auto refused = gate_.refuse(request, !login)) {
        return *refused;
    }
    if (login) {
        return page(request);
    }
    if (request.method == "GET" && request.path == "/page.js") {
        return guarded(200, "text/javascript; charset=utf-8", kPageScript);
    }
    if (request.method == "GET" && request.path == "/page.css") {
        return guarded(200, "text/css; charset=utf-8", kPageStyle);
    }
    if (request.method == "GET" && request.path == "/description") {
        return guarded(200, "application/json", descriptionJson(simulate_));
    }
    if (request.method == "POST" && request.path == "/notify") {
        std::int32_t page = 0;
        const auto named = request.header(kPageHeader);
        if (!named || !saa1057::readWholeNumber(*named, page)) {
            return refusal(400, "Refused: no page number in the " + std::string(kPageHeader) +
                                    " header; reload the page. Nothing was sent.");
        }
        return bench_.notify(page, request.body);
    }
    return refusal(404, "No such page here: " + request.path.substr(0, 80));
}

}  // namespace web
