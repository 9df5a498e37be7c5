// A picture in a box: stretched, covering the box with its aspect kept
// (cropped in the middle, never letterboxed), or kept in aspect and centred
// inside the box.
//
//   auto* bg = layer->add_child(std::make_unique<Picture>());
//   bg->texture = loader.load_texture("...");  bg->fit = PictureFit::COVER;
//
// The texture is shared; without one nothing is drawn.
#pragma once

#include <memory>

#include "engine/texture.h"
#include "engine/ui_control.h"

namespace zumro {

enum class PictureFit : uint8_t { SCALE, COVER, KEEP_CENTERED };

class Picture : public Control {
public:
    Picture() { mouse_filter = MouseFilter::PASS; }
    std::shared_ptr<Texture> texture;
    PictureFit fit = PictureFit::SCALE;
    Color tint{1, 1, 1, 1};

    // Where the picture lands (local units) and which part of it (texels).
    struct Placement {
        Rect2 dst, src;
    };
    static Placement place(PictureFit fit, Vec2 box, Vec2 tex_size);

protected:
    void draw_control(Canvas& c) override;
};

}  // namespace zumro
