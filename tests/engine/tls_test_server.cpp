/*
 * Runs a small HTTPS server on the loopback address inside the test process, with a self-signed
 * certificate made on the spot. The constructor loads the certificate, binds a port and starts one
 * thread, which takes connections one by one and gives each the same answer, or stalls before the
 * handshake or the answer if the mode says so. The test's thread and the server's share the stop
 * flag, the counters and the last request line, which a mutex guards. The destructor stops and
 * joins the thread before it releases what the thread uses.
 */
#include "tests/engine/tls_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <vector>

namespace zumro::test {

namespace {

// The free function is part of the type, so the pointers below carry no extra state. It must
// return void, which is why BIO uses BIO_free_all and not BIO_free.
template <class T, void (*F)(T*)>
struct Freer {
    void operator()(T* p) const { F(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;

std::string bio_text(BIO* b) {
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the text is copied out before the BIO is
    // freed.
    const long n = BIO_get_mem_data(b, &data);
    return n > 0 ? std::string(data, static_cast<size_t>(n)) : std::string();
}

bool add_ext(X509* x, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject here because it signs itself.
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    // X509_add_ext stores a copy, so ext is freed here whether or not it succeeded.
    const bool ok = X509_add_ext(x, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// Waits until fd can be read, at most ms; false on time-out or stop.
bool wait_readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    // A time-out (0) and an error (-1) both give false, which sends the accept loop back to look
    // at its stop flag.
    return ::poll(&p, 1, ms) > 0;
}

}  // namespace

TestCert TestCert::make(const std::string& alt_name) {
    static std::atomic<long> serial{1};
    TestCert out;
    KeyPtr key(EVP_EC_gen("P-256"));
    CertPtr x(X509_new());
    if (!key || !x) return out;
    // The version field counts from zero: 2 means X.509 v3, which extensions need.
    X509_set_version(x.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x.get()), serial++);
    // Valid from an hour ago until a day from now, in seconds.
    X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x.get()), 86400);
    X509_set_pubkey(x.get(), key.get());
    X509_NAME* name = X509_get_subject_name(x.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("zumro test"),
                               -1, -1, 0);
    X509_set_issuer_name(x.get(), name);
    if (!add_ext(x.get(), NID_basic_constraints, "critical,CA:TRUE")) return out;
    if (!add_ext(x.get(), NID_subject_alt_name, alt_name.c_str())) return out;
    // Signed last, because the signature covers every field set above.
    if (X509_sign(x.get(), key.get(), EVP_sha256()) == 0) return out;

    BioPtr cb(BIO_new(BIO_s_mem())), kb(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(cb.get(), x.get());
    PEM_write_bio_PrivateKey(kb.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    out.cert_pem = bio_text(cb.get());
    out.key_pem = bio_text(kb.get());
    return out;
}

TlsTestServer::TlsTestServer(const TestCert& cert, TestAnswer answer, Mode mode)
    : _cert(cert), _answer(std::move(answer)), _mode(mode) {
    // A client that stops reading must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) return;
    // Stored before the steps that can fail, so the destructor frees it after any early return
    // below.
    _ctx = ctx;
    BioPtr cb(BIO_new_mem_buf(_cert.cert_pem.data(), static_cast<int>(_cert.cert_pem.size())));
    BioPtr kb(BIO_new_mem_buf(_cert.key_pem.data(), static_cast<int>(_cert.key_pem.size())));
    CertPtr x(PEM_read_bio_X509(cb.get(), nullptr, nullptr, nullptr));
    KeyPtr key(PEM_read_bio_PrivateKey(kb.get(), nullptr, nullptr, nullptr));
    if (!x || !key || SSL_CTX_use_certificate(ctx, x.get()) != 1 ||
        SSL_CTX_use_PrivateKey(ctx, key.get()) != 1)
        return;

    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname then reads back which.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return;
    }
    _port = ntohs(addr.sin_port);
    _listen_fd = fd;
    // Started last: the thread reads the context and the listening socket without a lock, so both
    // must be set by now.
    _thread = std::thread([this] { _run(); });
}

TlsTestServer::~TlsTestServer() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    if (_listen_fd >= 0) ::close(_listen_fd);
    if (_ctx) SSL_CTX_free(static_cast<SSL_CTX*>(_ctx));
}

std::string TlsTestServer::url(const std::string& path) const {
    // The host is an address, so a client that checks names needs a certificate whose alt_name
    // covers IP 127.0.0.1.
    return "https://127.0.0.1:" + std::to_string(_port) + path;
}

std::string TlsTestServer::last_request() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _last_request;
}

void TlsTestServer::_run() {
    std::vector<int> held;  // connections kept open without a word
    while (!_stop) {
        // The short wait bounds how long an idle server takes to notice the stop flag.
        if (!wait_readable(_listen_fd, 20)) continue;
        const int fd = ::accept(_listen_fd, nullptr, nullptr);
        if (fd < 0) continue;
        ++_connections;
        if (_mode == Mode::STALL_HANDSHAKE) {
            held.push_back(fd);
            continue;
        }
        _serve(fd);
    }
    for (int fd : held) ::close(fd);
}

void TlsTestServer::_serve(int fd) {
    // Bounded waits: a client that goes quiet cannot hold the server.
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(_ctx));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
        ++_handshakes;
        std::string request;
        char buf[1024];
        // The headers may arrive over several reads, so it reads on until the blank line that ends
        // them, or until the size limit. A request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            const int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Keeps just the request line, such as "GET /a HTTP/1.1". It is saved before the
            // answer goes out, so a client that has its answer finds it here.
            _last_request = request.substr(0, request.find("\r\n"));
        }
        if (_mode == Mode::STALL_ANSWER) {
            while (!_stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            std::string head =
                "HTTP/1.1 " + std::to_string(_answer.status) + " Answer\r\nConnection: close\r\n";
            // Without a length, the client has to take the end of the connection as the end of the
            // body.
            if (_answer.send_length)
                head += "Content-Length: " + std::to_string(_answer.body.size()) + "\r\n";
            // Extra headers must each end in "\r\n"; the one added here then makes the blank line
            // before the body.
            head += _answer.headers + "\r\n";
            const std::string all = head + _answer.body;
            size_t sent = 0;
            while (sent < all.size() && !_stop) {
                // Sent in pieces of at most 16384 bytes, the most one TLS record holds, with the
                // stop flag checked between them.
                const int n = SSL_write(ssl, all.data() + sent,
                                        static_cast<int>(std::min<size_t>(all.size() - sent, 16384)));
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            SSL_shutdown(ssl);
        }
    }
    // OpenSSL's error queue belongs to the thread, so errors left by this client would otherwise
    // show up while serving the next one.
    ERR_clear_error();
    // SSL_free does not close a socket given through SSL_set_fd, so it is closed separately.
    SSL_free(ssl);
    ::close(fd);
}

}  // namespace zumro::test
