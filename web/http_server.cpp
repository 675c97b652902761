/*
 * Puts a site and its bench on the network: a request is copied out of cpp-httplib's types into a
 * plain Request, answered by the Site, and the Response is copied back. GET /events works
 * otherwise: it keeps a thread and one of the bench's page places while the page stays, and sends
 * states as they come. The constructor sets up the routes; bind() must then succeed before run(),
 * which blocks until stop() is called from another thread. Site and bench are held by reference,
 * so both must outlive the server.
 */
#include "http_server.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "notification.hpp"

#include <httplib.h>

namespace web {
namespace {

// Threads for the open pages' streams (kPageLimit) and for the requests beside them.
constexpr std::size_t kThreads = kPageLimit + 8;
// A stream that has nothing new says so this often, which also finds a page that went away.
constexpr std::chrono::milliseconds kQuiet(500);

// A missing token stays nullopt while `?token=` gives an empty string, so the two can be told
// apart.
Request requestOf(const httplib::Request& from) {
    Request request{from.method, from.path, std::nullopt, {}, from.body};
    if (from.has_param("token")) {
        request.queryToken = from.get_param_value("token");
    }
    for (const auto& [name, value] : from.headers) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // emplace leaves a value already there, so of a header sent twice only the first one met
        // counts.
        request.headers.emplace(lower, value);
    }
    return request;
}

void give(const Response& response, httplib::Response& to) {
    to.status = response.status;
    for (const auto& [name, value] : response.headers) {
        to.set_header(name, value);
    }
    to.set_content(response.body, response.type);
}

}  // namespace

HttpServer::HttpServer(Site& site, Bench& bench, const std::optional<Tls>& tls,
                       const std::function<void(httplib::Server&)>& ownRoutes)
    : site_(site), bench_(bench) {
    if (tls) {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        auto secure = std::make_unique<httplib::SSLServer>(tls->certificate.c_str(), tls->key.c_str());
        if (!secure->is_valid()) {
            throw std::runtime_error("--tls: the certificate " + tls->certificate + " or its key " + tls->key +
                                     " cannot be used. Check that both are readable PEM files and belong together.");
        }
        server_ = std::move(secure);
#else
        throw std::runtime_error("--tls: this build has no TLS: its cpp-httplib was built without OpenSSL.");
#endif
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // The server takes ownership of the raw pointer. With kPageLimit streams open, 8 threads are
    // left for everything else.
    server_->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    server_->set_payload_max_length(kNotificationLimit * 4);
    if (ownRoutes) {
        ownRoutes(*server_);
    }
    const auto answer = [this](const httplib::Request& from, httplib::Response& to) {
        give(site_.answer(requestOf(from)), to);
    };
    server_->Post(".*", answer);
    // Handlers are tried in the order they were added, so this one must come before the catch-all
    // GET, which would otherwise take its path.
    server_->Get("/events", [this](const httplib::Request& from, httplib::Response& to) {
        if (const auto refused = site_.eventsRefusal(requestOf(from))) {
            give(*refused, to);
            return;
        }
        // Asked only after the refusal check, so that a refused request takes no place. The last
        // callback below gives the place back when the stream ends.
        const std::optional<int> page = bench_.openPage();
        if (!page) {
            give(refusal(503, "Refused: " + std::to_string(kPageLimit) + " pages are open already; close one."), to);
            return;
        }
        to.set_header("Cache-Control", "no-store");
        // Shared, because the provider is called again and again after this handler has returned;
        // 0 means that no state has gone out yet.
        auto seen = std::make_shared<std::uint64_t>(0);
        to.set_chunked_content_provider(
            "text/event-stream",
            [this, page, seen](std::size_t, httplib::DataSink& sink) {
                std::string event;
                if (*seen == 0) {
                    event = "event: page\ndata: " + std::to_string(*page) + "\n\n";
                }
                if (const auto state = bench_.stateAfter(*seen, kQuiet)) {
                    *seen = state->first;
                    // One data line, so the state must hold no line break of its own.
                    event += "data: " + state->second + "\n\n";
                } else if (event.empty()) {
                    // A line that starts with a colon is a comment in an event stream: the browser
                    // drops it, but the write still shows whether the page is there.
                    event = ":\n\n";
                }
                return sink.write(event.data(), event.size());
            },
            [this, page](bool) { bench_.closePage(*page); });
    });
    server_->Get(".*", answer);
}

// Defined here, where httplib::Server is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
HttpServer::~HttpServer() = default;

int HttpServer::bind(const Listen& listen) {
    // Cleared so that an older error is not blamed; a failure that sets no errno then gets the
    // general wording below.
    errno = 0;
    const int port = listen.port == 0 ? server_->bind_to_any_port(listen.address)
                                      : (server_->bind_to_port(listen.address, listen.port) ? listen.port : -1);
    if (port <= 0) {
        const std::string shown = (listen.address.find(':') != std::string::npos ? "[" + listen.address + "]"
                                                                                  : listen.address) +
                                  ":" + std::to_string(listen.port);
        throw std::runtime_error("cannot listen on " + shown + ": " +
                                 (errno != 0 ? std::strerror(errno) : "the address cannot be had") +
                                 ". Is it this machine's, and is the port free? Choose another with --listen.");
    }
    return port;
}

void HttpServer::run() {
    server_->listen_after_bind();
}

void HttpServer::stop() {
    server_->stop();
}

}  // namespace web
