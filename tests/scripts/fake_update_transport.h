// An update transport that only records: each request waits until the test
// answers it with calls[i].done(reply).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scripts/updater.h"

namespace zumro::test {

struct FakeUpdateLog {
    struct Call {
        std::string url;
        double timeout_s = 0;
        size_t max_body = 0;
        std::function<void(const Updater::Transport::Reply&)> done;
    };
    std::vector<Call> calls;
    int polls = 0;
    bool refuse = false;              // get() cannot start
    bool gone = false;                // the transport was destroyed
    std::vector<std::string> opened;  // links handed to the system
};

class FakeUpdateTransport : public Updater::Transport {
public:
    explicit FakeUpdateTransport(FakeUpdateLog& log) : _log(log) {}
    ~FakeUpdateTransport() override { _log.gone = true; }
    bool get(const std::string& url, double timeout_s, size_t max_body,
             std::function<void(const Reply&)> done) override {
        if (_log.refuse) return false;
        _log.calls.push_back({url, timeout_s, max_body, std::move(done)});
        return true;
    }
    void poll() override { ++_log.polls; }

private:
    FakeUpdateLog& _log;
};

// A checker over the fake, with its two files at the given paths.
inline std::unique_ptr<Updater> make_fake_updater(FakeUpdateLog& log, const std::string& build_info,
                                                  const std::string& config, bool headless = false) {
    Updater::Deps d;
    d.transport = std::make_unique<FakeUpdateTransport>(log);
    d.headless = headless;
    d.build_info_path = build_info;
    d.config_path = config;
    d.open_link = [&log](const std::string& link) {
        log.opened.push_back(link);
        return true;
    };
    return std::make_unique<Updater>(std::move(d));
}

}  // namespace zumro::test
