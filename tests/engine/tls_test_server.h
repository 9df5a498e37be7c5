// A small HTTPS server on 127.0.0.1 for tests and benchmarks, on plain
// OpenSSL sockets, with certificates made in the process.
//
//   TestCert cert = TestCert::make("IP:127.0.0.1");         // self-signed
//   TlsTestServer server(cert, {.status = 200, .body = "{}"});
//   client.get({.url = server.url("/check.json"), .ca_pem = cert.cert_pem}, ...);
//
// It serves one connection at a time on its own thread, answers every
// request with the same answer (or, by mode, never finishes the handshake
// or never answers), and stops when it goes. Every wait is bounded, so a
// broken client cannot hang a test. Only the loopback address is used.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace zumro::test {

struct TestCert {
    std::string cert_pem, key_pem;
    // A self-signed P-256 certificate for `alt_name` ("IP:127.0.0.1",
    // "DNS:localhost"), valid from an hour ago for a day.
    static TestCert make(const std::string& alt_name);
};

struct TestAnswer {
    int status = 200;
    std::string body{};
    bool send_length = true;  // false: the body ends when the connection closes
    std::string headers{};    // extra header lines, each ending in "\r\n"
};

class TlsTestServer {
public:
    enum class Mode {
        ANSWER,           // handshake, read the request, answer, close
        STALL_HANDSHAKE,  // take the connection and say nothing at all
        STALL_ANSWER,     // handshake and read the request, then say nothing
    };

    TlsTestServer(const TestCert& cert, TestAnswer answer, Mode mode = Mode::ANSWER);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    bool ok() const { return _listen_fd >= 0; }
    int port() const { return _port; }
    std::string url(const std::string& path) const;
    // Connections taken, handshakes finished, and the last request line.
    int connections() const { return _connections; }
    int handshakes() const { return _handshakes; }
    std::string last_request() const;

private:
    void _run();
    void _serve(int fd);

    const TestCert _cert;
    const TestAnswer _answer;
    const Mode _mode;
    void* _ctx = nullptr;  // SSL_CTX
    int _listen_fd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _connections{0}, _handshakes{0};
    mutable std::mutex _mutex;
    std::string _last_request;
    std::thread _thread;
};

}  // namespace zumro::test
