/*
 * Joins the race flow to the engine's scene tree. ready builds the sound and host adapters, then
 * the flow that holds pointers to them, then the touch buttons and the first race. Each frame
 * samples the touch state, advances the flow and rebuilds the panel widgets if the flow's panel
 * serial has moved; draw passes the flow to the view. The flow calls back through Host to leave,
 * save, vibrate or arrange the buttons.
 */
#include "racing/game.h"

#include <chrono>
#include <random>
#include <utility>

#include "engine/app_loop.h"
#include "engine/cmdline.h"
#include "engine/font.h"
#include "engine/haptics.h"
#include "engine/scene_tree.h"
#include "engine/ui_button.h"
#include "engine/ui_color_rect.h"
#include "engine/ui_label.h"
#include "engine/window.h"
#include "scripts/assets.h"
#include "scripts/audio.h"
#include "scripts/plate_button.h"
#include "scripts/progress.h"
#include "scripts/touch_controls.h"

namespace zumro::race {

using Paint = zumro::Color;
using P2 = zumro::Vec2;

RaceOptions RaceOptions::read() {
    RaceOptions o;
    o.race_bot = CmdLine::int_value("--race-bot=", 0);
    if (auto shot = CmdLine::value("--shot=")) o.shot_path = *shot;
    // The default of -1 keeps the shot off, since process asks for a frame number of at least 0.
    o.shot_frame = CmdLine::int_value("--shot-frame=", -1);
    o.touch = CmdLine::has("--touch");
    return o;
}

// The shell's sound manager under the flow's names.
struct Game::Sound : RaceSound {
    Audio& audio;
    explicit Sound(Audio& a) : audio(a) {}
    void sfx(std::string_view key, double vol, double pitch, int gap_ms) override {
        audio.sfx(std::string(key), vol, pitch, gap_ms);
    }
    void play_music(std::string_view key, double fade) override { audio.play_music(std::string(key), fade); }
    void set_ambience(std::string_view bed, double level) override {
        audio.amb_target[std::string(bed)] = level;
    }
};

// What only the node can do for the flow.
struct Game::Host : RaceHost {
    Game& g;
    bool left = false;
    explicit Host(Game& game) : g(game) {}

    void leave() override {
        if (left) return;  // the shell frees the node at the end of the frame; once is enough
        left = true;
        // Copied before control passes to the shell, which reads the last race from the node.
        g.level_g = g._flow->level_g;
        if (g.app)
            g.app->back_from_racing();
        else if (g.get_tree())
            g.get_tree()->quit();
    }
    void save() override {
        if (g.app) g.app->progress().save_to();
    }
    void buzz(int ms) override { TouchControls::buzz(ms); }
    void begin_arrange() override {
        if (g._touch) g._touch->begin_arrange();
    }
    void store_touch_offsets() override {
        if (!g.app) return;
        // The offsets have to reach the progress record before it is saved, or the file would keep
        // the old layout.
        g.app->progress().set_touch_offsets(TouchControls::settings().offsets);
        g.app->progress().save_to();
    }
};

Game::Game() = default;
Game::~Game() = default;

void Game::ready() {
    // A tree that already has a router keeps it; a second one is made only where there is none,
    // and exit_tree drops it again.
    if (!get_tree()->input_router) _own_router = std::make_unique<InputRouter>(*get_tree());
    _font = app && app->font() ? app->font() : Assets::arabic_font(600);
    _opt = RaceOptions::read();
    _ui = add_child(std::make_unique<Node>());
    _ui->layer = RaceView::HUD_LAYER;
    // Panels under the touch buttons: gas, brake and menu stay in sight over a panel.
    _panels = _ui->add_child(std::make_unique<Node>());

    // Without a shell or its audio this stays null, and the flow puts its own silent sound in its
    // place. The flow keeps bare pointers to the sound and the host; both are declared before it
    // in the class, so they are destroyed after it.
    if (app && app->audio()) _sound = std::make_unique<Sound>(*app->audio());
    _host = std::make_unique<Host>(*this);
    // The endless seeds and the effects need not repeat from run to run, but
    // under a fixed frame step (shots, tests) the same words give the same picture.
    const uint64_t seed =
        AppLoop::fixed_step_from_env()
            ? FIXED_SEED
            : static_cast<uint64_t>(std::random_device{}()) << 32 ^
                  static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    _flow = std::make_unique<RaceFlow>(RaceFlowEnv{.progress = app ? &app->progress() : nullptr,
                                                   .sound = _sound.get(),
                                                   .host = _host.get(),
                                                   .seed = seed});
    // Shown at once with --touch or on a phone; a touch screen shows them at its first touch.
    const bool shown = _opt.touch || Window::is_mobile_build();
    // On a handheld or a touch-enabled shell the buttons are created even when not shown yet, so
    // that there is something to reveal later.
    if (shown || Haptics::is_handheld() || (app && app->touch_ui())) _make_touch(shown);
    _flow->set_viewport({_vp.x, _vp.y});
    _sync_touch();
    _flow->start(level_g, _opt.race_bot);
    // The flow may have clamped the number or turned a negative one into -1, so the node takes
    // over the value really used.
    level_g = _flow->level_g;
}

// The callbacks use the flow without a null check, so this must run after the flow is made and the
// buttons must not outlive it.
void Game::_make_touch(bool shown) {
    auto t = std::make_unique<TouchControls>();
    t->kind = "racing";
    t->font = _font;
    t->visible = shown;
    t->on_pressed = [this](std::string_view name) { _flow->touch_pressed(name); };
    t->on_arrange_changed = [this](bool on) { _flow->arrange_changed(on); };
    t->on_arranged = [this] { _flow->arranged(); };
    _touch = _ui->add_child(std::move(t));
    // Until the first draw reports the real viewport this lays out for the default 1280 x 720.
    _touch->layout(_vp, 0, 0);
}

void Game::_sync_touch() {
    TouchView& tv = _flow->touch;
    // Cleared first, so that without buttons the flow sees no touch and no held pedal.
    tv = {};
    if (!_touch) return;
    _touch->set_mode("play");  // gas, brake and menu stay on screen in every mode
    tv.exists = true;
    tv.visible = _touch->visible;
    tv.play = _touch->mode() == "play";
    tv.arranging = _touch->arrange();
    tv.gas = _touch->is_held("gas");
    tv.brake = _touch->is_held("brake");
}

void Game::process(double delta) {
    if (!_flow) return;
    // Sampled before the flow's frame, so the steps taken in it use the pedals as they are held
    // now.
    _sync_touch();
    _flow->frame(delta);
    level_g = _flow->level_g;
    // The exchange reads and clears the flag in one go. Forcing is needed after a resize because
    // the panel's serial hasn't changed, only the size it was laid out for.
    _sync_panel(std::exchange(_panel_stale, false));
    if (!_opt.shot_path.empty() && _opt.shot_frame >= 0 && _flow->frame_no == _opt.shot_frame && get_tree())
        get_tree()->capture_frame(_opt.shot_path, true);
}

void Game::_sync_panel(bool force) {
    const RaceFlow& f = *_flow;
    // The serial moves on showing as well as on closing, so a panel replaced by another within one
    // frame is noticed too, which a test for presence would miss.
    if (!force && f.panel_serial == _panel_serial) return;
    _panel_serial = f.panel_serial;
    if (_panel) {
        _panel->queue_free();
        // Forgotten at once, so panel_node never returns widgets that are on their way out.
        _panel = nullptr;
    }
    if (!f.panel) return;
    const Panel& p = *f.panel;

    // The whole screen: it dims the race and keeps pointers from what lies behind.
    auto dim = std::make_unique<ColorRect>();
    dim->color = Paint(0, 0, 0, 0.5f);
    dim->mouse_filter = MouseFilter::STOP;
    dim->set_rect({{0, 0}, _vp});
    auto* panel = _panels->add_child(std::move(dim));
    _panel = panel;

    const float n = static_cast<float>(p.entries.size());
    // Centres the block for any number of buttons. With three in a height of 720, y0 is 130: the
    // title starts there, the line at 210, the buttons at 280, 370 and 460, and the last one ends
    // at 536.
    const float y0 = _vp.y / 2 - 40 * n - 110;
    const auto text = [&](const std::string& s, float y, float h, float size, Paint col, float outline) {
        auto* l = panel->add_child(std::make_unique<Label>());
        l->set_rect({{0, y}, {_vp.x, h}});
        l->text = s;
        l->font = _font;
        l->font_size = size;
        l->color = col;
        l->outline_size = outline;
        l->outline_color = Paint(0, 0, 0, 1);
        l->align = HAlign::CENTER;
        l->valign = VAlign::CENTER;
        l->direction = TextDirection::RTL;
    };
    text(p.title, y0, 70, 54, Paint(1, 0.9f, 0.5f), 10);
    text(p.line, y0 + 80, 44, 32, Paint(1, 0.96f, 0.85f), 8);

    for (size_t i = 0; i < p.entries.size(); ++i) {
        auto* b = add_plate_button(*panel, p.entries[i].text, _font, 38);
        b->set_rect({{(_vp.x - 520) / 2, y0 + 150 + 90.0f * static_cast<float>(i)}, {520, 76}});
        use_plate_text(*b);
        // Copied for the closure: a press can close or replace the flow's panel, and a reference
        // into it would then dangle.
        const PanelEntry entry = p.entries[i];
        b->on_pressed = [this, entry] {
            if (_flow) _flow->press(entry);
        };
    }
}

void Game::input(InputEvent& e) {
    if (!_flow) return;
    if (e.type == InputEvent::Type::BACK) {
        _flow->back_request();
        e.handled = true;
    } else if (e.type == InputEvent::Type::FOCUS_LOST) {
        // Left unhandled, unlike the back request, so the event is not claimed for the race alone.
        _flow->focus_lost();
    }
}

void Game::unhandled_input(InputEvent& e) {
    if (!_flow || e.type != InputEvent::Type::KEY) return;
    // The flow also claims releases and repeats of its own keys; other keys go on unhandled.
    if (_flow->key(e.key, e.pressed, e.repeat)) e.handled = true;
}

void Game::exit_tree() {
    // Done while the flow and the sound adapter still exist, since silencing goes through both.
    if (_flow) _flow->leave_tree();
    _own_router.reset();
}

void Game::draw(Canvas& c) {
    if (!_flow) return;
    const P2 vp = c.get_viewport();
    // The viewport size is learned only here, so the flow and the buttons get a new one before the
    // view draws with it.
    if (vp != _vp) {
        _vp = vp;
        _flow->set_viewport({vp.x, vp.y});
        if (_touch) _touch->layout(vp, 0, 0);
        _panel_stale = true;  // placed again at the next frame
    }
    _view.draw(c, *_flow, _font.get());
}

}  // namespace zumro::race
