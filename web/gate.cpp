#include "gate.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace web {
namespace {

constexpr std::size_t kTokenBytes = 32;

bool fillFromUrandom(unsigned char* bytes, std::size_t size) {
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, bytes + got, size - got);
        if (n <= 0 && errno != EINTR) {
            break;
        }
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    close(fd);
    return got == size;
}

bool isAddressLiteral(std::string host) {
    std::array<unsigned char, 16> bytes{};
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        return inet_pton(AF_INET6, host.c_str(), bytes.data()) == 1;
    }
    return inet_pton(AF_INET, host.c_str(), bytes.data()) == 1;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// The value of one cookie in a Cookie header.
std::optional<std::string> cookieValue(const std::string& header, const std::string& name) {
    std::size_t at = 0;
    while (at < header.size()) {
        const std::size_t end = std::min(header.find(';', at), header.size());
        std::string pair = header.substr(at, end - at);
        pair.erase(0, std::min(pair.find_first_not_of(' '), pair.size()));
        if (pair.starts_with(name + "=")) {
            return pair.substr(name.size() + 1);
        }
        at = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Request::header(const std::string& name) const {
    const auto found = headers.find(name);
    if (found == headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

Response refusal(int status, std::string line) {
    return Response{status, "text/plain; charset=utf-8", std::move(line) + "\n", {}};
}

std::string makeToken() {
    std::array<unsigned char, kTokenBytes> bytes{};
    const ssize_t got = getrandom(bytes.data(), bytes.size(), 0);
    if (got != static_cast<ssize_t>(bytes.size()) && !fillFromUrandom(bytes.data(), bytes.size())) {
        throw std::runtime_error(std::string("no random bytes for the token: ") + std::strerror(errno) +
                                 ". Check that /dev/urandom is readable.");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : bytes) {
        token += kDigits[byte >> 4];
        token += kDigits[byte & 15];
    }
    return token;
}

Gate::Gate(std::string token, std::vector<std::string> names, bool anyAddress, int port, std::string scheme)
    : token_(std::move(token)), names_(std::move(names)), anyAddress_(anyAddress), port_(port),
      scheme_(std::move(scheme)) {
    for (std::string& name : names_) {
        name = lowered(name);
    }
}

bool Gate::isToken(const std::string& candidate) const {
    // The same time whatever the candidate holds, so that timing tells nothing of the token.
    unsigned difference = candidate.size() == token_.size() ? 0 : 1;
    for (std::size_t i = 0; i < token_.size(); ++i) {
        difference |= static_cast<unsigned char>(token_[i]) ^
                      static_cast<unsigned char>(i < candidate.size() ? candidate[i] : 0);
    }
    return difference == 0;
}

bool Gate::holdsToken(const Request& request, bool headerOnly) const {
    if (const auto header = request.header(kTokenHeader); header && isToken(*header)) {
        return true;
    }
    if (headerOnly) {
        return false;
    }
    const auto cookies = request.header("cookie");
    const auto value = cookies ? cookieValue(*cookies, kTokenCookie) : std::nullopt;
    return value && isToken(*value);
}

bool Gate::ownHost(const std::string& host) const {
    const std::string expectedPort = ":" + std::to_string(port_);
    if (!host.ends_with(expectedPort)) {
        return false;
    }
    const std::string name = lowered(host.substr(0, host.size() - expectedPort.size()));
    return std::find(names_.begin(), names_.end(), name) != names_.end() || (anyAddress_ && isAddressLiteral(name));
}

std::optional<Response> Gate::refuse(const Request& request, bool needsToken) const {
    // A name that is not the server's is a page of another site whose name was pointed here
    // (DNS rebinding): it gets nothing, not even the login page.
    const std::optional<std::string> host = request.header("host");
    if (!host || !ownHost(*host)) {
        return refusal(421, "Refused: the request's Host (" + host.value_or("none") +
                                ") is not this server's name; open the address saa1057-web printed.");
    }
    if (const auto origin = request.header("origin"); origin && *origin != scheme_ + "://" + *host) {
        return refusal(403, "Refused: a request from another site (Origin " + *origin +
                                "); only this server's own page may act.");
    }
    const bool changes = request.method != "GET" && request.method != "HEAD";
    if (needsToken && !holdsToken(request, changes)) {
        return refusal(403, changes ? "Refused: no valid token in the request's " + std::string(kTokenHeader) +
                                          " header; reload the page from the address saa1057-web printed."
                                    : "Refused: no valid token; open the address saa1057-web printed, with its "
                                      "token.");
    }
    return std::nullopt;
}

std::string Gate::cookie() const {
    return std::string(kTokenCookie) + "=" + token_ + "; Path=/; HttpOnly; SameSite=Strict" +
           (scheme_ == "https" ? "; Secure" : "");
}

std::string Gate::address(const std::string& host) const {
    return scheme_ + "://" + host + ":" + std::to_string(port_) + "/?token=" + token_;
}

}  // namespace web
