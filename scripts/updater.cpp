/*
 * Compares this build's number with the one in a small JSON answer fetched over HTTPS, and turns
 * the result into a state, display texts and a download link. check() makes sure start() has read
 * the local files, then hands a request to the transport; process() polls it, and the reply passes
 * through _on_reply() and read_answer() to parse(). Each failure on that path ends in _fail(). The
 * public fields are the shared state, and changed fires after they are written, so a listener can
 * read them straight away.
 */
#include "scripts/updater.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/https.h"
#include "engine/links.h"
#include "engine/window.h"
#include "scripts/assets.h"

namespace zumro {

namespace {

using json = nlohmann::json;

constexpr std::string_view HTTPS = "https://";
// Our own resource files are tiny; anything larger is not one of them.
constexpr size_t MAX_FILE = 64 * 1024;

constexpr const char* TITLE_AVAILABLE = "نسخة جديدة جاهزة: %s";
constexpr const char* SUB_AVAILABLE = "كبس لتنزّل التحديث، وبيتركّب فوق القديمة والتقدّم بيضل";
constexpr const char* TITLE_CHECKING = "عم دوّر على نسخة جديدة…";
constexpr const char* TITLE_CURRENT = "اللعبة محدّثة (%s)";
constexpr const char* TITLE_FAILED = "ما قدرت أتحقق من التحديث";
constexpr const char* SUB_FAILED = "تأكد من الإنترنت، وبحاول مرة تانية لما تفتح اللعبة";
constexpr const char* TITLE_OFF = "التحديث";
constexpr const char* MAIN_NOTE = "نسخة جديدة جاهزة للتنزيل";

// The text is put in place of "%s" as it is: it is never a format.
std::string fill(std::string_view pattern, std::string_view value) {
    std::string out(pattern);
    if (size_t at = out.find("%s"); at != std::string::npos) out.replace(at, 2, value);
    return out;
}

// One line of at most max_chars characters (the text is valid UTF-8, as
// the JSON reader checked): control characters become blanks.
std::string one_line(const std::string& s, size_t max_chars) {
    std::string out;
    size_t chars = 0;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes of the form 10xxxxxx continue a character, so only the others are counted.
        // Stopping at the lead byte of the character after the last allowed one means none is cut
        // in half.
        const bool lead = (c & 0xC0) != 0x80;
        if (lead && chars++ == max_chars) break;
        out += (c < 0x20 || c == 0x7f) ? ' ' : ch;
    }
    return out;
}

// A whole number from a JSON number (a real one truncated toward zero);
// none for anything else.
std::optional<int64_t> whole_number(const json& v) {
    constexpr double LIMIT = 9007199254740992.0;  // 2^53: every whole double below it is exact
    // Comes before the integer test, which is true for unsigned values as well; a value above
    // INT64_MAX would turn negative there, and here it is held at the maximum.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        // Clamped before the cast, since converting a double outside the int64_t range is
        // undefined. 2.9 becomes 2 and -2.9 becomes -2.
        return static_cast<int64_t>(std::trunc(std::clamp(d, -LIMIT, LIMIT)));
    }
    return std::nullopt;
}

// The file's top-level object, or an empty object.
json read_object(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return json::object();
    // Room for one byte more than allowed: if that byte gets filled, the file is too large and is
    // refused without reading the rest.
    std::string text(MAX_FILE + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_FILE) return json::object();
    // With exceptions off, broken JSON comes back as a discarded value, which is not an object and
    // so ends as the empty one.
    json doc = json::parse(text, nullptr, false);
    return doc.is_object() ? doc : json::object();
}

std::string text_field(const json& obj, const char* key, size_t max_chars) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? one_line(it->get<std::string>(), max_chars) : std::string();
}

// Adapts the engine's client to the Transport interface, copying its response into a Reply. The
// certificates are kept as a member because each request is given them anew.
class HttpsTransport : public Updater::Transport {
public:
    explicit HttpsTransport(std::string ca_pem) : _ca_pem(std::move(ca_pem)) {}
    bool get(const std::string& url, double timeout_s, size_t max_body,
             std::function<void(const Reply&)> done) override {
        HttpsRequest rq{.url = url, .timeout_s = timeout_s, .max_body = max_body, .ca_pem = _ca_pem};
        return _http.get(rq, [done = std::move(done)](const HttpsResponse& r) {
            done({.ok = r.ok(), .status = r.status, .body = r.body, .reason = r.reason});
        }) != 0;
    }
    void poll() override { _http.poll(); }

private:
    std::string _ca_pem;
    HttpsClient _http;
};

}  // namespace

const char* Updater::word(State s) {
    switch (s) {
        case State::OFF:
            return "off";
        case State::CHECKING:
            return "checking";
        case State::AVAILABLE:
            return "available";
        case State::CURRENT:
            return "current";
        case State::FAILED:
            return "failed";
    }
    return "off";
}

std::unique_ptr<Updater::Transport> Updater::https_transport(std::string ca_pem) {
    return std::make_unique<HttpsTransport>(std::move(ca_pem));
}

Updater::Updater() : Updater(Deps{}) {}

// Touches no file and no network; that waits for start(), so the object can be built before the
// resources are needed.
Updater::Updater(Deps deps) : _deps(std::move(deps)) {
    name = "Updater";
}

Updater::~Updater() = default;

void Updater::start() {
    // Both ready() and check() come here, in either order, and the first call does the work.
    if (_started) return;
    _started = true;
    if (!_deps.transport) _deps.transport = https_transport();
    const std::string info =
        _deps.build_info_path.empty() ? Assets::fs_path(BUILD_INFO) : _deps.build_info_path;
    const std::string config = _deps.config_path.empty() ? Assets::fs_path(CONFIG) : _deps.config_path;
    // An unreadable file gives code 0 and an empty name, so an answer with a positive code then
    // counts as newer.
    const BuildInfo me = read_build_info(info);
    my_code = me.code;
    my_name = me.name;
    url = read_check_address(config);
}

void Updater::process(double) {
    // Replies are delivered from inside this call, so without it a check stays at CHECKING. Before
    // start() there may be no transport yet.
    if (_deps.transport) _deps.transport->poll();
}

void Updater::check() {
    start();
    const bool headless = _deps.headless ? *_deps.headless : Window::is_headless();
    // Leaves the state as it was and signals nothing: after a first call that stops here it is
    // still OFF.
    if (!Links::is_safe_https(url) || headless) return;
    state = State::CHECKING;
    // Capturing this is sound because _deps owns the transport, which goes away together with the
    // updater and by its contract doesn't call back afterwards.
    const bool started =
        _deps.transport->get(url, TIMEOUT_S, MAX_ANSWER, [this](const Transport::Reply& r) { _on_reply(r); });
    if (!started) {
        _fail();
        return;
    }
    _emit();
}

void Updater::_on_reply(const Transport::Reply& r) {
    // ok only says that a whole answer came, so a 404 page passes the first test and needs the
    // second.
    if (!r.ok || r.status != 200) {
        _fail();
        return;
    }
    read_answer(r.body);
}

void Updater::read_answer(std::string_view text) {
    // Parsed into a local first: a bad answer changes only the state, and the fields of an earlier
    // good one remain.
    UpdateParse p = parse(text, url);
    if (!p.ok) {
        _fail();
        return;
    }
    latest_code = p.answer.code;
    latest_name = std::move(p.answer.name);
    latest_notes = std::move(p.answer.notes);
    apk_url = std::move(p.answer.apk_url);
    // With my_code 12, an answer of 13 is AVAILABLE, while 12 or 11 is CURRENT.
    state = latest_code > my_code ? State::AVAILABLE : State::CURRENT;
    _emit();
}

void Updater::_fail() {
    state = State::FAILED;
    _emit();
}

bool Updater::open_download() {
    // Empty until a good answer has been read; the state isn't consulted.
    if (apk_url.empty()) return false;
    return _deps.open_link ? _deps.open_link(apk_url) : Links::open(apk_url);
}

std::string Updater::title_text() const {
    switch (state) {
        case State::AVAILABLE:
            return fill(TITLE_AVAILABLE, latest_name);
        case State::CHECKING:
            return TITLE_CHECKING;
        case State::CURRENT:
            return fill(TITLE_CURRENT, my_name);
        case State::FAILED:
            return TITLE_FAILED;
        case State::OFF:
            break;
    }
    return TITLE_OFF;
}

std::string Updater::sub_text() const {
    if (state == State::AVAILABLE) {
        std::string s = SUB_AVAILABLE;
        if (!latest_notes.empty()) s += "  —  " + latest_notes;
        return s;
    }
    return state == State::FAILED ? SUB_FAILED : "";
}

std::string Updater::main_note() const {
    return available() ? MAIN_NOTE : "";
}

std::string Updater::folder_of(std::string_view check_url) {
    if (!check_url.starts_with(HTTPS)) return "";
    const std::string_view rest = check_url.substr(HTTPS.size());
    // The host ends at the first of these characters, or at the end of the text when there is
    // none.
    const size_t host_end = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view host = rest.substr(0, host_end);
    std::string_view path = rest.substr(host_end);
    // The query goes before the last slash is looked for, as it may hold slashes itself:
    // /a/b/check.json?x=/y must give /a/b and not a piece of the query. A file directly under the
    // host leaves an empty path.
    path = path.substr(0, std::min(path.find_first_of("?#"), path.size()));
    const size_t last = path.rfind('/');
    path = last == std::string_view::npos ? std::string_view() : path.substr(0, last);
    return std::string(HTTPS) + std::string(host) + std::string(path);
}

// Fills the answer only after the last check, so a refusal returns ok false, a reason and an
// untouched default answer.
UpdateParse Updater::parse(std::string_view text, std::string_view check_url) {
    UpdateParse out;
    auto refuse = [&](const char* why) {
        out.reason = why;
        return out;
    };
    // Repeated here because read_answer() can be called with text that didn't come through the
    // transport's limit.
    if (text.size() > MAX_ANSWER) return refuse("the answer is too long");
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return refuse("the answer is not a JSON object");
    const auto code = doc.find("code");
    if (code == doc.end()) return refuse("the answer has no code");
    const std::optional<int64_t> number = whole_number(*code);
    if (!number) return refuse("the answer's code is not a number");

    std::string apk = DEFAULT_APK;
    // A missing or non-string entry falls back to the default name instead of failing the answer.
    if (auto it = doc.find("apk"); it != doc.end() && it->is_string()) apk = it->get<std::string>();
    std::string link;
    if (std::string_view(apk).starts_with(HTTPS)) {
        link = apk;
    } else {
        const std::string folder = folder_of(check_url);
        if (folder.empty()) return refuse("the check address is not an https address");
        link = folder + "/" + apk;
    }
    // Tested on the finished link, so a full address from the answer and one joined from the
    // folder meet the same rule.
    if (!Links::is_safe_https(link)) return refuse("the download link is not a plain https link");

    out.ok = true;
    out.answer.code = *number;
    out.answer.name = text_field(doc, "name", MAX_NAME);
    out.answer.notes = text_field(doc, "notes", MAX_NOTES);
    out.answer.apk_url = std::move(link);
    return out;
}

BuildInfo Updater::read_build_info(const std::string& path) {
    const json doc = read_object(path);
    BuildInfo b;
    // A code that isn't a number counts as 0, the same as a missing one.
    if (auto it = doc.find("code"); it != doc.end()) b.code = whole_number(*it).value_or(0);
    b.name = text_field(doc, "name", MAX_NAME);
    return b;
}

std::string Updater::read_check_address(const std::string& path) {
    const json doc = read_object(path);
    auto it = doc.find("url");
    if (it == doc.end() || !it->is_string()) return "";
    const std::string s = it->get<std::string>();
    const char* blanks = " \t\r\n\v\f";
    const size_t a = s.find_first_not_of(blanks);
    // Handles empty and all-blank text, so the search from the end below is sure to find a
    // character. For " x " the first and last are both at 1, which keeps one character.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

}  // namespace zumro
