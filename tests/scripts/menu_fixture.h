// The menu on its own, headless: a fake host with a manual clock, a sound
// manager on the recording backend over a small folder of sound files, a
// picture loader that "has" only the pictures a test names, and the input
// router, so that presses, taps and drags go through the passes as in play.
//
//   MenuFixture f;                                   // a desktop; MenuFixture f(true): touch UI
//   MenuFixture g(false, {1280, 720}, {"res://art/plat/e003_bg.jpg"});   // that picture exists
//   f.page("t", {{.title = "a"}, {.title = "b", .sub = "..."}});   // shows page "t"
//   f.press(Key::DOWN);
//   f.touch(0, true, {900, 400});  f.frame();
//   EXPECT_EQ(f.menu->sel, 1);
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/input_router.h"
#include "engine/scene_tree.h"
#include "engine/ui_button.h"
#include "engine/ui_scroll_container.h"
#include "scripts/assets.h"
#include "scripts/audio.h"
#include "scripts/menu.h"
#include "scripts/menu_themes.h"
#include "tests/scripts/fake_sound_backend.h"
#include "tests/scripts/input_events.h"

namespace zumro::test {

class FakeMenuHost : public MenuHost {
public:
    ManualClock clock;
    bool touch = false;
    bool game = false;
    bool picture_scene = false;
    int64_t paused_until = 0;
    Audio* sound = nullptr;
    Menu* menu = nullptr;
    std::vector<std::string> music;  // what menu_music() played, in order
    int plat_world = 0, sound_group = 0, voice_section = 0;
    std::shared_ptr<Font> ui_font = Assets::arabic_font(700);

    std::shared_ptr<Font> font() const override { return ui_font; }
    bool touch_ui() const override { return touch; }
    Audio* audio() override { return sound; }
    int64_t now_ms() const override { return static_cast<int64_t>(clock.ticks_msec()); }
    bool game_running() const override { return game; }
    bool picture_scene_showing() const override { return picture_scene; }
    int64_t input_paused_until() const override { return paused_until; }
    void menu_music() override {
        music.emplace_back(
            MenuThemes::get(menu && !menu->cur_theme.empty() ? menu->cur_theme : "default").music);
    }
    int open_plat_world() const override { return plat_world; }
    int open_sound_group() const override { return sound_group; }
    int open_voice_section() const override { return voice_section; }
};

class MenuFixture {
public:
    std::string dir;  // the resource folder of the sound files
    SceneTree tree;
    InputRouter router{tree};
    FakeMenuHost host;
    FakeSoundBackend* backend = nullptr;
    Audio* audio = nullptr;
    Menu* menu = nullptr;
    std::set<std::string> pictures;       // resource paths that "exist"
    std::vector<std::string> looked_for;  // every load the backdrop asked for
    uint64_t frame_no = 0;

    // pics: the pictures that exist, from the start (the backdrop looks early).
    explicit MenuFixture(bool touch = false, Vec2 vp = {1280, 720}, std::set<std::string> pics = {})
        : pictures(std::move(pics)) {
        char pattern[] = "/tmp/zumro-menu-XXXXXX";
        dir = std::string(mkdtemp(pattern));
        for (const char* f : {"sfx/s_ui_click.ogg", "sfx/s_diamond_tink.ogg"}) {
            std::filesystem::path p = std::filesystem::path(dir) / "audio" / f;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << "0.3";
        }
        host.touch = touch;
        host.clock.usec = 100'000'000;  // well past every "long ago" start value
        auto b = std::make_unique<FakeSoundBackend>();
        backend = b.get();
        ResourceRoots roots{dir, dir};
        audio = tree.root()->add_child(std::make_unique<Audio>(
            std::move(b), [this] { return host.now_ms(); }, 7,
            [roots](const std::string& p) { return Assets::fs_path(p, roots); }));
        host.sound = audio;
        menu = tree.root()->add_child(std::make_unique<Menu>(host, [this](const std::string& path) {
            looked_for.push_back(path);
            return pictures.count(path) ? std::make_shared<Texture>() : nullptr;
        }));
        host.menu = menu;
        menu->build_ui();
        menu->layout(vp);
        frame();
    }
    ~MenuFixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void page(const std::string& key, std::vector<MenuItem> items, const std::string& title = "صفحة") {
        menu->builders[key] = [items, title] { return MenuPage{title, items}; };
        menu->show_page(key);
    }

    void frame(double dt = 1.0 / 60.0) {
        host.clock.advance_usec(static_cast<uint64_t>(dt * 1e6));
        tree.advance(dt);
        menu->frame(dt, ++frame_no);
        tree.end_frame();
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    void wait_ms(int ms) { host.clock.advance_usec(static_cast<uint64_t>(ms) * 1000); }

    void feed(InputEvent e) { tree.feed_input(e); }
    void press(Key k, bool repeat = false) {
        InputEvent e = key_event(k, true, repeat);
        feed(e);
        if (!e.handled) menu->key(e);  // the shell's unhandled pass
    }
    // A finger, as the input layer reports it: the touch, then (first finger) its mouse copy.
    void touch(int finger, bool down, Vec2 p) {
        feed(touch_event(finger, down, p));
        if (finger == 0) feed(mouse_button_event(down, p, true));
    }
    void touch_move(int finger, Vec2 from, Vec2 to) {
        feed(touch_drag_event(finger, to, to - from));
        if (finger == 0) feed(mouse_motion_event(to, to - from, true));
    }
    void mouse_move(Vec2 from, Vec2 to) { feed(mouse_motion_event(to, to - from)); }
    void mouse_button(bool down, Vec2 p) { feed(mouse_button_event(down, p)); }
    void click(Vec2 p) {
        mouse_move(p - Vec2(1, 0), p);
        mouse_button(true, p);
        mouse_button(false, p);
    }

    // The centre of row i on the canvas, as laid out now.
    Vec2 row_centre(int i) {
        menu->list_scroll->update_layout();
        Rect2 r = menu->rows[static_cast<size_t>(i)]->get_global_rect();
        return r.pos + r.size * 0.5f;
    }

    // Sound effects started so far, by file name.
    std::vector<std::pair<std::string, float>> effects() {
        std::vector<std::pair<std::string, float>> out;
        for (int p : audio->sfx_pool())
            if (backend->at(p).plays > 0) out.emplace_back(backend->file_of(p), backend->at(p).pitch);
        return out;
    }
};

}  // namespace zumro::test
