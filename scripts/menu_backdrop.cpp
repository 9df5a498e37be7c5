#include "scripts/menu_backdrop.h"

#include "engine/tween.h"
#include "engine/ui_draw_surface.h"
#include "engine/ui_gradient_rect.h"
#include "engine/ui_picture.h"
#include "platformer/look.h"
#include "scripts/assets.h"

namespace zumro {

namespace {

std::shared_ptr<Texture> load_picture(const std::string& res_path) {
    Texture t = Assets::load_texture(res_path);
    return t.ok() ? std::make_shared<Texture>(std::move(t)) : nullptr;
}

Picture* cover(Node& parent) {
    auto* p = parent.add_child(std::make_unique<Picture>());
    p->fit = PictureFit::COVER;
    p->mouse_filter = MouseFilter::IGNORE;
    return p;
}

}  // namespace

MenuBackdrop::MenuBackdrop(Loader loader) : _load(loader ? std::move(loader) : Loader(load_picture)) {
    name = "backdrop";
    bg = cover(*this);
    bg->texture = picture("res://classic/art/ui/ui_title_bg.jpg");
    bg_fade = cover(*this);
    bg_fade->opacity = 0;

    sky_bg = add_child(std::make_unique<DrawSurface>());
    sky_bg->mouse_filter = MouseFilter::IGNORE;
    sky_bg->opacity = 0;
    sky_bg->painter = [this](Canvas& c, Vec2 size, float o) {
        if (o <= SHOWN) return;
        // The sky takes no opacity of its own: its vertices are faded after it.
        size_t mark = c.layer_mark();
        plat::Look::draw_sky(c, size, 30 * sky_clock, sky_clock, "day", 0);
        c.draw_rect({{0, size.y * 0.9f}, {size.x, size.y * 0.1f}}, GRASS);
        c.fade_since(mark, o);
    };

    shade = add_child(std::make_unique<GradientRect>());
    shade->stops = {{0.3f, Color(0, 0, 0, 0)}, {1.0f, Color(0, 0, 0, 0.82f)}};
    shade->mouse_filter = MouseFilter::IGNORE;
}

std::shared_ptr<Texture> MenuBackdrop::picture(const std::string& res_path) {
    auto hit = _cache.find(res_path);
    if (hit != _cache.end()) return hit->second;
    return _cache[res_path] = _load(res_path);
}

void MenuBackdrop::layout(Vec2 vp) {
    for (Control* c : {static_cast<Control*>(bg), static_cast<Control*>(bg_fade),
                       static_cast<Control*>(sky_bg), static_cast<Control*>(shade)})
        c->set_rect({{0, 0}, vp});
}

bool MenuBackdrop::fading() const {
    return _fade != nullptr;
}

void MenuBackdrop::show(std::string_view res_path, bool at_once) {
    if (_fade) {
        _fade->stop();  // values stay where they stand
        _fade = nullptr;
    }
    std::shared_ptr<Texture> tex = res_path.empty() ? nullptr : picture(std::string(res_path));
    if (!tex) {
        // The sky comes in over the pictures, which stay as they are.
        if (at_once) {
            sky_bg->opacity = 1;
            return;
        }
        _fade = Tween::make(*this);
        _fade->to(&sky_bg->opacity, 1.0f, FADE_S);
        _fade->on_finished = [this] { _fade = nullptr; };
        return;
    }
    if (at_once) {
        bg->texture = tex;
        bg_fade->opacity = 0;
        sky_bg->opacity = 0;
        return;
    }
    _fade = Tween::make(*this);
    if (bg->texture == tex && bg_fade->opacity > 0) {
        // Back to the base picture before the other one covered it: the fade
        // layer goes out again from where it stands.
        _fade->to(&bg_fade->opacity, 0.0f, FADE_S).to(&sky_bg->opacity, 0.0f, FADE_S);
        _fade->on_finished = [this] { _fade = nullptr; };
        return;
    }
    if (bg_fade->texture != tex || bg_fade->opacity <= 0) {
        // A third picture while one was half in: the one that shows more stays
        // as the base, so the jump is at most half a fade.
        if (bg_fade->opacity > 0.5f) bg->texture = bg_fade->texture;
        bg_fade->texture = tex;
        bg_fade->opacity = 0;
    }
    _fade->to(&bg_fade->opacity, 1.0f, FADE_S).to(&sky_bg->opacity, 0.0f, FADE_S);
    _fade->on_finished = [this, tex] {
        _fade = nullptr;
        bg->texture = tex;
        bg_fade->opacity = 0;
    };
}

void MenuBackdrop::frame(double delta) {
    if (sky_bg->opacity > SHOWN) sky_clock += delta;
}

}  // namespace zumro
