// Updater: asks the build's check address whether a newer build exists, and
// offers its download link. The game itself downloads and installs nothing.
//
//   auto* up = shell->add_child(std::make_unique<Updater>());
//   up->changed = [&] { rebuild_page_if_main_or_settings(); };
//   up->check();                        // once at start-up; again on the row's press
//   // the settings row, shown while up->has_address():
//   row(up->title_text(), up->sub_text());
//   on_press: up->available() ? up->open_download() : up->check();
//   // the main page's settings row, second line: up->main_note()
//
// It reads `build_info.json` (`code`, `name`) and `update_config.json`
// (`url`) from the resources once, at start() (entering the tree, or the
// first check() if that comes first). It checks only when the address is a
// plain https link and the display is not headless. A desktop build ships
// no update_config.json unless one is configured (CMake ZUMRO_UPDATE_URL).
//
// Safety: the answer travels over the engine's HTTPS client (certificates
// verified, no redirects, at most MAX_ANSWER bytes, TIMEOUT_S); parse() is
// a pure function of the text and the address; a relative `apk` is placed
// under the address's folder as parsed from the address (scheme, host,
// path without its last segment), so the host never changes; an answer
// whose link is not a plain https link (engine/links.h) counts as failed;
// names and notes are cut to a sane length and kept on one line. Only
// open_download() opens a link, only that one, and only through the
// system's handler for links; call it only on the player's press.
//
// The request's completion arrives in process() on the main thread, which
// polls the transport each frame; it never waits. Destroying the checker
// cancels what is under way. Main thread only. Nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/node.h"

namespace zumro {

// What a good answer says, as parse() reads it.
struct UpdateAnswer {
    int64_t code = 0;
    std::string name{};
    std::string notes{};
    std::string apk_url{};  // always a plain https link
};

struct UpdateParse {
    bool ok = false;
    std::string reason{};
    UpdateAnswer answer{};
};

// This build, from build_info.json.
struct BuildInfo {
    int64_t code = 0;
    std::string name{};
};

class Updater : public Node {
public:
    enum class State : uint8_t { OFF, CHECKING, AVAILABLE, CURRENT, FAILED };
    static const char* word(State s);  // "off", "checking", ...

    static constexpr double TIMEOUT_S = 12;
    static constexpr size_t MAX_ANSWER = 64 * 1024;  // bytes
    static constexpr size_t MAX_NAME = 40;           // characters
    static constexpr size_t MAX_NOTES = 240;         // characters
    static constexpr const char* DEFAULT_APK = "zumro.apk";
    static constexpr const char* BUILD_INFO = "res://build_info.json";
    static constexpr const char* CONFIG = "res://update_config.json";

    // What carries the request: the engine's HTTPS client in the game, a
    // fake in tests. `done` is called from poll(), never after the
    // transport is gone.
    class Transport {
    public:
        struct Reply {
            bool ok = false;  // a whole answer came (any HTTP status)
            long status = 0;
            std::string body{};
            std::string reason{};
        };
        virtual ~Transport() = default;
        // Starts a GET; false when it cannot even start.
        virtual bool get(const std::string& url, double timeout_s, size_t max_body,
                         std::function<void(const Reply&)> done) = 0;
        virtual void poll() = 0;
    };
    // ca_pem not empty: trust only these certificates (tests with a local server).
    static std::unique_ptr<Transport> https_transport(std::string ca_pem = {});

    struct Deps {
        std::unique_ptr<Transport> transport{};               // null: https_transport()
        std::optional<bool> headless{};                       // none: the window's answer
        std::string build_info_path{};                        // "": BUILD_INFO through Assets::fs_path
        std::string config_path{};                            // "": CONFIG through Assets::fs_path
        std::function<bool(const std::string&)> open_link{};  // null: Links::open
    };
    Updater();
    explicit Updater(Deps deps);
    ~Updater() override;

    // Reads the two files (once).
    void start();
    void ready() override { start(); }
    void process(double) override;

    void check();
    bool available() const { return state == State::AVAILABLE; }
    bool has_address() const { return !url.empty(); }
    std::string title_text() const;
    std::string sub_text() const;
    // The main page's settings row's second line ("" unless available).
    std::string main_note() const;
    // Opens apk_url with the system's handler for links; false when there
    // is none or it was refused.
    bool open_download();
    // Reads an answer text into the fields and the state, as a completed
    // request does; a bad answer fails the check.
    void read_answer(std::string_view text);

    // The pure parts.
    static UpdateParse parse(std::string_view text, std::string_view check_url);
    // "https://host/a/b/check.json?x" -> "https://host/a/b"; "https://host" -> itself.
    static std::string folder_of(std::string_view check_url);
    static BuildInfo read_build_info(const std::string& path);
    static std::string read_check_address(const std::string& path);

    // Signal: a check started or ended (also on failure).
    std::function<void()> changed;

    std::string url;
    int64_t my_code = 0;
    std::string my_name;
    int64_t latest_code = 0;
    std::string latest_name, latest_notes;
    std::string apk_url;
    State state = State::OFF;

private:
    void _on_reply(const Transport::Reply& r);
    void _fail();
    void _emit() {
        if (changed) changed();
    }

    Deps _deps;
    bool _started = false;
};

}  // namespace zumro
