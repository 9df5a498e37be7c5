/*
 * Turns a ModelData into the bytes of a binary glTF: a JSON text that describes the scene,
 * followed by one binary chunk with vertex data, keys and PNG pictures. Packer gathers that chunk
 * together with the views and accessors that point into it, while to_glb walks meshes, nodes,
 * skins, pictures, materials and clips in turn, adding to both. Nodes, skins, pictures and
 * materials are written in the model's order, so the model's own indices serve as glTF indices.
 * Views and accessors go into the JSON last, once nothing more will be packed.
 */
#include "engine/3d/gltf_writer.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <nlohmann/json.hpp>

namespace zumro {

namespace {

using nlohmann::json;

constexpr int FLOAT = 5126, UBYTE = 5121, USHORT = 5123, UINT = 5125;
constexpr int ARRAY_BUFFER = 34962, ELEMENT_ARRAY_BUFFER = 34963;

// The indices its methods return are positions in views or accessors. Entries are only ever
// appended, so an index already written into the JSON stays right.
class Packer {
public:
    std::string bin;
    json views = json::array();
    json accessors = json::array();

    // Pads first, so that a view starts at a multiple of 4 as floats and 32-bit indices need: with
    // 6 bytes held, two zeros are added and the view starts at offset 8. A target of 0 leaves the
    // key out, as for pictures, keys and matrices.
    int view(const void* data, size_t bytes, int target = 0) {
        while (bin.size() % 4) bin.push_back('\0');
        // The offset is the size of bin before the append, so it has to be read ahead of it.
        json v = {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}};
        if (target) v["target"] = target;
        bin.append(static_cast<const char*>(data), bytes);
        views.push_back(std::move(v));
        return static_cast<int>(views.size()) - 1;
    }

    // Floats, `comps` to an element; with min and max when asked.
    int floats(const std::vector<float>& f, int comps, const char* type, bool bounds, int target = 0) {
        const int v = view(f.data(), f.size() * sizeof(float), target);
        // Counts elements, not floats: 12 floats at 3 to an element give 4.
        const size_t count = f.size() / static_cast<size_t>(comps);
        json a = {{"bufferView", v}, {"componentType", FLOAT}, {"count", count}, {"type", type}};
        // Bounds are taken per component: (1, 5, 0) and (3, 2, 0) give min [1, 2, 0] and max [3,
        // 5, 0]. glTF requires them for positions and key times. An empty list has no first
        // element to start from, so it gets none.
        if (bounds && count > 0) {
            json lo = json::array(), hi = json::array();
            for (int k = 0; k < comps; ++k) {
                float mn = f[static_cast<size_t>(k)], mx = mn;
                for (size_t i = 0; i < count; ++i) {
                    mn = std::min(mn, f[i * static_cast<size_t>(comps) + static_cast<size_t>(k)]);
                    mx = std::max(mx, f[i * static_cast<size_t>(comps) + static_cast<size_t>(k)]);
                }
                lo.push_back(mn);
                hi.push_back(mx);
            }
            a["min"] = lo;
            a["max"] = hi;
        }
        accessors.push_back(std::move(a));
        return static_cast<int>(accessors.size()) - 1;
    }

    // For data that is not float. The count is in elements while bytes is the full size: joints
    // for 10 vertices are 40 bytes with a count of 10.
    int raw(const void* data, size_t bytes, int component, size_t count, const char* type, int target) {
        const int v = view(data, bytes, target);
        accessors.push_back(
            {{"bufferView", v}, {"componentType", component}, {"count", count}, {"type", type}});
        return static_cast<int>(accessors.size()) - 1;
    }
};

// Unpacks vectors into the plain float run that Packer::floats takes; N must not exceed the
// components V has.
template <class V, int N>
std::vector<float> flat(const std::vector<V>& in) {
    std::vector<float> f;
    f.reserve(in.size() * N);
    for (const V& v : in)
        for (int k = 0; k < N; ++k) f.push_back(v[k]);
    return f;
}

// Callback for stb_image_write. It appends rather than assigns, so the picture comes out whole
// however many pieces it arrives in.
void png_bytes(void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Lowest byte first whatever the machine's own order, as the binary form demands: 528 (0x210)
// becomes 10 02 00 00.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 255));
}

}  // namespace

std::string GltfWriter::to_glb(const ModelData& m) {
    Packer pk;
    json root;
    root["asset"] = {{"version", "2.0"}, {"generator", "zumro tools"}};

    // Meshes grouped by the node that places them.
    std::vector<std::vector<size_t>> by_node(m.nodes.size());
    // A glTF node holds at most one mesh, so meshes that share a node become primitives of one. A
    // mesh whose node is not a valid index joins no group and is not written.
    for (size_t i = 0; i < m.meshes.size(); ++i) {
        const int n = m.meshes[i].node;
        if (n >= 0 && static_cast<size_t>(n) < m.nodes.size()) by_node[static_cast<size_t>(n)].push_back(i);
    }
    json meshes = json::array();
    // -1 means none. node_mesh holds positions in the JSON list, not in m.meshes: if only nodes 0
    // and 2 carry meshes, they get 0 and 1.
    std::vector<int> node_mesh(m.nodes.size(), -1), node_skin(m.nodes.size(), -1);
    for (size_t n = 0; n < m.nodes.size(); ++n) {
        if (by_node[n].empty()) continue;
        json prims = json::array();
        std::string name;
        for (size_t mi : by_node[n]) {
            const ModelMesh& mm = m.meshes[mi];
            const MeshData& d = mm.data;
            if (name.empty()) name = mm.name;
            json attrs;
            attrs["POSITION"] = pk.floats(flat<glm::vec3, 3>(d.positions), 3, "VEC3", true, ARRAY_BUFFER);
            attrs["NORMAL"] = pk.floats(flat<glm::vec3, 3>(d.normals), 3, "VEC3", false, ARRAY_BUFFER);
            if (!d.uvs.empty())
                attrs["TEXCOORD_0"] = pk.floats(flat<glm::vec2, 2>(d.uvs), 2, "VEC2", false, ARRAY_BUFFER);
            if (d.skinned()) {
                attrs["JOINTS_0"] = pk.raw(d.joints.data(), d.joints.size() * 4, UBYTE, d.joints.size(),
                                           "VEC4", ARRAY_BUFFER);
                attrs["WEIGHTS_0"] = pk.floats(flat<glm::vec4, 4>(d.weights), 4, "VEC4", false, ARRAY_BUFFER);
                // glTF puts the skin on the node, not on the primitive, so skinned meshes under
                // one node have to share a skin; the last one sets it.
                node_skin[n] = mm.skin;
            }
            // Indices in 16 bits when every vertex fits.
            int index_accessor;
            if (d.vertex_count() <= 65536) {
                std::vector<uint16_t> small(d.indices.begin(), d.indices.end());
                index_accessor = pk.raw(small.data(), small.size() * 2, USHORT, small.size(), "SCALAR",
                                        ELEMENT_ARRAY_BUFFER);
            } else {
                index_accessor = pk.raw(d.indices.data(), d.indices.size() * 4, UINT, d.indices.size(),
                                        "SCALAR", ELEMENT_ARRAY_BUFFER);
            }
            json prim = {{"attributes", attrs}, {"indices", index_accessor}, {"mode", 4}};
            // A negative index means no material, and glTF's default then applies.
            if (mm.material >= 0) prim["material"] = mm.material;
            prims.push_back(std::move(prim));
        }
        json mesh = {{"primitives", prims}};
        if (!name.empty()) mesh["name"] = name;
        node_mesh[n] = static_cast<int>(meshes.size());
        meshes.push_back(std::move(mesh));
    }

    json nodes = json::array(), roots = json::array();
    for (size_t n = 0; n < m.nodes.size(); ++n) {
        const ModelNode& mn = m.nodes[n];
        json j;
        if (!mn.name.empty()) j["name"] = mn.name;
        const NodePose& p = mn.rest;
        if (p.t != glm::vec3(0)) j["translation"] = {p.t.x, p.t.y, p.t.z};
        // glm's constructor takes w first, so this compares with the identity; glTF stores x, y,
        // z, w.
        if (p.r != glm::quat(1, 0, 0, 0)) j["rotation"] = {p.r.x, p.r.y, p.r.z, p.r.w};
        if (p.s != glm::vec3(1)) j["scale"] = {p.s.x, p.s.y, p.s.z};
        json children = json::array();
        // The model keeps parent links but glTF wants child lists, so each node searches for those
        // that name it: parents -1, 0, 0 give node 0 the children [1, 2] and make it the only
        // root. The work grows with the square of the node count.
        for (size_t c = 0; c < m.nodes.size(); ++c)
            if (m.nodes[c].parent == static_cast<int>(n)) children.push_back(c);
        // glTF does not allow an empty children list, so a leaf has no such key.
        if (!children.empty()) j["children"] = children;
        if (node_mesh[n] >= 0) j["mesh"] = node_mesh[n];
        if (node_skin[n] >= 0) j["skin"] = node_skin[n];
        if (mn.parent < 0) roots.push_back(n);
        nodes.push_back(std::move(j));
    }
    root["scene"] = 0;
    root["scenes"] = json::array({{{"nodes", roots}}});
    root["nodes"] = nodes;
    if (!meshes.empty()) root["meshes"] = meshes;

    json skins = json::array();
    for (const ModelSkin& s : m.skins) {
        std::vector<float> f;
        // glm and glTF both keep matrices column by column, so the translation lands in floats 12
        // to 14 of each 16.
        for (const glm::mat4& ib : s.inverse_binds)
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) f.push_back(ib[c][r]);
        json j = {{"joints", s.joints}, {"inverseBindMatrices", pk.floats(f, 16, "MAT4", false)}};
        if (!s.name.empty()) j["name"] = s.name;
        skins.push_back(std::move(j));
    }
    if (!skins.empty()) root["skins"] = skins;

    json images = json::array(), textures = json::array();
    for (const Image& img : m.images) {
        std::string png;
        if (!img.empty())
            stbi_write_png_to_func(&png_bytes, &png, img.width(), img.height(), img.channels(), img.data(),
                                   img.width() * img.channels());
        images.push_back({{"bufferView", pk.view(png.data(), png.size())}, {"mimeType", "image/png"}});
        // The size is read before the push, so texture i shows image i. That is why a material's
        // base_color_image can be written below as a texture index.
        textures.push_back({{"source", textures.size()}, {"sampler", 0}});
    }
    json materials = json::array();
    for (const ModelMaterial& mat : m.materials) {
        json pbr = {
            {"baseColorFactor", {mat.base_color.r, mat.base_color.g, mat.base_color.b, mat.base_color.a}},
            {"metallicFactor", mat.metallic},
            {"roughnessFactor", mat.roughness}};
        if (mat.base_color_image >= 0) pbr["baseColorTexture"] = {{"index", mat.base_color_image}};
        json j = {{"pbrMetallicRoughness", pbr}};
        if (!mat.name.empty()) j["name"] = mat.name;
        if (mat.emissive != glm::vec3(0))
            j["emissiveFactor"] = {mat.emissive.r, mat.emissive.g, mat.emissive.b};
        if (mat.double_sided) j["doubleSided"] = true;
        if (mat.blend) j["alphaMode"] = "BLEND";
        materials.push_back(std::move(j));
    }
    if (!materials.empty()) root["materials"] = materials;
    if (!images.empty()) {
        root["images"] = images;
        root["textures"] = textures;
        root["samplers"] = json::array({{{"magFilter", 9729}, {"minFilter", 9987}}});
    }

    json anims = json::array();
    for (const AnimClip& c : m.clips) {
        json samplers = json::array(), channels = json::array();
        for (const AnimChannel& ch : c.channels) {
            // Values are held as vec4 for every path; translation and scale write only the first
            // three components.
            const int comps = ch.path == AnimPath::ROTATION ? 4 : 3;
            std::vector<float> vals;
            // The order of the values is kept as it stands. For CUBICSPLINE glTF reads three per
            // key: in-tangent, value, out-tangent.
            for (const glm::vec4& v : ch.values)
                for (int k = 0; k < comps; ++k) vals.push_back(v[k]);
            const char* interp = ch.interp == Interp::STEP          ? "STEP"
                                 : ch.interp == Interp::CUBICSPLINE ? "CUBICSPLINE"
                                                                    : "LINEAR";
            // A braced list is evaluated left to right, so the times are packed before the values
            // and the layout is the same on every run.
            samplers.push_back({{"input", pk.floats(ch.times, 1, "SCALAR", true)},
                                {"output", pk.floats(vals, comps, comps == 4 ? "VEC4" : "VEC3", false)},
                                {"interpolation", interp}});
            const char* path = ch.path == AnimPath::ROTATION ? "rotation"
                               : ch.path == AnimPath::SCALE  ? "scale"
                                                             : "translation";
            // The sampler just pushed is the last one, so each channel points at its own.
            channels.push_back(
                {{"sampler", samplers.size() - 1}, {"target", {{"node", ch.node}, {"path", path}}}});
        }
        anims.push_back({{"name", c.name}, {"samplers", samplers}, {"channels", channels}});
    }
    if (!anims.empty()) root["animations"] = anims;

    while (pk.bin.size() % 4) pk.bin.push_back('\0');
    // This length must equal that of the binary chunk, so it is read only after the final padding.
    root["buffers"] = json::array({{{"byteLength", pk.bin.size()}}});
    root["bufferViews"] = pk.views;
    root["accessors"] = pk.accessors;

    // The text is padded with spaces because JSON allows them at its end, unlike zero bytes.
    std::string text = root.dump();
    while (text.size() % 4) text.push_back(' ');
    std::string out = "glTF";
    put32(out, 2);
    // Whole file length: 12 bytes of header, then 8 for each chunk's length and type, plus the
    // padded contents. A text of 400 bytes and a chunk of 100 give 528.
    put32(out, static_cast<uint32_t>(12 + 8 + text.size() + 8 + pk.bin.size()));
    put32(out, static_cast<uint32_t>(text.size()));
    put32(out, 0x4E4F534Au);
    out += text;
    put32(out, static_cast<uint32_t>(pk.bin.size()));
    put32(out, 0x004E4942u);
    out += pk.bin;
    return out;
}

// The file is built fully in memory before anything is written, and the outcome of the write is
// returned unchanged.
FileResult GltfWriter::save(const ModelData& model, const std::string& path) {
    return write_file_atomic(path, to_glb(model));
}

}  // namespace zumro
