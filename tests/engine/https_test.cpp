// The HTTPS client against a TLS server of the test's own on 127.0.0.1,
// with certificates made at test time, and the link check.
#include "engine/https.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "engine/links.h"
#include "tests/engine/tls_test_server.h"

using namespace zumro;
using test::TestAnswer;
using test::TestCert;
using test::TlsTestServer;
using Outcome = HttpsResponse::Outcome;

namespace zumro {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HttpsResponse; elsewhere failures would print a bare number or bytes. The words are indexed by
// the enum's value: keep them in its order and add one with each new outcome.
void PrintTo(HttpsResponse::Outcome o, std::ostream* os) {
    static const char* const WORDS[] = {"OK", "FAILED", "TIMED_OUT", "TOO_LARGE"};
    *os << WORDS[static_cast<int>(o)];
}
}  // namespace zumro

namespace {

// Polls as a frame loop would, until `done` came or 10 s went by.
std::optional<HttpsResponse> fetch(HttpsClient& http, const HttpsRequest& rq) {
    // Both the result and the loop's stop flag. It stays empty when nothing came in time, so
    // callers assert it before reading.
    std::optional<HttpsResponse> got;
    std::string why;
    const HttpsClient::Id id = http.get(
        rq, [&](const HttpsResponse& r) { got = r; }, &why);
    // A refused request has id 0 and its reason in why. The failure is recorded here, but the loop
    // still runs out its time.
    EXPECT_NE(id, 0u) << why;
    // Longer than the 5 s the outcome table gives its requests, so the client's own time-out comes
    // first.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!got && std::chrono::steady_clock::now() < until) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

// Holds the certificates that the tests share. They are made once per suite and only read by the
// tests, so no test depends on another having run.
class Https : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A proxy from the environment would stand between us and 127.0.0.1.
        for (const char* v : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
        good = new TestCert(TestCert::make("IP:127.0.0.1"));
        // Carries the same address as good, so when a client trusts this one and is served good,
        // the refusal is about trust and not about the name.
        other = new TestCert(TestCert::make("IP:127.0.0.1"));
        named = new TestCert(TestCert::make("DNS:localhost"));
    }
    static void TearDownTestSuite() {
        delete good;
        delete other;
        delete named;
    }
    // Pointers, so that the certificates are made when the suite starts and not during static
    // initialisation; TearDownTestSuite frees them.
    static inline TestCert* good = nullptr;
    static inline TestCert* other = nullptr;
    static inline TestCert* named = nullptr;
};

}  // namespace

TEST_F(Https, CertificatesAreMade) {
    ASSERT_NE(good->cert_pem.find("BEGIN CERTIFICATE"), std::string::npos);
    // If two calls gave the same certificate, the "another certificate" case would be served one
    // it trusts and prove nothing.
    ASSERT_NE(good->cert_pem, other->cert_pem);
    EXPECT_TRUE(HttpsClient::resolves_in_background()) << "a name lookup would stop the frame";
}

// What comes back for each kind of server, with the server's own
// certificate trusted explicitly unless the case says otherwise.
TEST_F(Https, OutcomesAgainstALocalServer) {
    const std::string big(1 << 20, 'x');
    // 65536 bytes is the largest body expected to arrive whole. The 1 MiB body is sixteen times
    // that and is sent with and without an announced length, so the cap has to hold while bytes
    // arrive, too.
    const std::string cap(64 * 1024, 'y');
    struct Case {
        const char* name;
        const TestCert* served;
        const TestCert* trusted;  // null: the system's trust store
        TestAnswer answer;
        TlsTestServer::Mode mode;
        double timeout_s;
        Outcome outcome;
        long status;
    };
    // The outcome tells whether an answer arrived, the status what it said: 404 and 302 are
    // therefore OK, and status is 0 whenever no answer is handed over. The stalling cases use 0.4
    // s to keep the run short.
    const Case cases[] = {
        {"trusted", good, good, {200, "{\"code\":3}"}, TlsTestServer::Mode::ANSWER, 5, Outcome::OK, 200},
        {"not found is an answer", good, good, {404, "no"}, TlsTestServer::Mode::ANSWER, 5, Outcome::OK, 404},
        {"redirect not followed",
         good,
         good,
         {302, "", true, "Location: https://127.0.0.1:1/x\r\n"},
         TlsTestServer::Mode::ANSWER,
         5,
         Outcome::OK,
         302},
        {"another certificate", good, other, {200, "{}"}, TlsTestServer::Mode::ANSWER, 5, Outcome::FAILED, 0},
        {"system store", good, nullptr, {200, "{}"}, TlsTestServer::Mode::ANSWER, 5, Outcome::FAILED, 0},
        {"wrong name", named, named, {200, "{}"}, TlsTestServer::Mode::ANSWER, 5, Outcome::FAILED, 0},
        {"exactly the cap", good, good, {200, cap}, TlsTestServer::Mode::ANSWER, 5, Outcome::OK, 200},
        {"1 MiB with length", good, good, {200, big}, TlsTestServer::Mode::ANSWER, 5, Outcome::TOO_LARGE, 0},
        {"1 MiB until close",
         good,
         good,
         {200, big, false},
         TlsTestServer::Mode::ANSWER,
         5,
         Outcome::TOO_LARGE,
         0},
        {"stalls before the handshake",
         good,
         good,
         {},
         TlsTestServer::Mode::STALL_HANDSHAKE,
         0.4,
         Outcome::TIMED_OUT,
         0},
        {"stalls before answering",
         good,
         good,
         {},
         TlsTestServer::Mode::STALL_ANSWER,
         0.4,
         Outcome::TIMED_OUT,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server and client for each case, so the connection count starts at zero and no
        // earlier connection can be reused.
        TlsTestServer server(*c.served, c.answer, c.mode);
        ASSERT_TRUE(server.ok());
        HttpsClient http;
        HttpsRequest rq{.url = server.url("/dir/check.json?v=1"), .timeout_s = c.timeout_s};
        if (c.trusted) rq.ca_pem = c.trusted->cert_pem;
        auto r = fetch(http, rq);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->outcome, c.outcome) << r->reason;
        EXPECT_EQ(r->status, c.status);
        if (c.outcome == Outcome::OK) {
            EXPECT_EQ(r->body, c.answer.body);
            // Path and query must both reach the server unchanged.
            EXPECT_EQ(server.last_request(), "GET /dir/check.json?v=1 HTTP/1.1");
        } else {
            // Bytes received before the cap was passed are not handed over as a partial body.
            EXPECT_TRUE(r->body.empty());
            EXPECT_FALSE(r->reason.empty());
        }
        // This also holds where the handshake fails or stalls, so the server counts connections
        // and not completed handshakes.
        EXPECT_EQ(server.connections(), 1) << "one connection, no retry and no redirect";
        EXPECT_EQ(http.pending(), 0u);
    }
}

// Shows two ways to be turned down. A plain http address gets an id and reports FAILED through its
// callback; an unusable time-out is refused at once with id 0.
TEST_F(Https, OnlyHttpsIsSpokenAndEveryRequestHasATimeOut) {
    TlsTestServer server(*good, {200, "{}"});
    ASSERT_TRUE(server.ok());
    HttpsClient http;
    const std::string plain = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    auto r = fetch(http, {.url = plain, .ca_pem = good->cert_pem});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, Outcome::FAILED);
    // The outcome alone would not show this, since plain HTTP sent to a TLS server fails as well.
    // Zero connections proves that nothing was sent.
    EXPECT_EQ(server.connections(), 0);

    std::string why;
    EXPECT_EQ(http.get(
                  {.url = server.url("/"), .timeout_s = 0}, [](const HttpsResponse&) {}, &why),
              0u);
    EXPECT_FALSE(why.empty());
    // NaN compares false with everything, so a test for "zero or less" alone would let it through.
    EXPECT_EQ(http.get({.url = server.url("/"), .timeout_s = std::nan("")}, [](const HttpsResponse&) {}), 0u);
    EXPECT_EQ(http.pending(), 0u);
}

TEST_F(Https, NobodyListeningFails) {
    int port = 0;
    {
        // Started just to obtain a port number. The end of the block closes the server, which
        // leaves the port with no listener.
        TlsTestServer gone(*good, {});
        port = gone.port();
    }
    HttpsClient http;
    auto r =
        fetch(http, {.url = "https://127.0.0.1:" + std::to_string(port) + "/", .ca_pem = good->cert_pem});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, Outcome::FAILED);
}

// Cancelling, or letting the client go, ends a request that would never
// finish without calling its `done`; a `done` may start the next request.
TEST_F(Https, CancelledOrDroppedRequestsCallNothing) {
    TlsTestServer stall(*good, {}, TlsTestServer::Mode::STALL_ANSWER);
    ASSERT_TRUE(stall.ok());
    // Declared outside the block because the callbacks refer to it and the client is destroyed
    // with one request still running.
    int calls = 0;
    {
        HttpsClient http;
        // 30 s is far beyond the roughly 100 ms of polling below, so no time-out can call the
        // callbacks and blur the count.
        const auto a = http.get({.url = stall.url("/a"), .timeout_s = 30, .ca_pem = good->cert_pem},
                                [&](const HttpsResponse&) { ++calls; });
        const auto b = http.get({.url = stall.url("/b"), .timeout_s = 30, .ca_pem = good->cert_pem},
                                [&](const HttpsResponse&) { ++calls; });
        ASSERT_NE(a, 0u);
        ASSERT_NE(b, 0u);
        for (int i = 0; i < 50; ++i) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(http.cancel(a));
        // The first call already removed the request, so its id is no longer known.
        EXPECT_FALSE(http.cancel(a));
        EXPECT_EQ(http.pending(), 1u);
        // Gives a wrongly kept callback of the cancelled request the chance to run and be counted.
        http.poll();
    }  // b is still running here
    EXPECT_EQ(calls, 0);

    TlsTestServer server(*good, {200, "one"});
    HttpsClient http;
    std::string second;
    HttpsRequest rq{.url = server.url("/"), .ca_pem = good->cert_pem};
    // The inner get() runs inside the outer request's callback, during poll(), so the client must
    // cope with a new request while it is delivering an answer.
    http.get(rq,
             [&](const HttpsResponse&) { http.get(rq, [&](const HttpsResponse& r) { second = r.body; }); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (second.empty() && std::chrono::steady_clock::now() < until) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(second, "one");
    EXPECT_EQ(server.connections(), 2);
}

// The check works on the text alone: a lower-case scheme, a host that is not empty, no spaces,
// control characters or bytes beyond ASCII, and a bounded length.
TEST(Links, OnlyPlainHttpsLinksAreOpened) {
    struct Case {
        // A std::string so that a case can contain a zero byte: the explicit length 21 keeps the
        // 20 characters before it and the zero itself.
        std::string url;
        bool safe;
    };
    const Case cases[] = {
        {"https://example.org/zumro.apk", true},
        {"https://example.org:8443/a/b.apk?x=1&y=%20#top", true},
        {"https://user@example.org/a", true},
        {"http://example.org/zumro.apk", false},
        {"HTTPS://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://?q", false},
        {"https://:443/x", false},
        {"https://exa mple.org/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\t", false},
        {"https://example.org/\n--flag", false},
        {std::string("https://example.org/\0x", 21), false},
        {"https://example.org/\x7f", false},
        {"https://example.org/\xd8\xb2", false},  // raw Arabic letter
        {"https://example.org/\xe2\x80\xae"
         "kpa.exe",
         false},  // right-to-left override
        {" https://example.org/", false},
        {"https://example.org/" + std::string(Links::MAX_LENGTH, 'a'), false},
        {"https://e.org/" + std::string(Links::MAX_LENGTH - 14, 'a'), true},
    };
    for (const Case& c : cases) EXPECT_EQ(Links::is_safe_https(c.url), c.safe) << c.url;
    // open() has to apply the check itself and not rely on its callers having done so.
    EXPECT_FALSE(Links::open("http://example.org/")) << "refused before the platform sees it";
}
