// A picture for 3D materials: decoded at once, sent to the graphics card on
// first use, sampled repeating with trilinear filtering and anisotropic
// filtering where the driver offers it.
//
//   auto wall = Texture3D::load(Files::resource_path("story3d/tex/rock030_color.jpg"), true);
//   if (!wall) ...                       // missing or unreadable: the material keeps its tint
//   material->albedo_texture = wall;
//
// Colour pictures are sRGB (turned linear when sampled); normal and
// roughness maps are linear. Loading needs no GL and may run on any
// thread; gl_id() needs the window's context (main thread). The GL texture
// goes with the last owner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/image.h"

namespace zumro {

class Texture3D {
public:
    static std::shared_ptr<Texture3D> load(const std::string& path, bool srgb, std::string* reason = nullptr);
    static std::shared_ptr<Texture3D> from_image(Image img, bool srgb);
    ~Texture3D();
    Texture3D(const Texture3D&) = delete;
    Texture3D& operator=(const Texture3D&) = delete;

    int width() const { return _w; }
    int height() const { return _h; }
    bool srgb() const { return _srgb; }
    // The GL texture, made on the first call (the picture is then freed).
    uint32_t gl_id();
    // Whether the driver offers anisotropic filtering (needs a context).
    static bool anisotropy_available();

private:
    Texture3D() = default;
    Image _img;
    int _w = 0, _h = 0;
    bool _srgb = true;
    uint32_t _id = 0;
};

}  // namespace zumro
