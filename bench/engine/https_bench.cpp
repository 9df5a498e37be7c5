// What an HTTPS request costs the frame that polls it: one request to a TLS
// server on 127.0.0.1, polled every 1 ms as a frame loop would, from the
// first poll to the answer. Reported: the longest single poll (the frame
// that pays most, the TLS handshake included) and the sum of all polls.
//
//   build/bench/engine/bench_engine_https
//
// System store: the system's trust store is loaded (the certificate then
// fails, as the server's is self-signed: the cost of loading is what counts).
// Own certificate: trusting only the server's certificate, the answer comes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/https.h"
#include "tests/engine/tls_test_server.h"

using namespace zumro;

namespace {

void run(benchmark::State& state, bool system_store) {
    const test::TestCert cert = test::TestCert::make("IP:127.0.0.1");
    test::TlsTestServer server(cert, {200, "{\"code\":7,\"name\":\"1.7\"}"});
    double worst_us = 0, total_us = 0;
    int polls = 0, answers = 0;
    for (auto _ : state) {
        HttpsClient http;
        bool done = false;
        HttpsRequest rq{.url = server.url("/check.json"), .timeout_s = 5};
        if (!system_store) rq.ca_pem = cert.cert_pem;
        http.get(rq, [&](const HttpsResponse& r) {
            done = true;
            answers += r.ok() ? 1 : 0;
        });
        while (!done) {
            const auto t0 = std::chrono::steady_clock::now();
            http.poll();
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            worst_us = std::max(worst_us, us);
            total_us += us;
            ++polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["worst_poll_us"] = worst_us;
    state.counters["polls_us_per_request"] = total_us / n;
    state.counters["polls_per_request"] = polls / n;
    state.counters["answered"] = answers / n;
}

void BM_HttpsSystemStore(benchmark::State& state) {
    run(state, true);
}
void BM_HttpsOwnCertificate(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_HttpsSystemStore)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HttpsOwnCertificate)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
