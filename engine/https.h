// HTTPS GET requests that never hold up a frame. libcurl's multi interface
// runs on the client's own thread (started with the first request); the
// frame's poll() only picks up the answers that have come and calls their
// `done`. Loading the system's trust store and a TLS handshake cost tens
// of milliseconds of CPU, so they must not run inside a frame.
//
//   HttpsClient http;                                      // one per owner
//   auto id = http.get({.url = "https://example.org/x.json", .timeout_s = 12},
//                      [](const HttpsResponse& r) { if (r.ok() && r.status == 200) use(r.body); });
//   // every frame:
//   http.poll();                                           // may call `done`
//   http.cancel(id);                                       // or let the client go
//
// What it does not do, on purpose: it speaks only https (any other scheme
// fails), verifies the peer's certificate and name against the system's
// trust store (or only against `ca_pem` when given) with no way to turn
// that off, follows no redirect (a 301 or 302 comes back as that status),
// keeps at most `max_body` bytes (a longer answer fails as TOO_LARGE, with
// no body) and gives up after `timeout_s` in all.
//
// `done` is called exactly once per started request, from poll(), unless
// the request was cancelled or the client destroyed first; then it is
// never called. A `done` may start or cancel requests, or let the client
// go. Destroying the client ends every transfer: it waits only for the
// client's thread to leave the step it is in (no peer, no name lookup).
//
// Threads: get, cancel, poll, pending and the destructor belong to the one
// thread that owns the client (the main thread in the game), and `done`
// runs there. Nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zumro {

struct HttpsRequest {
    std::string url{};
    double timeout_s = 12;        // the whole transfer, connecting included
    size_t max_body = 64 * 1024;  // bytes
    std::string ca_pem{};         // not empty: trust only these PEM certificates
};

struct HttpsResponse {
    enum class Outcome : uint8_t {
        OK,         // a whole answer came: see status and body
        FAILED,     // no connection, refused, TLS or certificate failure, bad address
        TIMED_OUT,  // timeout_s passed first
        TOO_LARGE,  // the answer was longer than max_body
    };
    Outcome outcome = Outcome::FAILED;
    long status = 0;     // the HTTP status when OK
    std::string body{};  // when OK
    std::string reason{};
    bool ok() const { return outcome == Outcome::OK; }
};

class HttpsClient {
public:
    using Id = uint64_t;
    using Done = std::function<void(const HttpsResponse&)>;

    HttpsClient();
    ~HttpsClient();
    HttpsClient(const HttpsClient&) = delete;
    HttpsClient& operator=(const HttpsClient&) = delete;

    // Starts a GET; 0 when it cannot even start (then `done` is not called
    // and `reason` says why).
    Id get(const HttpsRequest& request, Done done, std::string* reason = nullptr);
    // Ends a request without calling its `done`; false when it is not running.
    bool cancel(Id id);
    // Calls `done` for the requests that ended since the last poll; it
    // never waits for the network or for the client's thread.
    void poll();
    size_t pending() const;

    // Whether this libcurl looks names up on threads of its own (then
    // letting a request go never waits for a lookup).
    static bool resolves_in_background();

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace zumro
