/*
 * Runs HTTPS requests on one worker thread through a libcurl multi handle and hands the answers
 * back on the thread that calls poll(). get() builds a Transfer and queues it in to_add; the
 * worker moves it to live, drives it and puts its HttpsResponse in ended, from where poll() takes
 * it and calls the matching done. The mutex guards only the queues and the stop flag; waiting
 * belongs to the owner and live to the worker. An id missing from waiting marks a cancelled
 * request, whose answer is dropped.
 */
#include "engine/https.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace zumro {

namespace {

// Starts libcurl once per process, whichever client comes first; a failure is remembered and
// leaves every client without a multi handle.
bool global_init() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

// One request; made on the owner's thread, then only touched by the
// client's thread.
struct Transfer {
    HttpsClient::Id id = 0;
    CURL* easy = nullptr;
    std::string body;
    size_t max_body = 0;
    bool too_large = false;
    char error[CURL_ERROR_SIZE] = {};

    // Runs before the members go, so the error buffer libcurl writes to outlives the handle. A
    // handle in the multi must be removed from it first.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

size_t on_data(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * count;
    // body never grows past max_body, so the subtraction cannot wrap. With max_body 1000 and 900
    // bytes held, a block of 100 still fits and one of 150 ends the transfer.
    if (len > t->max_body - t->body.size()) {
        // Anything but len ends the transfer with a write error.
        t->too_large = true;
        return len == 0 ? 1 : 0;
    }
    t->body.append(data, len);
    return len;
}

HttpsResponse response_of(Transfer& t, CURLcode rc) {
    HttpsResponse r;
    // OK means an HTTP answer arrived, whatever its status: a 404 lands here too, with status 404.
    if (rc == CURLE_OK) {
        r.outcome = HttpsResponse::Outcome::OK;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        r.body = std::move(t.body);
        return r;
    }
    if (rc == CURLE_OPERATION_TIMEDOUT)
        r.outcome = HttpsResponse::Outcome::TIMED_OUT;
    else if (t.too_large || rc == CURLE_FILESIZE_EXCEEDED)
        r.outcome = HttpsResponse::Outcome::TOO_LARGE;
    else
        r.outcome = HttpsResponse::Outcome::FAILED;
    r.reason = t.error[0] ? t.error : curl_easy_strerror(rc);
    if (r.outcome == HttpsResponse::Outcome::TOO_LARGE) r.reason = "the answer is longer than allowed";
    return r;
}

}  // namespace

struct HttpsClient::Impl {
    // The owner's side.
    std::map<Id, Done> waiting;  // started, `done` not called yet
    // Starts at 1 because get() returns 0 for a refused request.
    Id next_id = 1;
    // Shared so that poll() can hold a copy and still read it after a done has destroyed the
    // client.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::thread worker;

    // Shared with the client's thread, under `mutex`.
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> to_add;
    std::vector<Id> to_cancel;
    std::vector<std::pair<Id, HttpsResponse>> ended;
    bool stop = false;

    // The client's thread only (the handle is made before it starts).
    CURLM* multi = nullptr;
    std::map<Id, std::unique_ptr<Transfer>> live;

    void run();
    // May be called from another thread. A wake-up sent while the worker is busy makes its next
    // curl_multi_poll return at once, so a request queued just then does not wait out the second.
    void wake() { curl_multi_wakeup(multi); }
};

void HttpsClient::Impl::run() {
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> add;
        std::vector<Id> cancel;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stop) break;
            add.swap(to_add);
            cancel.swap(to_cancel);
        }
        std::vector<std::pair<Id, HttpsResponse>> done;
        for (auto& t : add) {
            if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                HttpsResponse r;
                r.reason = "the HTTPS library refused the request";
                done.emplace_back(t->id, std::move(r));
                continue;
            }
            const Id id = t->id;
            live.emplace(id, std::move(t));
        }
        // Comes after the adding, so a request queued and cancelled between two rounds is found in
        // live. An id already finished is not there and is skipped.
        for (Id id : cancel) {
            if (auto it = live.find(id); it != live.end()) {
                curl_multi_remove_handle(multi, it->second->easy);
                live.erase(it);
            }
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            auto it = t ? live.find(t->id) : live.end();
            if (it == live.end()) continue;
            // The result is read before the handle is removed, because removing it invalidates
            // msg.
            done.emplace_back(t->id, response_of(*t, msg->data.result));
            curl_multi_remove_handle(multi, t->easy);
            live.erase(it);
        }
        if (!done.empty()) {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto& d : done) ended.push_back(std::move(d));
        }
        // Sleeps until a socket is ready, a libcurl timer is due or the
        // owner wakes us (a new request, a cancel, the end).
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers still running end without a response; they leave the multi before clear() cleans
    // up their easy handles.
    for (auto& [id, t] : live) curl_multi_remove_handle(multi, t->easy);
    live.clear();
}

HttpsClient::HttpsClient() : _impl(std::make_unique<Impl>()) {
    if (global_init()) _impl->multi = curl_multi_init();
}

// The worker must be joined before the multi handle and Impl go, since it uses both. Callbacks
// still waiting are destroyed uncalled.
HttpsClient::~HttpsClient() {
    *_impl->alive = false;
    if (_impl->worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(_impl->mutex);
            _impl->stop = true;
        }
        _impl->wake();
        _impl->worker.join();
    }
    _impl->to_add.clear();
    if (_impl->multi) curl_multi_cleanup(_impl->multi);
}

// Without this feature a name lookup blocks the worker, and with it every other transfer.
bool HttpsClient::resolves_in_background() {
    return (curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS) != 0;
}

// Settings are made in full before anything is queued: a refusal returns 0, fills reason if given,
// starts nothing and never calls done.
HttpsClient::Id HttpsClient::get(const HttpsRequest& rq, Done done, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason) *reason = why;
        return Id{0};
    };
    if (!_impl->multi) return refuse("the HTTPS library did not start");
    // A time-out of 0 would mean none to libcurl: a request always has one.
    if (!(rq.timeout_s > 0)) return refuse("a request needs a time-out");
    // Rounded up so that a tiny time-out does not become 0: 0.0004 s gives 1 ms. The cap of one
    // day keeps the value within a 32-bit long.
    const long timeout_ms = static_cast<long>(std::ceil(std::min(rq.timeout_s, 86400.0) * 1000.0));

    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    if (!t->easy) return refuse("the HTTPS library could not make a request");
    t->max_body = rq.max_body;
    CURL* e = t->easy;
    bool ok = curl_easy_setopt(e, CURLOPT_URL, rq.url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
    // A redirect is not followed; it comes back as an ordinary answer with its 3xx status.
    ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok =
        ok && curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) == CURLE_OK;
    if (!rq.ca_pem.empty()) {
        // Only these certificates: neither the bundle file nor the folder of the system.
        curl_blob blob{const_cast<char*>(rq.ca_pem.data()), rq.ca_pem.size(), CURL_BLOB_COPY};
        ok = ok && curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_CAPATH, nullptr) == CURLE_OK;
    }
    ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout_ms) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    // Refuses a too long answer early when the server announces its length; on_data counts the
    // bytes that really arrive.
    ok = ok &&
         curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(rq.max_body)) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_data) == CURLE_OK;
    // The raw pointers stay valid while the unique_ptr moves from to_add to live, since the
    // Transfer itself does not move.
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PRIVATE, t.get()) == CURLE_OK;
    // Letting go of a request never waits for its name lookup to finish.
    ok = ok && curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK;
    if (!ok) return refuse("the HTTPS library refused the request");

    if (!_impl->worker.joinable()) _impl->worker = std::thread([impl = _impl.get()] { impl->run(); });
    const Id id = _impl->next_id++;
    // Written before the push, after which the transfer is the worker's.
    t->id = id;
    _impl->waiting.emplace(id, std::move(done));
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->to_add.push_back(std::move(t));
    }
    _impl->wake();
    return id;
}

bool HttpsClient::cancel(Id id) {
    // Forgetting the callback here is what guarantees it is not called, even if the answer already
    // lies in ended.
    if (_impl->waiting.erase(id) == 0) return false;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->to_cancel.push_back(id);
    }
    _impl->wake();
    return true;
}

size_t HttpsClient::pending() const {
    // Includes requests that have finished but whose answer poll() has not delivered yet.
    return _impl->waiting.size();
}

void HttpsClient::poll() {
    Impl& m = *_impl;
    if (m.waiting.empty()) return;
    std::vector<std::pair<Id, HttpsResponse>> ended;
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        ended.swap(m.ended);
    }
    // A `done` may cancel a later one, start new requests or let the client go.
    std::shared_ptr<bool> alive = m.alive;
    for (auto& [id, response] : ended) {
        auto it = m.waiting.find(id);
        if (it == m.waiting.end()) continue;  // cancelled meanwhile
        // Moved out and erased before the call, so done runs from a local copy and may change
        // waiting or destroy the client.
        Done done = std::move(it->second);
        m.waiting.erase(it);
        if (done) done(response);
        if (!*alive) return;
    }
}

}  // namespace zumro
