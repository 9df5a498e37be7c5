/*
 * Turns loaded model data into meshes and materials for drawing, changing linear colours to the
 * sRGB form that materials hold. Materials are built once and handed out by index, so parts that
 * name the same material share one object.
 */
#include "engine/3d/model3d.h"

#include <cmath>

namespace zumro {

namespace {

float to_srgb(float c) {
    c = std::max(c, 0.0f);
    // The sRGB curve is a straight line near black and a power above it: 0.214 becomes about 0.5.
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

glm::vec3 to_srgb(glm::vec3 c) {
    return {to_srgb(c.r), to_srgb(c.g), to_srgb(c.b)};
}

}  // namespace

std::shared_ptr<Model3D> Model3D::make(std::shared_ptr<const ModelData> data) {
    if (!data) return nullptr;
    auto m = std::make_shared<Model3D>();
    m->data = data;
    std::vector<std::shared_ptr<Material3D>> mats;
    // An empty image leaves a null entry, so the other pictures keep the indices the materials
    // use.
    std::vector<std::shared_ptr<Texture3D>> pics(data->images.size());
    for (size_t i = 0; i < data->images.size(); ++i)
        if (!data->images[i].empty()) pics[i] = Texture3D::from_image(data->images[i], true);
    for (const ModelMaterial& mm : data->materials) {
        auto mat = std::make_shared<Material3D>();
        mat->albedo = glm::vec4(to_srgb(glm::vec3(mm.base_color)), mm.base_color.a);
        mat->metallic = mm.metallic;
        mat->roughness = mm.roughness;
        mat->emission = to_srgb(mm.emissive);
        mat->two_sided = mm.double_sided;
        mat->blend = mm.blend ? Blend::ALPHA : Blend::OPAQUE;
        if (mm.base_color_image >= 0) mat->albedo_texture = pics[static_cast<size_t>(mm.base_color_image)];
        mats.push_back(std::move(mat));
    }
    auto plain = std::make_shared<Material3D>();
    for (const ModelMesh& mesh : data->meshes) {
        m->meshes.push_back(std::make_shared<Mesh3D>(mesh.data));
        // A material index of -1 or past the end gets the shared plain material.
        const bool has = mesh.material >= 0 && static_cast<size_t>(mesh.material) < mats.size();
        m->materials.push_back(has ? mats[static_cast<size_t>(mesh.material)] : plain);
    }
    return m;
}

}  // namespace zumro
