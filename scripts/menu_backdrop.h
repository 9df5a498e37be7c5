// MenuBackdrop: what the menu stands on. A base picture covering the
// viewport, a second picture over it for cross-fades, the run mode's
// animated sky with a grass band over both, and a shade that darkens the
// right side where the list stands.
//
//   auto* bd = menu->add_child(std::make_unique<MenuBackdrop>());   // first child: drawn first
//   bd->layout(vp);
//   bd->show(MenuThemes::get("dig").bg, false);   // cross-fades over FADE_S
//   bd->show("", false);                          // the sky fades in over the pictures
//   bd->frame(dt);                                // the sky's clock, while it shows
//
// A theme's picture fades in on the fade layer while the sky fades out; once
// both are done the base takes the picture and the fade layer is cleared. A
// change during a fade takes over from the opacities reached. A picture that
// is missing is remembered as missing (never looked for again) and the sky
// stands in for it, so the menu never stands on an empty screen. Pictures
// are kept for the backdrop's life. Main thread only (textures).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/node.h"
#include "engine/texture.h"

namespace zumro {

class DrawSurface;
class GradientRect;
class Picture;
class Tween;

class MenuBackdrop : public Node {
public:
    static constexpr double FADE_S = 0.4;
    static constexpr Color GRASS{0.388f, 0.839f, 0.243f, 1};
    static constexpr float SHOWN = 0.01f;  // the sky is drawn above this opacity

    // Resource path -> picture, null when missing; default Assets::load_texture.
    using Loader = std::function<std::shared_ptr<Texture>(const std::string& res_path)>;
    explicit MenuBackdrop(Loader loader = {});

    Picture* bg = nullptr;
    Picture* bg_fade = nullptr;
    DrawSurface* sky_bg = nullptr;
    GradientRect* shade = nullptr;
    double sky_clock = 0;  // seconds the sky has shown

    void layout(Vec2 vp);
    // The picture at res_path (empty: the sky); at once when `at_once`.
    void show(std::string_view res_path, bool at_once);
    // Every frame: the sky's clock moves while the sky shows.
    void frame(double delta);
    bool fading() const;

    // The cached picture; null when it is missing.
    std::shared_ptr<Texture> picture(const std::string& res_path);

private:
    Loader _load;
    std::map<std::string, std::shared_ptr<Texture>> _cache;
    Tween* _fade = nullptr;
};

}  // namespace zumro
