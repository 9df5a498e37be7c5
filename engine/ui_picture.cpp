/*
 * Works out which part of the texture lands where in the box, then draws it once with the
 * control's opacity multiplied into the tint.
 */
#include "engine/ui_picture.h"

#include <algorithm>

namespace zumro {

Picture::Placement Picture::place(PictureFit fit, Vec2 box, Vec2 tex) {
    Placement p{{{0, 0}, box}, {{0, 0}, tex}};
    if (tex.x <= 0 || tex.y <= 0 || box.x <= 0 || box.y <= 0) return p;
    if (fit == PictureFit::COVER) {
        // The larger ratio leaves no gap: a 100 x 100 picture in a 200 x 100 box has s = 2 and
        // shows 100 x 50 texels, from (0, 25).
        float s = std::max(box.x / tex.x, box.y / tex.y);
        Vec2 seen = box / s;  // the part of the picture that shows, in texels
        p.src = {(tex - seen) * 0.5f, seen};
    } else if (fit == PictureFit::KEEP_CENTERED) {
        // The smaller ratio fits it whole: the same picture lands at (50, 0), 100 x 100.
        float s = std::min(box.x / tex.x, box.y / tex.y);
        Vec2 sz = tex * s;
        p.dst = {(box - sz) * 0.5f, sz};
    }
    return p;
}

void Picture::draw_control(Canvas& c) {
    if (!texture || !texture->ok()) return;
    float o = effective_opacity();
    if (o <= 0) return;
    TextureRef t = texture->ref();
    Placement p = place(fit, size, {static_cast<float>(t.width), static_cast<float>(t.height)});
    c.draw_texture_rect(t, p.dst, tint.with_alpha(tint.a * o), {.src = p.src});
}

}  // namespace zumro
