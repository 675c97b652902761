// The web face's request handling without a network: each refusal, and that nothing is sent for
// it; one operator at a time; what a page may notify.
#include <gtest/gtest.h>

#include <thread>
#include <tuple>

#include "bench.hpp"
#include "notification.hpp"
#include "options.hpp"
#include "recording_port.hpp"
#include "sent_words.hpp"
#include "site.hpp"

namespace web {
namespace {

using saa1057::testing::sentWords;

constexpr const char* kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
constexpr const char* kHost = "127.0.0.1:8057";

struct Case {
    const char* what;
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;
    std::string body;
    int status;
    std::string starts;  // the answer's first words
};

class WebTest : public ::testing::Test {
protected:
    WebTest() : bench_(port_, "Port: test", nullptr, port_) {
        bench_.load();
        port_.clear();
        page_ = *bench_.openPage();
    }

    Request request(std::string method, std::string path, std::map<std::string, std::string> headers,
                    std::string body = {}) {
        headers.emplace("host", kHost);
        return Request{std::move(method), std::move(path), std::nullopt, std::move(headers), std::move(body)};
    }
    Request notification(const std::string& body, int page) {
        return request("POST", "/notify",
                       {{"x-saa1057-token", kToken}, {"x-saa1057-page", std::to_string(page)}}, body);
    }
    std::vector<std::string> sent() {
        const std::vector<std::string> words = sentWords(port_.events());
        port_.clear();
        return words;
    }

    saa1057::RecordingPort port_;
    Bench bench_;
    Gate gate_{kToken, {"127.0.0.1", "localhost", "[::1]"}, false, 8057, "http"};
    Site site_{gate_, bench_, false};
    int page_ = 0;
};

TEST_F(WebTest, EachRefusalSaysWhyAndSendsNothing) {
    const std::string good = std::string("x-saa1057-page");
    const std::string page = std::to_string(page_);
    const std::string cookie = std::string("saa1057_token=") + kToken;
    const std::vector<Case> cases{
        {"no token", "POST", "/notify", {{"x-saa1057-page", page}}, "click cmdREFH", 403,
         "Refused: no valid token in the request's x-saa1057-token header"},
        {"a wrong token", "POST", "/notify", {{"x-saa1057-token", std::string(kToken).replace(0, 1, "f")}, {good, page}},
         "click cmdREFH", 403, "Refused: no valid token"},
        {"a token too short", "POST", "/notify", {{"x-saa1057-token", "0123"}, {good, page}}, "click cmdREFH", 403,
         "Refused: no valid token"},
        {"the cookie alone, for a change", "POST", "/notify", {{"cookie", cookie}, {good, page}}, "click cmdREFH", 403,
         "Refused: no valid token in the request's x-saa1057-token header"},
        {"a foreign Origin", "POST", "/notify",
         {{"x-saa1057-token", kToken}, {good, page}, {"origin", "http://example.com"}}, "click cmdREFH", 403,
         "Refused: a request from another site (Origin http://example.com)"},
        {"an Origin of another port", "POST", "/notify",
         {{"x-saa1057-token", kToken}, {good, page}, {"origin", "http://127.0.0.1:9999"}}, "click cmdREFH", 403,
         "Refused: a request from another site"},
        {"a rebound name", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}, {"host", "evil.example:8057"}},
         "click cmdREFH", 421, "Refused: the request's Host (evil.example:8057) is not this server's name"},
        {"a Host of another port", "GET", "/", {{"host", "127.0.0.1:80"}}, "", 421, "Refused: the request's Host"},
        {"no page number", "POST", "/notify", {{"x-saa1057-token", kToken}}, "click cmdREFH", 400,
         "Refused: no page number"},
        {"a page that is not open", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, "99"}}, "click cmdREFH", 409,
         "Refused: this page's event stream is not open"},
        {"no such action", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}}, "press cmdREFH", 400,
         "Refused: no action \"press\""},
        {"a control that takes no click", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}},
         "click txtFM", 400, "Refused: \"txtFM\" is no control that takes click"},
        {"a drag past the end", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}}, "drag hscDiv 99999",
         400, "Refused: the number"},
        {"the port's own verbs", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}}, "port fails", 400,
         "Refused: no action a page may send"},
        {"a control character", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}},
         std::string("click cmdREFH\0", 14), 400, "Refused: a control character"},
        {"a comment mark", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}}, "click cmdSend #x", 400,
         "Refused: a '#' in the action"},
        {"enter without its text", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}}, "enter txtFM", 400,
         "Refused: \"enter\" takes 1 more lines, not 0"},
        {"a key the bench is not told", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}},
         "pressed Tab txtFM\n98.2", 400, "Refused: no \"Tab\" in pressed; write it as: pressed Enter|Escape CONTROL"},
        {"a wheel over a box", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}}, "wheel txtFM -120 3",
         400, "Refused: \"txtFM\" is no control that takes wheel"},
        {"a wheel turned too far", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}},
         "wheel hscDiv -12001 3", 400, "Refused: the wheel's delta must be a whole number from -12000 to 12000"},
        {"a focus gone nowhere known", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}},
         "left txtFM window", 400, "Refused: no \"window\" in left"},
        {"too long", "POST", "/notify", {{"x-saa1057-token", kToken}, {good, page}}, std::string(2000, 'a'), 400,
         "Refused: a notification of more than 1024 bytes"},
        {"the script without a token", "GET", "/page.js", {}, "", 403, "Refused: no valid token; open the address"},
        {"the description with a wrong cookie", "GET", "/description", {{"cookie", "saa1057_token=00"}}, "", 403,
         "Refused: no valid token"},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> headers = c.headers;
        headers.emplace("host", kHost);
        const Response answer = site_.answer(Request{c.method, c.path, std::nullopt, headers, c.body});
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_TRUE(answer.body.starts_with(c.starts)) << c.what << ": " << answer.body;
        if (c.method == "POST" && c.status != 421 && c.status != 403 && c.status != 404) {
            EXPECT_TRUE(answer.body.ends_with("Nothing was sent.\n") || answer.body.ends_with("nothing was sent.\n"))
                << c.what << ": " << answer.body;
        }
        EXPECT_EQ(sent(), std::vector<std::string>{}) << c.what;
    }
    EXPECT_EQ(bench_.state().find("\"holder\":0,") != std::string::npos, true) << "no refused page took control";
}

TEST_F(WebTest, TheLoginTakesTheTokenOnceAndTheCookieThen) {
    Request login = request("GET", "/", {});
    EXPECT_EQ(site_.answer(login).status, 200);
    EXPECT_NE(site_.answer(login).body.find("<form method=\"get\" action=\"/\">"), std::string::npos);
    EXPECT_EQ(site_.answer(login).body.find(kToken), std::string::npos);

    login.queryToken = "wrong";
    EXPECT_EQ(site_.answer(login).status, 403);

    login.queryToken = kToken;
    const Response moved = site_.answer(login);
    EXPECT_EQ(moved.status, 303);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Location", "/"},
        {"Set-Cookie", std::string("saa1057_token=") + kToken + "; Path=/; HttpOnly; SameSite=Strict"}};
    EXPECT_TRUE(std::search(moved.headers.begin(), moved.headers.end(), expected.begin(), expected.end()) !=
                moved.headers.end());

    const Response window = site_.answer(request("GET", "/", {{"cookie", std::string("a=b; saa1057_token=") + kToken}}));
    EXPECT_EQ(window.status, 200);
    EXPECT_NE(window.body.find(std::string("<meta name=\"saa1057-token\" content=\"") + kToken + "\">"),
              std::string::npos);
    EXPECT_EQ(site_.answer(request("GET", "/page.js", {{"cookie", std::string("saa1057_token=") + kToken}})).status,
              200);
}

TEST(WebDescription, SweepIsOfferedWhereTheWindowSaysAndTheCommandsKeepTheirLetters) {
    const std::string description = descriptionJson(false);
    for (const auto& [box, offers] : {std::pair{"txtFM", true}, {"txtDiv", false}, {"txtA", false}}) {
        const std::size_t at = description.find(std::string("{\"name\":\"") + box + "\"");
        ASSERT_NE(at, std::string::npos) << box;
        const std::size_t end = description.find('}', description.find("\"tunes\"", at));
        EXPECT_NE(description.substr(at, end - at).find(offers ? "\"offersSweep\":true" : "\"offersSweep\":false"),
                  std::string::npos)
            << box;
    }
    EXPECT_NE(description.find(R"js("key":"Ctrl+G","letter":"G")js"), std::string::npos);
    EXPECT_NE(description.find(R"js("key":"Ctrl+R","letter":"R")js"), std::string::npos);
}

TEST_F(WebTest, ANotificationReachesTheModelAndEveryPage) {
    const Response answer = site_.answer(notification("tune ratio\n9820", page_));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, R"js({"seq":3,"refused":""})js");
    EXPECT_EQ(sent(), (std::vector<std::string>{"0010011001011100"}));
    const auto state = bench_.stateAfter(2, std::chrono::milliseconds(0));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->first, 3U);
    EXPECT_NE(state->second.find(R"js("txtFM":"98.2","Label4":"MHz","hscDiv":"","Label7":"Div (N)","txtA":"0010011001011100","txtDiv":"9820")js"),
              std::string::npos);
    EXPECT_NE(state->second.find(R"js("values":{"scvDel":100,"hscDiv":9820,"lstCurrent":-1)js"), std::string::npos);

    const Response refused = site_.answer(notification("tune\n98.255", page_));
    EXPECT_EQ(refused.body,
              R"js({"seq":4,"refused":"\"98.255\": not on the 10 kHz grid of the 1 kHz reference; the nearest are 98.25 and 98.26 MHz"})js")
        << "the rule's own line";
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

TEST_F(WebTest, OnePageActsTheOthersWatchUntilTheyTakeControl) {
    const int second = *bench_.openPage();
    EXPECT_EQ(site_.answer(notification("click cmdREFH", page_)).status, 200);
    EXPECT_NE(bench_.state().find("\"holder\":" + std::to_string(page_)), std::string::npos);

    const Response refused = site_.answer(notification("send", second));
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.body, "Refused: another page has control; take control to act here. Nothing was sent.\n");
    EXPECT_EQ(sent(), std::vector<std::string>{});

    EXPECT_EQ(site_.answer(notification("take", second)).status, 200);
    EXPECT_NE(bench_.state().find("\"holder\":" + std::to_string(second)), std::string::npos);
    EXPECT_EQ(site_.answer(notification("send", page_)).status, 409);
    EXPECT_EQ(site_.answer(notification("send", second)).status, 200);
    EXPECT_EQ(sent(), (std::vector<std::string>{"1110000100000000"}));

    bench_.closePage(second);
    EXPECT_NE(bench_.state().find("\"holder\":0,"), std::string::npos) << "a page that went away lets go";
    EXPECT_EQ(site_.answer(notification("send", page_)).status, 200);
}

TEST_F(WebTest, AHolderThatGoesAwayMidSweepStopsItAfterTheFrame) {
    ASSERT_EQ(site_.answer(notification("sweep\n88\n108\n0.1\n50ms\nforever", page_)).status, 200);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0010001001100000"}));
    EXPECT_NE(bench_.state().find(R"js("sweep":{"line":"step 1: 88 MHz (ratio 8800)","running":true})js"),
              std::string::npos);
    bench_.closePage(page_);
    EXPECT_NE(bench_.state().find(R"js("sweep":{"line":"Stopped after step 1 (88 MHz, ratio 8800)","running":false})js"),
              std::string::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(sent(), std::vector<std::string>{}) << "no frame after the page went away";
}

TEST_F(WebTest, EscapeStopsASweepWhereverTheFocusIsAfterTheFrame) {
    ASSERT_EQ(site_.answer(notification("sweep\n88\n108\n0.1\n50ms\nforever", page_)).status, 200);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0010001001100000"}));
    EXPECT_EQ(site_.answer(notification("pressed Escape scvDel\n", page_)).status, 200);
    EXPECT_NE(bench_.state().find(R"js("sweep":{"line":"Stopped after step 1 (88 MHz, ratio 8800)","running":false})js"),
              std::string::npos)
        << bench_.state();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(sent(), std::vector<std::string>{}) << "no frame after Escape";
}

TEST_F(WebTest, TheWheelMovesTheRatioByTheDesktopsStepsANotch) {
    const std::vector<std::tuple<std::string, std::string, std::vector<std::string>>> turns{
        {"wheel hscDiv -120 3", R"js("hscDiv":10830)js", {"0010101001001110"}},  // three arrow steps of 10
        {"wheel hscDiv 60 3", R"js("hscDiv":10830)js", {}},    // half a notch back: no step yet
        {"wheel hscDiv 60 3", R"js("hscDiv":10800)js", {"0010101000110000"}},
        {"wheel hscDiv -40 3", R"js("hscDiv":10800)js", {}},   // turned the other way: the part counts anew
        {"wheel hscDiv 240 0", R"js("hscDiv":10600)js", {"0010100101101000"}},  // a page of 100 a notch
    };
    for (const auto& [body, value, words] : turns) {
        EXPECT_EQ(site_.answer(notification(body, page_)).status, 200) << body;
        EXPECT_NE(bench_.state().find(value), std::string::npos) << body << ": " << bench_.state();
        EXPECT_EQ(sent(), words) << body;
    }
}

// The number of times the bench showed a box's text anew, which replaces what a page typed in it.
std::string shownAnew(const std::string& state, const std::string& box) {
    const std::size_t at = state.find("\"" + box + "\":", state.find("\"shownAnew\""));
    return state.substr(at, state.find_first_of(",}", at) - at);
}

TEST_F(WebTest, OnlyAMoveToAnotherControlPutsTheBoxBack) {
    const std::string before = shownAnew(bench_.state(), "txtFM");
    for (const char* to : {"menu", "elsewhere"}) {
        EXPECT_EQ(site_.answer(notification(std::string("left txtFM ") + to, page_)).status, 200);
        EXPECT_EQ(shownAnew(bench_.state(), "txtFM"), before) << "the typing stays after a move to " << to;
    }
    EXPECT_EQ(site_.answer(notification("left txtFM control", page_)).status, 200);
    EXPECT_NE(shownAnew(bench_.state(), "txtFM"), before) << "put back";
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

TEST_F(WebTest, ABadSweepIsToldAndSendsNothing) {
    const Response answer = site_.answer(notification("sweep\n88\n200\n0.1\n50ms\n1", page_));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find(R"js("refused":"Stop \"200\": the frequency must be on the 10 kHz grid from 73.7 to 130.7 MHz)js"), std::string::npos) << answer.body;
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

TEST(WebOptions, BadOptionsEndWithStatusTwoAndOneLine) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--listen", "localhost:80"}, "saa1057-web: --listen \"localhost:80\": write it as ADDRESS:PORT"},
        {{"--listen", "127.0.0.1:65536"}, "saa1057-web: --listen \"127.0.0.1:65536\": write it as"},
        {{"--listen", "::1:80"}, "saa1057-web: --listen \"::1:80\": write it as"},
        {{"--simulate", "--port", "/dev/parport1"},
         "saa1057-web: give only one of --port, --gpio, --serial and --simulate."},
        {{"--serial", "/dev/ttyS0", "--gpio", "gpiochip0:0,1,2"},
         "saa1057-web: give only one of --port, --gpio, --serial and --simulate."},
        {{"--serial", "/dev/ttyS0:RTS,DTR"},
         "saa1057-web: --serial \"/dev/ttyS0:RTS,DTR\": give three lines after the port, "
         "DEVICE[:CLOCK,DATA,ENABLE], not 2; such as /dev/ttyUSB0:!TXD,!RTS,!DTR.\n"},
        {{"--serial", "/dev/ttyUSB0", "--serial", "/dev/ttyUSB1"}, "saa1057-web: --serial is given twice."},
        {{"--simulate", "--simulate"}, "saa1057-web: --simulate is given twice."},
        {{"--tls", "cert.pem"}, "saa1057-web: --tls needs two values."},
        {{"--port", ""}, "saa1057-web: --port needs a ppdev device such as /dev/parport1."},
        {{"--frobnicate"}, "saa1057-web: Unknown option \"--frobnicate\"."},
    };
    for (const auto& [arguments, message] : cases) {
        std::vector<std::string> all{"saa1057-web"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const WebOptions options = parseWebArguments(all);
        EXPECT_TRUE(options.exitNow);
        EXPECT_EQ(options.exitStatus, 2) << message;
        EXPECT_TRUE(options.message.starts_with(message)) << options.message;
        EXPECT_TRUE(options.message.ends_with("\n(see saa1057-web --help)\n")) << options.message;
    }
    const WebOptions lan = parseWebArguments({"saa1057-web", "--listen", "[::]:0", "--simulate"});
    EXPECT_FALSE(lan.exitNow) << lan.message;
    EXPECT_EQ(lan.listen.address, "::");
    EXPECT_EQ(lan.listen.port, 0);
    EXPECT_EQ(parseWebArguments({"saa1057-web"}).listen.address, "127.0.0.1") << "loopback unless told";
}

// The port options are the panel's and the sender's: read into the one choice of a port.
TEST(WebOptions, ReadsThePortTheGpioLinesOrTheSerialLines) {
    const WebOptions plain = parseWebArguments({"saa1057-web"});
    EXPECT_EQ(plain.port.device, "/dev/parport0");
    EXPECT_FALSE(plain.port.gpio || plain.port.serial);
    EXPECT_EQ(parseWebArguments({"saa1057-web", "--port", "/dev/parport1"}).port.device, "/dev/parport1");
    const WebOptions onGpio = parseWebArguments({"saa1057-web", "--gpio", "gpiochip0:17,27,!22"});
    ASSERT_TRUE(onGpio.port.gpio) << onGpio.message;
    EXPECT_EQ(onGpio.port.gpio->describe(), "gpiochip0: clock 17, data 27, enable !22");
    const WebOptions onSerial = parseWebArguments({"saa1057-web", "--serial", "ttyUSB0:TXD,RTS,!DTR"});
    EXPECT_FALSE(onSerial.exitNow) << onSerial.message;
    ASSERT_TRUE(onSerial.port.serial);
    EXPECT_EQ(onSerial.port.serial->describe(), "ttyUSB0: clock TXD, data RTS, enable !DTR");
    EXPECT_NE(webUsage().find("  --serial <DEVICE[:CLOCK,DATA,ENABLE]>"), std::string::npos) << webUsage();
}

}  // namespace
}  // namespace web
