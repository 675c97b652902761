#pragma once
// The site over HTTP (or HTTPS), with cpp-httplib: a pool of threads, one request each, and the
// event stream of each open page as server-sent events.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "options.hpp"
#include "site.hpp"

namespace httplib {
class Server;
}

namespace web {

class HttpServer {
public:
    // Throws std::runtime_error, with the message to tell, when TLS cannot use the files.
    // `ownRoutes`: a test's own paths, served before the site's.
    HttpServer(Site& site, Bench& bench, const std::optional<Tls>& tls,
               const std::function<void(httplib::Server&)>& ownRoutes = {});
    ~HttpServer();

    // Binds without accepting yet: the port bound (the system's pick for 0). Throws
    // std::runtime_error with the message to tell.
    int bind(const Listen& listen);
    // Answers until stop().
    void run();
    void stop();

private:
    Site& site_;
    Bench& bench_;
    std::unique_ptr<httplib::Server> server_;
};

}  // namespace web
