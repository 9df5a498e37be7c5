#include "engine/ui_label.h"

#include <algorithm>

namespace zumro {

TextStyle Label::text_style() const {
    TextStyle st;
    st.size = font_size;
    st.color = color;
    st.outline_size = outline_size;
    st.outline_color = outline_color;
    st.direction = direction;
    st.align = align == HAlign::LEFT    ? TextAlign::LEFT
               : align == HAlign::RIGHT ? TextAlign::RIGHT
                                        : TextAlign::CENTER;
    st.box_width = std::max(size.x, 0.0f);
    if ((wrap || ellipsis) && size.x > 0) st.max_width = size.x;
    st.wrap = wrap;
    st.ellipsis = ellipsis;
    st.max_lines = max_lines;
    st.line_spacing = line_spacing;
    return st;
}

Vec2 Label::text_size() const {
    if (!font || text.empty()) return {0, 0};
    return font->measure(text, text_style());
}

Vec2 Label::get_min_size() const {
    if (!font || text.empty()) return min_size;
    Vec2 t = text_size();
    // A box that cuts or wraps its text asks for no width of its own; one
    // placed by its baseline no height.
    if (wrap || ellipsis || clip_text) t.x = 0;
    if (baseline >= 0) t.y = 0;
    return glm::max(min_size, t);
}

void Label::draw_control(Canvas& c) {
    if (!font || text.empty()) return;
    float o = effective_opacity();
    if (o <= 0) return;
    TextStyle st = text_style();
    st.color.a *= o;
    st.outline_color.a *= o;
    const TextLayout& L = font->layout(text, st);
    float block = L.line_height * static_cast<float>(L.lines.size());
    float top = valign == VAlign::TOP      ? 0
                : valign == VAlign::CENTER ? (size.y - block) * 0.5f
                                           : size.y - block;
    float base = baseline >= 0 ? baseline : top + L.ascent;
    // The canvas intersects this with the clips of the containers around it.
    if (clip_text) c.push_clip(get_global_rect());
    c.draw_text(*font, {0, base}, text, st);
    if (clip_text) c.pop_clip();
}

}  // namespace zumro
