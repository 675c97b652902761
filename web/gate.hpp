#pragma once
// Who may ask the bench anything: the token made at start, and the checks every request passes
// before it reaches the window. Plain data in and out, so that each refusal is tested without a
// network.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace web {

// A request as the server read it; header names in lower case.
struct Request {
    std::string method;  // "GET", "POST", ...
    std::string path;    // without the query
    std::optional<std::string> queryToken;  // ?token=...
    std::map<std::string, std::string> headers;
    std::string body;
    std::optional<std::string> header(const std::string& name) const;
};

struct Response {
    int status = 200;
    std::string type = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// A refusal: the status and one line that says what was wrong and what to do.
Response refusal(int status, std::string line);

// 32 bytes from the kernel's random source, as 64 hex digits. Throws std::runtime_error when the
// system has none to give.
std::string makeToken();

// The header a page sends the token in with every request that changes anything; a cookie
// alone never does, since a browser sends it on a foreign site's behalf too.
inline constexpr const char* kTokenHeader = "x-saa1057-token";
inline constexpr const char* kTokenCookie = "saa1057_token";

class Gate {
public:
    // `names`: the host names and addresses the server is reached by, without the port (an
    // IPv6 one in brackets); `anyAddress`: listening on every address, so that any address
    // literal is the server's too. `scheme`: "http" or "https".
    Gate(std::string token, std::vector<std::string> names, bool anyAddress, int port, std::string scheme);

    // The refusal for a request that may not go on; nothing when it may. `needsToken`: every
    // request but the login page's; a state-changing one (POST) needs it in the header.
    std::optional<Response> refuse(const Request& request, bool needsToken) const;
    // Whether the request carries the token in its header, or (for reading only) its cookie.
    bool holdsToken(const Request& request, bool headerOnly) const;
    bool isToken(const std::string& candidate) const;
    // The cookie that lets the page's own requests through after the login.
    std::string cookie() const;
    // The address to open, with the token: "http://127.0.0.1:8057/?token=...".
    std::string address(const std::string& host) const;
    void setPort(int port) { port_ = port; }
    const std::string& token() const { return token_; }

private:
    bool ownHost(const std::string& host) const;

    std::string token_;
    std::vector<std::string> names_;
    bool anyAddress_;
    int port_;
    std::string scheme_;
};

}  // namespace web
