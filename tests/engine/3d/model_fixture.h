// A small rigged model for the loader and player tests: a root, an arm and
// a skinned box, one material with a 2 x 2 picture, and one clip that uses
// each kind of interpolation; plus a way to take a written file apart and
// put it back together after changing it.
#pragma once

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/3d/gltf_writer.h"
#include "engine/3d/mesh_builder.h"

namespace zumro::test {

inline std::shared_ptr<ModelData> small_rig() {
    auto m = std::make_shared<ModelData>();
    m->nodes = {{"root", -1, {.t = {0, 1, 0}}}, {"arm", 0, {.t = {0.5f, 0, 0}}}, {"skin", 0, {}}};
    ModelMesh mesh;
    mesh.name = "body";
    mesh.data = MeshBuilder::box({1, 1, 1});
    for (const glm::vec3& p : mesh.data.positions) {
        mesh.data.joints.push_back(glm::u8vec4(p.x > 0 ? 1 : 0, 0, 0, 0));
        mesh.data.weights.push_back({1, 0, 0, 0});
    }
    mesh.material = 0;
    mesh.node = 2;
    mesh.skin = 0;
    m->meshes.push_back(std::move(mesh));
    std::vector<glm::mat4> g;
    m->globals(m->rest_pose(), g);
    m->skins.push_back({"rig", {0, 1}, {glm::inverse(g[0]), glm::inverse(g[1])}});
    Image pic(2, 2, 4);
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::memcpy(pic.data(), px, 16);
    m->images.push_back(std::move(pic));
    m->materials.push_back({"fur", {0.8f, 0.5f, 0.2f, 1}, 0, 0.7f, {0, 0, 0}, 0, false, false});

    AnimClip wave;
    wave.name = "wave";
    wave.duration = 1;
    AnimChannel r{1,
                  AnimPath::ROTATION,
                  Interp::LINEAR,
                  {0, 0.5f, 1},
                  {{0, 0, 0, 1}, {0, 0, 0.7071068f, 0.7071068f}, {0, 0, 0, 1}}};
    AnimChannel t{0,
                  AnimPath::TRANSLATION,
                  Interp::CUBICSPLINE,
                  {0, 1},
                  {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 2, 0, 0}, {0, -2, 0, 0}, {0, 1.5f, 0, 0}, {0, 0, 0, 0}}};
    AnimChannel s{1, AnimPath::SCALE, Interp::STEP, {0, 0.5f}, {{1, 1, 1, 0}, {2, 2, 2, 0}}};
    wave.channels = {r, t, s};
    m->clips.push_back(std::move(wave));
    return m;
}

// A written file taken apart: its JSON and its BIN chunk.
struct Glb {
    nlohmann::json json;
    std::string bin;

    static Glb parse(const std::string& bytes) {
        auto u32 = [&](size_t at) {
            uint32_t v;
            std::memcpy(&v, bytes.data() + at, 4);
            return v;
        };
        Glb g;
        const uint32_t jl = u32(12);
        g.json = nlohmann::json::parse(bytes.substr(20, jl));
        g.bin = bytes.substr(20 + jl + 8, u32(20 + jl));
        return g;
    }

    std::string bytes() const {
        std::string text = json.dump();
        while (text.size() % 4) text.push_back(' ');
        auto put = [](std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
        std::string out = "glTF";
        put(out, 2);
        put(out, static_cast<uint32_t>(28 + text.size() + bin.size()));
        put(out, static_cast<uint32_t>(text.size()));
        put(out, 0x4E4F534Au);
        out += text;
        put(out, static_cast<uint32_t>(bin.size()));
        put(out, 0x004E4942u);
        out += bin;
        return out;
    }

    // Where element i, component k of an accessor lies in the BIN chunk.
    char* at(int accessor, size_t i, int k, size_t component_size) {
        const auto& a = json["accessors"][static_cast<size_t>(accessor)];
        const auto& v = json["bufferViews"][a["bufferView"].get<size_t>()];
        size_t comps = 1;
        const std::string type = a["type"];
        if (type == "VEC2") comps = 2;
        if (type == "VEC3") comps = 3;
        if (type == "VEC4") comps = 4;
        if (type == "MAT4") comps = 16;
        const size_t off = v.value("byteOffset", size_t{0}) + a.value("byteOffset", size_t{0}) +
                           (i * comps + static_cast<size_t>(k)) * component_size;
        return bin.data() + off;
    }
    void set_float(int accessor, size_t i, int k, float f) { std::memcpy(at(accessor, i, k, 4), &f, 4); }
};

}  // namespace zumro::test
