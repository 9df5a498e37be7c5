#include "scripts/main.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/cmdline.h"
#include "engine/files.h"
#include "engine/font.h"
#include "engine/scene_tree.h"
#include "engine/window.h"
#include "scripts/assets.h"
#include "scripts/audio.h"
#include "scripts/dig_basic_fx.h"
#include "scripts/dig_service_sound.h"
#include "scripts/mixer_backend.h"
#include "scripts/touch_controls.h"

namespace zumro::dig {

using V = ::zumro::Vec2;

namespace {

// Flat colours of the thirteen materials, by id.
constexpr uint8_t MATERIAL_RGB[World::MATERIALS][3] = {
    {0, 0, 0},        // air: the dark behind
    {120, 84, 52},    // dirt
    {196, 164, 102},  // sand
    {104, 100, 98},   // rock
    {52, 110, 196},   // water
    {236, 96, 28},    // lava
    {238, 196, 60},   // gold
    {40, 36, 40},     // bedrock
    {150, 236, 250},  // diamond
    {150, 112, 74},   // falling earth
    {210, 214, 222},  // steam
    {120, 170, 80},   // gas
    {255, 150, 40},   // fire
};

// The lamp's picture: white, its alpha falling smoothly from the centre to
// the rim.
Image lamp_picture() {
    constexpr int N = 256;
    Image img(N, N, 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const double t = std::min(1.0, std::hypot(x + 0.5 - N / 2.0, y + 0.5 - N / 2.0) / (N / 2.0));
            const double a = (1 - t) * (1 - t) * (1 + 2 * t);  // 1 at the centre, 0 at the rim, soft at both
            uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return img;
}

Color rgb(double r, double g, double b, double a = 1) {
    return Color(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
}

V v2(dig::Vec2 p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

}  // namespace

// What only the node can do for the flow.
struct DigScene::Host : DigHost {
    DigScene& s;
    explicit Host(DigScene& scene) : s(scene) {}
    void leave() override {
        if (s.app)
            s.app->back_to_menu();
        else
            quit();
    }
    void quit() override {
        if (s.get_tree()) s.get_tree()->quit();
    }
    void story_done() override {
        if (s.story_done) s.story_done();
    }
    void save_screenshot() override {
        if (s.get_tree()) s.get_tree()->capture_frame("screenshot.png", false);
    }
    void toggle_fullscreen(bool) override {
        // Stand-alone the node cannot reach the window; the shell can.
        if (s.app) s.app->toggle_fullscreen();
    }
    void capture_shot(const std::string& path) override {
        if (s.get_tree()) s.get_tree()->capture_frame(path, true);
    }
    void relayout() override { s._apply_layout(); }
};

// The touch overlay as the flow sees it.
struct DigScene::TouchLink : DigTouch {
    TouchControls& t;
    explicit TouchLink(TouchControls& tc) : t(tc) {}
    bool visible() const override { return t.visible; }
    std::string mode() const override { return t.mode(); }
    bool is_held(const std::string& name) const override { return t.is_held(name); }
    void set_mode(const std::string& m) override { t.set_mode(m); }
    void set_hidden(const std::vector<std::string>& names) override {
        if (names != t.hidden_names()) t.set_hidden(names);
    }
    void show_note(const std::string& text) override { t.show_note(text); }
    void set_gear(int gear) override { TouchControls::settings().gear_no = gear; }
    void hide() override { t.visible = false; }
    bool arranging() const override { return t.arrange(); }
};

DigScene::DigScene() = default;

DigScene::~DigScene() {
    _flow.reset();  // waits for a running generation before the pool goes
}

void DigScene::cell_rgba(int material, int x, int y, uint8_t out[4]) {
    const int m = std::clamp(material, 0, World::MATERIALS - 1);
    // A fixed grain per cell so that earth does not look flat.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    const int grain = m == World::AIR ? 0 : static_cast<int>(h % 25) - 12;
    for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(std::clamp(MATERIAL_RGB[m][i] + grain, 0, 255));
    out[3] = m == World::AIR ? 0 : 255;  // open space shows the sky or the cave's back wall
}

void DigScene::ready() {
    _start_us = _clock.ticks_usec();
    if (!get_tree()->input_router) _own_router = std::make_unique<InputRouter>(*get_tree());
    DigOptions opt = DigOptions::read(CmdLine::words());
    for (const std::string& n : opt.notes) std::printf("dig: %s\n", n.c_str());

    _font = Assets::arabic_font(600);
    _audio = app ? app->audio() : nullptr;
    if (!_audio) _audio = add_child(std::make_unique<Audio>(std::make_unique<MixerBackend>()));
    _sound = std::make_unique<DigServiceSound>(*_audio);
    _fx = std::make_unique<DigBasicFx>();
    _pool = std::make_unique<WorkerPool>(World::step_workers());
    _host = std::make_unique<Host>(*this);

    const bool shown = opt.touch || Window::is_mobile_build();
    if (shown || (app && app->touch_ui())) {
        auto t = std::make_unique<TouchControls>();
        t->kind = "physics";
        t->font = _font;
        t->visible = shown;
        t->layer = UiLayer::LAYER + 1;
        _touch = add_child(std::move(t));
        _touch_link = std::make_unique<TouchLink>(*_touch);
        _touch->on_pressed = [this](std::string_view name) { _flow->touch_pressed(std::string(name)); };
        _touch->on_arranged = [this] { _flow->arranged(TouchControls::settings().offsets); };
        _touch->on_arrange_changed = [this](bool on) { _flow->arrange_changed(on); };
    }

    DigFlow::Env env;
    env.shell_progress = app ? &app->progress() : nullptr;
    env.save_path = save_path.empty() ? Progress::path_in(Files::data_dir(), Progress::FILE_NAME) : save_path;
    env.story_done = story_done;
    env.story_level = story_level;
    env.sound = _sound.get();
    env.fx = _fx.get();
    env.host = _host.get();
    env.touch = _touch_link.get();
    env.pool = _pool.get();
    env.headless = Window::is_headless();
    env.mobile = Window::is_mobile_build();
    env.now_ms = [this] { return static_cast<int64_t>((_clock.ticks_usec() - _start_us) / 1000); };
    env.body_seed = _clock.ticks_usec();
    _flow = std::make_unique<DigFlow>(std::move(env));
    _flow->ui.setup(_font);

    _cells_img = Image(DigSceneState::GW, DigSceneState::GH, 4);
    _lamp = Texture::from_image(lamp_picture(), false);
    _cam.set_zoom(ZOOM);
    _cam.set_smoothing(true, 8);
    _cam.set_limits({0, 0}, {DigSceneState::GW * 4.0f, DigSceneState::GH * 4.0f});
    _apply_layout();
    _flow->start(std::move(opt));
    if (_flow->pabo) {
        _cam.set_target(v2(_flow->pabo->center()));
        _cam.snap(_view);
    }
}

void DigScene::exit_tree() {
    _own_router.reset();
}

void DigScene::_apply_layout() {
    if (!_flow) return;
    _flow->ui.relayout(_view, 0, 0);
    if (_touch) _touch->layout(_view, 0, 0);
}

void DigScene::physics_process(double dt) {
    if (_flow) _flow->tick(dt);
}

V DigScene::pabo_shown() const {
    const DigFlow& f = *_flow;
    if (!f.pabo) return {0, 0};
    const dig::Vec2 feet = f.pabo->pos;
    const dig::Vec2 prev = f.state.pabo_prev;
    if ((prev.x == 0 && prev.y == 0) || (feet - prev).length() > 80) return v2(feet);
    const double k = get_tree() ? std::clamp(get_tree()->physics_fraction(), 0.0, 1.0) : 1.0;
    return v2(prev + (feet - prev) * k);
}

void DigScene::_follow_camera(double delta) {
    const DigFlow& f = *_flow;
    V target = pabo_shown() + V(0, -14);
    if (f.opt.cam) target = V(4.0f * f.opt.cam->x, 4.0f * f.opt.cam->y);
    const float jitter = static_cast<float>(f.state.shake * f.state.shake * 22);
    if (jitter > 0) {
        const float jx = static_cast<float>(std::sin(f.state.anim * 91.0)),
                    jy = static_cast<float>(std::cos(f.state.anim * 77.0));
        target += V(jx, jy) * jitter;
    }
    _cam.set_target(target);
    if (f.state.frame <= 1) _cam.snap(_view);
    _cam.update(static_cast<float>(delta), _view);
}

void DigScene::_upload_cells() {
    const World& w = *_flow->world;
    uint8_t* px = _cells_img.data();
    const size_t n = std::min(w.cells.size(), static_cast<size_t>(DigSceneState::GW * DigSceneState::GH));
    for (size_t i = 0; i < n; ++i)
        cell_rgba(w.cells[i], static_cast<int>(i % DigSceneState::GW),
                  static_cast<int>(i / DigSceneState::GW), px + 4 * i);
    if (!_cells_tex.ok())
        _cells_tex = Texture::from_image(_cells_img, false);
    else
        _cells_tex.update(_cells_img);
}

void DigScene::process(double delta) {
    if (!_flow) return;
    DigFlow& f = *_flow;
    _fps_acc += delta;
    ++_fps_frames;
    if (_fps_acc >= 0.5) {
        f.fps = _fps_frames / _fps_acc;
        _fps_acc = 0;
        _fps_frames = 0;
    }
    f.mouse_world = [&] {
        const V w = _cam.screen_to_world(_mouse_screen, _view);
        return dig::Vec2{w.x, w.y};
    }();
    const bool was_loading = f.state.loading;
    f.frame(delta);
    if (was_loading || f.state.loading || !f.world) return;
    _follow_camera(delta);
    _upload_cells();
}

void DigScene::input(InputEvent& e) {
    if (!_flow) return;
    switch (e.type) {
        case InputEvent::Type::BACK:
            _flow->back_request();
            e.handled = true;
            break;
        case InputEvent::Type::QUIT:
            _flow->close_requested();
            break;
        case InputEvent::Type::FOCUS_LOST:
            _flow->held.reset();
            _flow->mouse_left = _flow->mouse_right = false;
            _flow->focus_lost();
            break;
        case InputEvent::Type::MOUSE_MOTION:
            if (!e.emulated) _mouse_screen = e.pos;
            break;
        case InputEvent::Type::MOUSE_BUTTON:
            if (e.emulated) break;
            _mouse_screen = e.pos;
            if (e.button == MouseButton::LEFT) _flow->mouse_left = e.pressed;
            if (e.button == MouseButton::RIGHT) _flow->mouse_right = e.pressed;
            break;
        default:
            break;
    }
}

void DigScene::unhandled_input(InputEvent& e) {
    if (!_flow || e.type != InputEvent::Type::KEY) return;
    _flow->key_event(e.key, e.pressed, e.repeat, true);
    e.handled = true;
}

void DigScene::draw(Canvas& c) {
    if (!_flow) return;
    const V vp = c.get_viewport();
    if (vp != _view) {
        _view = vp;
        _apply_layout();
    }
    c.set_layer(-1);
    c.draw_rect({{0, 0}, vp}, CLEAR);
    const DigFlow& f = *_flow;
    if (f.world && !f.state.loading && _cells_tex.ok()) _draw_world(c, vp);
    c.set_layer(UiLayer::LAYER);
    c.reset_transform();
    f.ui.draw(c);
}

void DigScene::_draw_world(Canvas& c, V vp) {
    const DigFlow& f = *_flow;
    const DigSceneState& s = f.state;
    // The sky over the surface and the back wall of the caves, unlit.
    c.set_layer_mode(SKY_LAYER, true, false);
    c.set_layer(SKY_LAYER);
    c.set_view(SKY_LAYER, _cam.view_xform(vp));
    const float surface = DigFlow::SURFACE_ROW * 4.0f + 40;
    const float world_w = DigSceneState::GW * 4.0f, world_h = DigSceneState::GH * 4.0f;
    c.draw_rect_gradient({{0, 0}, {world_w, surface}}, rgb(0.32, 0.52, 0.78), rgb(0.32, 0.52, 0.78),
                         rgb(0.85, 0.72, 0.55), rgb(0.85, 0.72, 0.55));
    c.draw_rect({{0, surface}, {world_w, world_h - surface}}, rgb(0.05, 0.035, 0.03));
    c.set_layer(Canvas::WORLD_LAYER);
    c.set_view(Canvas::WORLD_LAYER, _cam.view_xform(vp));
    const float amb = static_cast<float>(std::min(1.0, s.ambient + s.flash * 0.5));
    c.set_modulate(Color(amb, amb, amb * 1.05f));
    if (_lamp.ok() && f.pabo && f.run) {
        Light2D lamp;
        lamp.pos = pabo_shown() + V(6.0f * f.pabo->facing, -22);
        lamp.texture = _lamp.ref();
        lamp.color = Color(1.0f, 0.92f, 0.78f);
        lamp.energy = 1.15f;
        const double share = s.dev_mode ? 1.0 : 0.3 + 0.7 * std::clamp(f.run->air_fraction() / 0.3, 0.0, 1.0);
        lamp.scale = static_cast<float>(LAMP_RADIUS * share / 128.0);
        c.add_light(lamp);
    }
    c.draw_texture_rect(_cells_tex.ref(), {{0, 0}, {DigSceneState::GW * 4.0f, DigSceneState::GH * 4.0f}});

    // The camp sign, on the surface at column 62.
    if (!s.dev_mode) {
        const float gx = 248, gy = 280;
        c.draw_rect({{gx - 3, gy - 52}, {6, 52}}, rgb(0.32, 0.2, 0.1));
        c.draw_rect({{gx - 46, gy - 66}, {92, 26}}, rgb(0.42, 0.27, 0.13));
        c.draw_rect_outline({{gx - 46, gy - 66}, {92, 26}}, rgb(0.2, 0.12, 0.06), 2);
        if (_font) {
            TextStyle st;
            st.size = 20;
            st.color = rgb(1.0, 0.9, 0.65);
            st.direction = TextDirection::RTL;
            st.align = TextAlign::CENTER;
            st.box_width = 88;
            _font->draw(c, {gx - 44, gy - 46}, "المخيم", st);
        }
    }
    for (const Boulder& b : f.rocks->bodies) {
        const V p = v2(b.p);
        const float r = static_cast<float>(b.r);
        if (b.kind == Boulder::ROCK) {
            c.draw_circle(p + V(3, 5), r * 0.95f, Color(0, 0, 0, 0.25f), true);
            c.draw_circle(p, r, rgb(0.4, 0.38, 0.36), true);
            c.draw_circle(p + V(-r * 0.3f, -r * 0.3f), r * 0.45f, rgb(0.5, 0.48, 0.45), true);
        } else if (b.kind == Boulder::CHUNK) {
            c.draw_rect({p - V(r, r), {2 * r, 1.7f * r}}, rgb(0.36, 0.33, 0.31));
        } else {
            c.draw_rect({p - V(9, 6), {18, 12}}, rgb(0.78, 0.16, 0.12));
            if (static_cast<int>(b.fuse * 8) % 2 == 0) c.draw_circle(p + V(0, -9), 3, rgb(1, 0.6, 0.2), true);
        }
    }
    for (const CreatureRecord& cr : f.creatures->list) {
        const V p = v2(cr.p);
        if (cr.t == CreatureRecord::BEETLE) {
            c.draw_circle(p, 8, rgb(0.24, 0.17, 0.11), true);
            c.draw_circle(p + V(cr.dir * 11.0f, 0), 4, rgb(0.14, 0.1, 0.08), true);
            c.draw_circle(p + V(cr.dir * 13.0f, -1.5f), 1.4f, rgb(1, 0.55, 0.15), true);
        } else if (cr.t == CreatureRecord::BAT) {
            const float wy =
                cr.state == CreatureRecord::PERCH ? 5 : -3 - 9 * static_cast<float>(std::sin(cr.anim * 22));
            const V wl[] = {p + V(-3, 0), p + V(-17, wy), p + V(-12, 5), p + V(-6, 3)};
            const V wr[] = {p + V(3, 0), p + V(6, 3), p + V(12, 5), p + V(17, wy)};
            c.draw_polygon(wl, rgb(0.13, 0.1, 0.11));
            c.draw_polygon(wr, rgb(0.13, 0.1, 0.11));
            c.draw_circle(p, 5, rgb(0.2, 0.15, 0.15), true);
        } else {
            for (int i = cr.segs.count - 1; i >= 0; --i)
                c.draw_circle(v2(cr.segs.pts[static_cast<size_t>(i)]), 7 - 0.55f * i,
                              i % 2 ? rgb(0.7, 0.54, 0.48) : rgb(0.78, 0.62, 0.55), true);
            c.draw_circle(p, 8, rgb(0.82, 0.66, 0.58), true);
        }
    }
    if (s.dead_t <= 0.0 && (s.invuln <= 0.0 || static_cast<int>(s.anim * 16) % 2 == 0)) _draw_digger(c);
    if (s.dead_t <= 0.0 && s.mode == "play") _draw_guide(c);
    for (const Particle& p : s.particles) {
        const float a = static_cast<float>(std::clamp(p.l / p.m, 0.0, 1.0));
        c.draw_circle(v2(p.p), static_cast<float>(p.s * (0.5 + 0.5 * a)),
                      Color(p.c[0], p.c[1], p.c[2], p.c[3] * a));
    }
}

void DigScene::_draw_digger(Canvas& c) {
    const DigFlow& f = *_flow;
    const V feet = pabo_shown();
    const float face = static_cast<float>(f.pabo->facing);
    // Body, belly, head with its lamp helmet, and the pick on the facing side.
    c.draw_rounded_rect({feet + V(-10, -22), {20, 22}}, rgb(0.55, 0.36, 0.22), CornerRadii::all(7));
    c.draw_rounded_rect({feet + V(-6, -16), {12, 12}}, rgb(0.78, 0.6, 0.42), CornerRadii::all(5));
    c.draw_circle(feet + V(face * 2, -27), 8, rgb(0.6, 0.4, 0.25), true);
    c.draw_circle(feet + V(face * 8, -26), 2.5f, rgb(0.95, 0.62, 0.6), true);
    c.draw_rect({feet + V(-8, -36), {16, 5}}, rgb(0.95, 0.75, 0.15));
    c.draw_circle(feet + V(face * 7, -34), 2.5f, rgb(1, 1, 0.8), true);
    c.draw_circle(feet + V(face * 4, -29), 1.4f, rgb(0.05, 0.05, 0.05), true);
    const V hand = feet + V(face * 11, -12);
    c.draw_line(hand, hand + V(face * 4, -12), rgb(0.45, 0.3, 0.15), 2.5f);
    c.draw_line(hand + V(face * 4, -12) + V(-face * 5, -2), hand + V(face * 4, -12) + V(face * 5, 3),
                rgb(0.7, 0.72, 0.75), 2.5f);
    // The breath bar while under water.
    if (f.pabo->breath < 0.995) {
        const V top = feet + V(-14, -46);
        c.draw_rect({top, {28, 5}}, Color(0, 0, 0, 0.6f));
        c.draw_rect({top + V(1, 1), {26 * static_cast<float>(f.pabo->breath), 3}},
                    f.pabo->breath > 0.3 ? rgb(0.45, 0.8, 1.0) : rgb(1.0, 0.4, 0.3));
    }
}

void DigScene::_draw_guide(Canvas& c) {
    const DigFlow& f = *_flow;
    const DigSceneState& s = f.state;
    if (!s.guide_to) return;
    const V centre = pabo_shown() + V(0, -14);
    const V d = v2(*s.guide_to) - centre;
    const float dist = std::hypot(d.x, d.y);
    const float pulse = static_cast<float>(0.7 + 0.3 * std::sin(5 * s.anim));
    const Color col =
        s.guide_kind == "camp" ? Color(0.55f, 0.85f, 1.0f, pulse) : Color(1.0f, 0.82f, 0.3f, pulse);
    if (dist < 56) {
        c.draw_arc(v2(*s.guide_to), static_cast<float>(11 + 4 * std::sin(6 * s.anim)), 0, 6.2832f, 28, col,
                   3);
        return;
    }
    const V dir = d / dist;
    const V side(-dir.y, dir.x);
    const V base = centre + dir * 62.0f, tip = base + dir * 28.0f;
    const V tri[] = {tip, base + side * 16.0f - dir * 4.0f, base - side * 16.0f - dir * 4.0f};
    c.draw_polygon(tri, col);
    const V loop[] = {tri[0], tri[1], tri[2], tri[0]};
    c.draw_polyline(loop, Color(0, 0, 0, 0.8f), 3);
    if (!_font) return;
    const int metres = static_cast<int>(std::lround(dist / 16));
    const std::string label = s.guide_kind == "way"    ? "هيك"
                              : s.guide_kind == "camp" ? "المخيم  " + std::to_string(metres) + " م"
                                                       : "ذهب  " + std::to_string(metres) + " م";
    const V lp = tip + dir * 26.0f;
    c.draw_rect({lp + V(-58, -17), {116, 28}}, Color(0, 0, 0, 0.6f));
    TextStyle st;
    st.size = 20;
    st.color = rgb(1, 0.95, 0.8);
    st.direction = TextDirection::RTL;
    st.align = TextAlign::CENTER;
    st.box_width = 116;
    _font->draw(c, lp + V(-58, 4), label, st);
}

}  // namespace zumro::dig
