/*
 * Ties the classic cave game to the engine's scene tree: ready() builds the parts and wires them
 * to a CaveFlow, which decides what happens. Each process() advances the flow first, then brings
 * sound, camera, lamp, menu, pause panel and touch controls into line with it. draw() reads the
 * same flow state and paints the world below the interface. Input goes to the flow as requests,
 * and the flow reaches back through Host for things that need this node. Most entry points return
 * early while no flow exists.
 */
#include "classic/scripts/game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "classic/scripts/cave_screen_art.h"
#include "classic/scripts/game_caves.h"
#include "classic/scripts/levels.h"
#include "classic/scripts/story.h"
#include "engine/app_loop.h"
#include "engine/cmdline.h"
#include "engine/files.h"
#include "engine/font.h"
#include "engine/scene_tree.h"
#include "engine/ui_button.h"
#include "engine/ui_picture.h"
#include "engine/window.h"
#include "scripts/assets.h"
#include "scripts/audio.h"
#include "scripts/plate_button.h"
#include "scripts/progress.h"

namespace zumro::cave {

namespace {

// The lamp's picture: white, its alpha falling from the centre to 256 px out.
Image lamp_gradient() {
    constexpr int N = 512;
    Image img(N, N, 4);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Distance from the centre in units of 256 px, measured at pixel centres. It reaches
            // about 1.41 in the corners, outside the lamp's circle.
            const float t = std::hypot(x + 0.5f - N / 2.0f, y + 0.5f - N / 2.0f) / (N / 2.0f);
            uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            // Clamped before the cast, since a value above 255 would wrap round in a byte and
            // leave a dark spot.
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(CaveCamera::lamp_alpha(t), 0.0f, 1.0f) * 255));
        }
    }
    return img;
}

TextStyle label(float size, Color col, float outline, TextAlign align) {
    TextStyle st;
    st.size = size;
    st.color = col;
    st.outline_size = outline;
    st.outline_color = Color(0, 0, 0, 1);
    st.direction = TextDirection::RTL;
    st.align = align;
    return st;
}

// The drawn stand-in of a chapter card lies under the story screen's
// darker shade.
constexpr float CARD_GAIN = 1.8f;
constexpr float CARD_SHARE = 0.62f;  // of the screen's height, down to the text box

// A picture placed in a box as a Picture widget would place it.
void draw_picture(Canvas& c, const Texture& tex, PictureFit fit, Rect2 box) {
    const Picture::Placement p = Picture::place(
        fit, box.size, Vec2(static_cast<float>(tex.width()), static_cast<float>(tex.height())));
    // Draws only the source part that the placement picked, with the destination moved from
    // box-relative to screen coordinates.
    c.draw_texture_rect(tex.ref(), {box.pos + p.dst.pos, p.dst.size}, Color(), {.src = p.src});
}

// By PauseRow.
constexpr const char* PAUSE_LABELS[] = {"متابعة", "ترتيب الأزرار", "قائمة المغارات", "القائمة الرئيسية"};

}  // namespace

// What only the node can do for the flow.
struct Game::Host : CaveHost {
    // A plain reference back to the owner, so the host must not be used after its Game is gone.
    Game& g;
    explicit Host(Game& game) : g(game) {}

    // Inside the shell this returns to its menu; stand-alone it ends the program, and without a
    // tree it does nothing.
    void leave() override {
        if (g.app)
            g.app->back_to_menu();
        else if (g.get_tree())
            g.get_tree()->quit();
    }
    void story_done() override {
        if (g.story_done) g.story_done();
    }
    // A new attempt may bring a cave of another size, so the camera is fitted again.
    void attempt_started() override { g._refit(); }
    void toggle_fullscreen() override {
        // Stand-alone the node cannot reach the window; the shell can.
        if (g.app) g.app->toggle_fullscreen();
    }
    void save_screenshot() override {
        if (g.get_tree()) g.get_tree()->capture_frame("screenshot.png", false);
    }
    bool zoom_step() override { return g._cam.zoom_step(); }
    void gear_shifted(int gear, std::string_view speed_name) override {
        // The gear is stored in the shared touch settings even when no touch controls exist; only
        // the note needs them.
        TouchControls::settings().gear_no = gear;
        if (g._touch) g._touch->show_note("جير " + std::to_string(gear) + ": " + std::string(speed_name));
    }
    void begin_arrange() override {
        if (g._touch) g._touch->begin_arrange();
    }
    void frame_rig(double delta, bool moving) override;
};

// The puppet's footfalls and scoops: their sounds go the way of every cave
// effect, their dust into the effects' particle list.
struct Game::HeroLink : CaveHeroFx {
    Game& g;
    explicit HeroLink(Game& game) : g(game) {}

    void sfx(std::string_view event, double volume, double pitch, int gap_ms) override {
        g._sound->sfx(std::string(event), volume, pitch, gap_ms);
    }
    void dust(Vec2 p, Vec2 v, double life, Color c, double size, double gravity) override {
        g._fx->spawn(p, v, static_cast<float>(life), c, static_cast<float>(size),
                     static_cast<float>(gravity));
    }
};

// Defined below HeroLink because converting *_hero_link to its CaveHeroFx base needs the complete
// type.
void Game::Host::frame_rig(double delta, bool moving) {
    g._hero.update(delta, moving, g._flow->sim, g._hero_view(), *g._hero_link);
}

// Gathers the flow's current state for the puppet. It is built afresh for every update and every
// draw, so the two never work from a stored view that has gone out of date.
CaveHeroView Game::_hero_view() const {
    const CaveFlow& f = *_flow;
    CaveHeroView v;
    v.anim = f.anim;
    v.flinch = f.fb.flinch;
    v.flinch_dir = f.fb.flinch_dir;
    v.stop_t = f.stop_t;
    v.clock_scale = f._clock_scale();
    v.falling_above = f._falling_above();
    if (_fx) v.dust = _fx->dust_col();
    return v;
}

// Constructor and destructor are defined here, where Host and HeroLink are complete types, as the
// owning pointers to them require.
Game::Game() = default;
Game::~Game() = default;

void Game::ready() {
    // A router already present in the tree is used as it is; a second one is made only when there
    // is none, and exit_tree() drops it.
    if (!get_tree()->input_router) _own_router = std::make_unique<InputRouter>(*get_tree());
    CaveOptions opt = CaveOptions::read(CmdLine::words());
    // Caves set on the node before ready() take the place of the built-in list.
    CaveList levels = caves.empty() ? GameCaves::all() : caves;
    // A cave that is found replaces the whole list with itself alone. If it is missing, the list
    // stays and a note goes into the options handed to the flow.
    if (opt.dev_original) {
        const std::string path = Files::resource_dir() + "../dev-reference/originals.txt";
        if (std::optional<CaveDef> c = Levels::dev_original(path, *opt.dev_original)) {
            c->id = "dev";
            c->world = 0;
            c->n = 0;
            c->tutorial = false;
            levels = {std::move(*c)};
        } else {
            opt.notes.push_back("--dev-original=" + std::to_string(*opt.dev_original) + ": no such cave in " +
                                path + "; ignored");
        }
    }
    _cam.cam_cell = opt.cam_cell;

    // The shell's interface font is the same face; stand-alone the node loads it.
    _font = app && app->font() ? app->font() : Assets::arabic_font(700);
    _lamp = Texture::from_image(lamp_gradient(), false);
    _ui = add_child(std::make_unique<Node>());
    _ui->layer = UI_LAYER;

    // The host and the hero link come first: the flow receives the host as a raw pointer, and the
    // callbacks set below use the link.
    _host = std::make_unique<Host>(*this);
    _hero_link = std::make_unique<HeroLink>(*this);
    _hero.load_poses();
    // The puppet needs three things to agree: no --no-rig style option set, and, inside the shell,
    // the player's progress allowing it. Stand-alone only the option counts.
    _hero.setup_rig(!opt.no_rig && (!app || app->progress().hero_puppet), opt.rig_dev_dir);
    _renderer.font = _font;
    // Looks up _flow when called, not now; the flow is created further down.
    _renderer.draw_hero = [this](Canvas& c, Vec2 pos) { _hero.draw(c, pos, _flow->sim, _hero_view()); };
    _sound = CaveAudio::make(app ? app->audio() : nullptr);
    // The puppet makes its own footfalls and scoops; without it the events sound.
    _sound->hero_puppet = _hero.rig != nullptr;
    // With a fixed frame step (shots, tests) the particles repeat as well.
    CaveEffects::Uniform rand01;
    if (AppLoop::fixed_step_from_env()) {
        // The generator is shared, so copies of the callable continue one sequence instead of each
        // repeating it from the seed.
        auto rng = std::make_shared<Random>(0x5eed5ULL);
        rand01 = [rng] { return rng->next_double(); };
    }
    _fx = std::make_unique<CaveEffects>(std::move(rand01));
    _fx->on_dig = [this](int dir) { _hero.on_dig(dir); };
    // Like draw_hero, this reads _flow at call time, so effects must not report a step before the
    // flow has been made.
    _fx->on_step = [this] { _hero.on_step(_flow->sim, *_hero_link); };
    _menu = std::make_unique<CaveMenu>();
    // Before the touch controls, so that their buttons lie over the menu's.
    _menu_view = _ui->add_child(std::make_unique<CaveMenuView>(*_menu, _font));
    _menu_view->visible = false;
    // The environment carries raw pointers to parts this node owns; they have to stay in place for
    // as long as the flow uses them.
    CaveFlow::Env env;
    env.app_progress = app ? &app->progress() : nullptr;
    env.sound = _sound.get();
    env.fx = _fx.get();
    env.menu = _menu.get();
    env.host = _host.get();
    env.save_path = save_path.empty() ? Files::data_dir() + std::string(CaveProgress::SAVE_PATH) : save_path;
    if (make_builder) env.make_builder = make_builder;
    _flow = std::make_unique<CaveFlow>(std::move(env));
    _flow->game_mode = game_mode;
    _flow->story_caves = story_caves;
    // Shown at once with --touch or on a phone; a desktop's touch screen
    // shows them at its first touch.
    const bool shown = opt.touch_wanted || Window::is_mobile_build();
    // With only the shell's touch setting the controls are built but stay hidden, ready for a
    // first touch.
    if (shown || (app && app->touch_ui())) _make_touch(shown);
    _flow->touch_visible = _touch && _touch->visible;
    // Comes last because starting may call back into the host, for example attempt_started(), and
    // that path uses the flow, camera and effects set up above.
    _flow->start(std::move(opt), std::move(levels));
}

void Game::_make_touch(bool shown) {
    auto t = std::make_unique<TouchControls>();
    t->kind = "classic";
    t->font = _font;
    t->visible = shown;
    // The callbacks hold this node and pass names straight on; the controls themselves decide
    // nothing about the game.
    t->on_pressed = [this](std::string_view name) { _flow->touch_pressed(name); };
    t->on_released = [this](std::string_view name) { _flow->touch_released(name); };
    t->on_arrange_changed = [this](bool on) { _flow->arrange_changed(on); };
    t->on_arranged = [this] {
        if (!app) return;  // stand-alone nothing is stored
        // Saved at once when an arrangement is reported, so the layout does not depend on a later
        // save.
        app->progress().set_touch_offsets(TouchControls::settings().offsets);
        app->progress().save_to();
    };
    _touch = _ui->add_child(std::move(t));
    // Places the buttons for the size known now; draw() repeats this when the viewport changes.
    _touch->layout(_view, 0, 0);
}

void Game::_sync_touch() {
    if (!_touch) return;
    _touch->set_mode(_flow->touch_mode());
    _touch->set_hidden(_flow->touch_hidden());
    // Read back after the two setters, since the controls can also change their own visibility.
    _flow->touch_visible = _touch->visible;
}

void Game::exit_tree() {
    // The flow is finished while the other parts are still alive; the object itself stays until
    // the node is destroyed.
    if (_flow) _flow->finish();
    _own_router.reset();
}

void Game::_refit() {
    // Reached from the flow's start and from a resized view, either of which can happen before a
    // cave has been set up.
    if (!_flow || !_flow->sim.usable()) return;
    _cam.update_zoom(_flow->sim, _view);
    _cam.snap(_flow->sim, _flow->clock.fraction(), _view);
}

void Game::process(double delta) {
    if (!_flow) return;
    CaveFlow& f = *_flow;
    // Remembered so that the message below appears only on the frame where completion changes from
    // false to true.
    const bool was_complete = f.sim.level_complete;
    f.frame(delta);
    if (f.opt.dev_replay && !was_complete && f.sim.level_complete && f.has_cave()) {
        // A developer run says when a stored solution has played through.
        std::printf("cave game: replay of %s complete at tick %d\n", f.cave().id.c_str(), f.sim.ticks);
        // Output to a pipe or file is buffered in blocks, so without the flush a waiting script
        // might not see the line until exit.
        std::fflush(stdout);
    }
    _sound->frame(delta);
    if (f.sim.usable()) {
        // Taken after the flow's frame, so camera and simulation agree on how far the current tick
        // has gone.
        const double frac = f.clock.fraction();
        _cam.follow(f.sim, frac, f.fb.shake, delta, _view);
        _cam.update_lamp(f.sim, f.was_moving, f.anim, delta);
    }
    _menu_view->visible = f.menu_visible;
    _menu_view->set_rect({{_menu_x(), 0}, {1280, 720}});
    _sync_pause_panel();
    _sync_touch();
    // The equality lets one frame number match, so the picture is not captured again on later
    // frames.
    if (!f.opt.shot_path.empty() && f.frame_no == f.opt.shot_frame)
        get_tree()->capture_frame(f.opt.shot_path, true);
}

// Builds the panel once when the flow opens it and removes it when the flow closes it. Rows are
// read only at building time, so a change to them shows at the next opening.
void Game::_sync_pause_panel() {
    CaveFlow& f = *_flow;
    if (!f.pause_panel) {
        if (_pause_panel) {
            _pause_panel->queue_free();
            // Cleared together with the queued removal, so nothing here touches the old node and
            // the next pause builds a fresh one.
            _pause_panel = nullptr;
        }
        return;
    }
    if (_pause_panel) return;
    _pause_panel = _ui->add_child(std::make_unique<Node>());
    const std::vector<PauseRow> rows = f.pause_rows();
    // Four rows on a 720 px view start at 360 - 160 + 70 = 270 and end at 580. Whatever the number
    // of rows, the block's middle lies 65 px below the view's middle.
    const float first = _view.y / 2 - 40.0f * static_cast<float>(rows.size()) + 70;
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* b = add_plate_button(*_pause_panel, PAUSE_LABELS[static_cast<size_t>(rows[i])], _font, 36);
        b->set_rect({{(_view.x - 420) / 2, first + 80.0f * static_cast<float>(i)}, {420, 70}});
        // Copied into the callback, because the vector of rows is gone when a button is pressed.
        const PauseRow row = rows[i];
        b->on_pressed = [this, row] {
            if (_flow) _flow->pause_action(row);
        };
    }
}

void Game::input(InputEvent& e) {
    if (!_flow) return;
    if (e.type == InputEvent::Type::BACK) {
        // Back is marked as handled because the flow answers it; the close and focus events are
        // passed on unmarked, so others can still react to them.
        _flow->back_request();
        e.handled = true;
    } else if (e.type == InputEvent::Type::QUIT) {
        _flow->close_requested();
    } else if (e.type == InputEvent::Type::FOCUS_LOST) {
        _flow->focus_lost();
    }
}

void Game::unhandled_input(InputEvent& e) {
    if (!_flow || e.type != InputEvent::Type::KEY) return;
    // Repeats are passed along with presses and releases, and only a key the flow accepts is
    // marked as handled.
    if (_flow->key(e.key, e.pressed, e.repeat)) e.handled = true;
}

void Game::draw(Canvas& c) {
    if (!_flow) return;
    const CaveFlow& f = *_flow;
    const Vec2 vp = c.get_viewport();
    // The view size is learned here, so process() works with the size of the last drawn frame. A
    // change refits the camera and the buttons before anything is painted.
    if (vp != _view) {
        _view = vp;
        _refit();
        if (_touch) _touch->layout(vp, 0, 0);
    }

    c.set_layer(-1);
    // Filled on a layer below the world, so areas the cave does not cover show the clear colour.
    c.draw_rect({{0, 0}, vp}, CLEAR);

    if (f.state != CaveState::menu && f.sim.usable()) {
        c.set_layer(Canvas::WORLD_LAYER);
        c.set_view(Canvas::WORLD_LAYER, _cam.cam.view_xform(vp));
        c.set_modulate(f.ambient);
        // The lamp counts as lit only if its texture loaded; the hero's light below uses the same
        // flag and so stays in step with the picture.
        const bool lamp_on = CaveCamera::lamp_visible(f.sim) && _lamp.ok();
        const Vec2 lamp_at = _cam.lamp_position(f.sim, f.clock.fraction());
        const float energy = static_cast<float>(CaveCamera::lamp_energy(f.fb.flash, f.anim));
        if (lamp_on) {
            Light2D lamp;
            lamp.pos = lamp_at;
            lamp.texture = _lamp.ref();
            lamp.color = CaveCamera::LAMP_COLOR;
            lamp.energy = energy;
            lamp.scale = f.lamp_scale;
            c.add_light(lamp);
        }
        CaveFrame frame{.centre = _cam.cam.get_screen_center(),
                        .view = vp,
                        .zoom = _cam.cam.get_zoom(),
                        .frac = f.clock.fraction(),
                        .anim = f.anim,
                        .fx = _fx.get(),
                        .enemy_face = &f.enemy_face};
        // Set after the frame is built because the focus point needs the frame's own tick
        // fraction.
        frame.hero_light = CaveCamera::hero_light(f.ambient, lamp_on, energy, f.lamp_scale, lamp_at,
                                                  _cam.focus_world(f.sim, frame.frac));
        _renderer.use_skin(f.skin_name);
        _renderer.draw(c, f.sim, frame);
        // Particles are drawn after the cave, within the same layer and view.
        _fx->draw(c);
    }
    c.set_layer(UI_LAYER);
    _draw_screen(c, vp);
}

// Paints from back to front: menu or loading backdrop, flash, status line, caption, banner,
// loading sign and finally the story, which covers the rest.
void Game::_draw_screen(Canvas& c, Vec2 vp) {
    const CaveFlow& f = *_flow;
    if (f.menu_visible) _draw_menu_screen(c, vp);
    // The first cave of a special mode is still being built: nothing to show
    // beneath the loading banner yet.
    if (f.state == CaveState::loading && !f.sim.usable()) {
        CaveScreenArt::backdrop(c, {{0, 0}, vp}, 0, f.anim);
        c.draw_rect({{0, 0}, vp}, Color(0, 0, 0, 0.35f));
    }
    if (f.fb.flash > 0)
        c.draw_rect({{0, 0}, vp}, Color(1.0f, 0.72f, 0.4f, static_cast<float>(0.3 * f.fb.flash)));
    // Everything below needs text, and _draw_story() uses the font without checking it again.
    if (!_font) return;
    Font& font = *_font;
    // Without a cave there is nothing for the line to count.
    if (f.hud_visible && f.state != CaveState::menu && f.sim.usable()) {
        TextStyle st = label(26, Color(1, 0.93f, 0.78f), 6, TextAlign::RIGHT);
        // Text is placed by its baseline; adding the ascent turns 10 px into the top margin. The
        // caption and banner below do the same.
        font.draw(c, {vp.x - 18, 10 + font.ascent(26)}, f.hud_text(), st);
    }
    if (const std::string cap = f.caption_text(); !cap.empty()) {
        TextStyle st = label(25, Color(1.0f, 0.88f, 0.5f), 8, TextAlign::CENTER);
        st.max_width = st.box_width = vp.x - 60;
        st.wrap = true;
        font.draw(c, {30, 52 + font.ascent(25)}, cap, st);
    }
    // Without a banner the loading sign hangs from the middle of the view.
    float banner_bottom = vp.y / 2;
    if (!f.banner.empty()) {
        TextStyle st = label(44, Color(1, 0.95f, 0.8f), 10, TextAlign::CENTER);
        st.max_width = st.box_width = vp.x;
        st.wrap = true;
        const Vec2 size = font.measure(f.banner, st);
        font.draw(c, {0, (vp.y - size.y) / 2 + font.ascent(44)}, f.banner, st);
        // A banner 60 px high on a 720 px view spans 330 to 390, which puts the centre of the
        // loading sign at 436.
        banner_bottom = (vp.y + size.y) / 2;
    }
    if (f.state == CaveState::loading) _draw_loading(c, vp, banner_bottom);
    if (f.story.visible) _draw_story(c, vp);
}

void Game::_draw_loading(Canvas& c, Vec2 vp, float banner_bottom) {
    CaveScreenArt::loading(c, {vp.x / 2, banner_bottom + 46}, _flow->anim);
}

void Game::_draw_menu_screen(Canvas& c, Vec2 vp) {
    const Rect2 screen{{0, 0}, vp};
    if (const Texture* bg = _ui_tex("ui_title_bg.jpg")) {
        draw_picture(c, *bg, PictureFit::COVER, screen);
    } else {
        // A grid shows its world's cave; the world list the first.
        const int w = _menu->page() == CaveMenu::Page::caves ? _menu->world() : 0;
        CaveScreenArt::backdrop(c, screen, w, _flow->anim);
    }
    c.draw_rect(screen, Color(0, 0, 0, 0.35f));
    // Ends 40 px short of the right edge of the 1280 px menu and moves along with it.
    const Rect2 box{{_menu_x() + 880, 30}, {360, 240}};
    if (const Texture* logo = _ui_tex("ui_logo.png")) {
        draw_picture(c, *logo, PictureFit::KEEP_CENTERED, box);
    } else if (_font) {
        CaveScreenArt::logo(c, *_font, box);
    }
}

float Game::_menu_x() const {
    // Centres the 1280 px menu on wide views and holds it at the left edge on narrower ones.
    const float shift = std::max(0.0f, (_view.x - 1280) / 2);
    // Keeps at least 364 px free to the right of the menu while touch controls are visible. At
    // 1800 px the shift drops from 260 to 156; below 1644 px it turns negative and the menu runs
    // off the left edge. From 2008 px on, plain centring leaves enough room.
    if (_touch && _touch->visible) return std::min(shift, _view.x - 1644);
    return shift;
}

const Texture* Game::_picture(const std::string& res_path) {
    auto it = _pictures.find(res_path);
    if (it == _pictures.end()) {
        auto tex = std::make_unique<Texture>(Assets::load_texture(res_path));
        // A failed load is stored as null, so a missing file is tried once and not on every frame.
        if (!tex->ok()) tex.reset();
        it = _pictures.emplace(res_path, std::move(tex)).first;
    }
    // The texture is owned by the cache entry; callers only borrow the pointer.
    return it->second.get();
}

const Texture* Game::_ui_tex(const std::string& file) {
    return _picture("classic/art/ui/" + file);
}

const Texture* Game::_chapter_card(int n) {
    return _picture(Story::card_path(Story::chapter_of(n).card));
}

void Game::_draw_story(Canvas& c, Vec2 vp) {
    const CaveFlow& f = *_flow;
    Font& font = *_font;
    // With no card named, the shade below falls directly on whatever was already drawn.
    if (!f.story.card.empty()) {
        if (const Texture* card = _picture(Story::card_path(f.story.card))) {
            draw_picture(c, *card, PictureFit::COVER, {{0, 0}, vp});
        } else {
            // The card's stand-in: the chapter's world drawn in the part
            // of the screen above the text box, the rock going on beneath.
            const int w = f.has_cave() ? f.cave().world : 0;
            const Color rock = CaveScreenArt::palette(w).near_rock;
            // The shade laid over this lets 38 % through, so a gain of 1.8 leaves about 68 % of
            // the palette's brightness where no channel saturates.
            c.draw_rect({{0, 0}, vp}, Color(rock.r * CARD_GAIN, rock.g * CARD_GAIN, rock.b * CARD_GAIN));
            CaveScreenArt::backdrop(c, {{0, 0}, {vp.x, vp.y * CARD_SHARE}}, w, f.anim, CARD_GAIN);
        }
    }
    c.draw_rect({{0, 0}, vp}, Color(0, 0, 0, 0.62f));
    const float x0 = std::max(0.0f, (vp.x - 1280) / 2);
    TextStyle title = label(40, Color(1, 0.9f, 0.6f), 8, TextAlign::CENTER);
    title.box_width = 1280;
    font.draw(c, {x0, 80}, f.story.title, title);

    // The plate keeps 80 px on both sides of the 1280 px column and ends at y = 690, since its
    // height is fixed and does not follow the view.
    const Rect2 box{{x0 + 80, 400}, {1120, 290}};
    const PanelStyle plate{.bg = Color(0.08f, 0.05f, 0.035f, 0.92f),
                           .border = Sides::all(3),
                           .border_color = Color(0.9f, 0.66f, 0.24f, 0.7f),
                           .radius = CornerRadii::all(18)};
    plate.draw(c, box);
    if (!f.story.speaker.empty())
        font.draw(c, {box.pos.x + box.size.x - 30, box.pos.y + 46}, f.story.speaker,
                  label(30, Color(1, 0.85f, 0.35f), 6, TextAlign::RIGHT));
    // An index outside the pages draws no text; a negative one becomes a huge unsigned value and
    // fails the same test.
    const size_t i = static_cast<size_t>(f.story.idx);
    if (i < f.story.pages.size()) {
        TextStyle text = label(32, Color(0.95f, 0.93f, 0.88f), 6, TextAlign::RIGHT);
        text.max_width = text.box_width = box.size.x - 60;
        text.wrap = true;
        font.draw(c, {box.pos.x + 30, box.pos.y + 100}, f.story.pages[i], text);
    }
    font.draw(c, {box.pos.x + 30, box.pos.y + box.size.y - 22}, f.story_hint(),
              label(22, Color(0.62f, 0.6f, 0.58f), 5, TextAlign::LEFT));
}

}  // namespace zumro::cave
