/*
 * Turns glTF bytes, binary or text, into a ModelData that holds its own copies of everything, or
 * into a reason for refusal. load_file reads the bytes and hands them to load_memory, which checks
 * the container and the buffer views, runs tinygltf with callbacks that keep it off the disk, and
 * passes the parsed model to convert. convert settles the node order first, because skins, meshes
 * and clips all refer to nodes by their new index. Numbers are fetched through one Reader, which
 * checks an accessor's bounds before reading and keeps the first reason for failure. A broken
 * picture is tolerated and left empty, while broken geometry, skins or clips refuse the whole
 * model.
 */
#include "engine/3d/gltf_loader.h"

#include <stb/stb_image.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <iterator>
#include <nlohmann/json.hpp>

namespace zumro {

namespace {

// Upper bounds on what one file may ask for. MAX_INDICES (16,777,216) also caps the element count
// of every accessor in Reader::view, so the tighter vertex and key limits are tested after the
// numbers have been read.
constexpr size_t MAX_NODES = 4096;
constexpr size_t MAX_VERTICES = 1u << 22;
constexpr size_t MAX_INDICES = 1u << 24;
constexpr size_t MAX_KEYS = 1u << 20;

// Every refusal goes through here, so a failed load carries a null model along with its reason.
ModelLoad failed(std::string why) {
    return {false, std::move(why), nullptr};
}

// Builds the number byte by byte, so neither the alignment of p nor the host's byte order matters:
// 02 00 00 00 gives 2. Each byte is widened to unsigned first, since shifting a promoted int left
// by 24 could reach the sign bit. The caller must have four readable bytes at p.
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Whether offset + length stays within size, worked out without that sum, which could wrap round
// for huge values. For offset 90, length 20 and size 100 it compares 90 with 80 and says no. The
// first test keeps the subtraction from going below zero.
bool fits(uint64_t offset, uint64_t length, uint64_t size) {
    return length <= size && offset <= size - length;
}

// --- Checks made before the parser sees the bytes ---------------------------

// The binary container: header, a JSON chunk, an optional BIN chunk, each
// inside the file. Gives the JSON text and the BIN chunk's size.
bool check_container(const uint8_t* d, size_t n, std::string_view& json, uint64_t& bin, std::string& why) {
    // 20 bytes are the 12-byte file header plus the 8-byte header of the first chunk. All the
    // fixed reads below, up to d + 16, rely on this test.
    if (n < 20) return (why = "cut short: no room for the header"), false;
    if (le32(d + 4) != 2) return (why = "not glTF version 2"), false;
    const uint64_t length = le32(d + 8);
    // From here on the limit is the length the header declares, not n. It may be smaller than n,
    // in which case the bytes after it are ignored.
    if (length > n)
        return (why = "cut short: the header promises " + std::to_string(length) + " bytes"), false;
    const uint64_t json_len = le32(d + 12);
    // A declared length below 20 is caught here too, since fits then fails for every json_len.
    if (le32(d + 16) != 0x4E4F534Au || json_len == 0 || !fits(20, json_len, length))
        return (why = "the JSON chunk is missing or runs past the end"), false;
    // The view points into the caller's bytes and copies nothing, so it is good only as long as
    // they are.
    json = std::string_view(reinterpret_cast<const char*>(d + 20), json_len);
    bin = 0;
    const uint64_t next = 20 + json_len;
    // Fewer than 8 bytes left cannot hold a chunk header, so the file counts as having no BIN
    // chunk and bin stays 0. A second chunk of another type is refused.
    if (next + 8 <= length) {
        const uint64_t bin_len = le32(d + next);
        if (le32(d + next + 4) != 0x004E4942u || !fits(next + 8, bin_len, length))
            return (why = "the BIN chunk runs past the end"), false;
        bin = bin_len;
    }
    return true;
}

// Reads a whole number that is not negative; -1, 1.5 and "8" all fail. A missing key succeeds when
// it is optional and leaves out untouched, so the caller must set the default beforehand.
bool unsigned_at(const nlohmann::json& o, const char* key, uint64_t& out, bool required) {
    auto it = o.find(key);
    if (it == o.end()) return !required;
    if (!it->is_number_unsigned()) return false;
    out = it->get<uint64_t>();
    return true;
}

// Every buffer view lies inside the size its buffer declares (the parser
// reads pictures through views before anything else checks them).
bool check_views(std::string_view text, bool binary, uint64_t bin, std::string& why) {
    // The last argument turns exceptions off: bad text gives a discarded value, which the next
    // line tests. This matters because load_memory calls this check outside its try block.
    const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return (why = "the JSON does not parse"), false;
    // Declared byte lengths by buffer index. While the loop runs, sizes.size() is also the index
    // of the buffer being looked at, which the messages and the test for buffer 0 use.
    std::vector<uint64_t> sizes;
    if (auto b = j.find("buffers"); b != j.end()) {
        if (!b->is_array()) return (why = "buffers is not a list"), false;
        for (const auto& buf : *b) {
            uint64_t len = 0;
            if (!buf.is_object() || !unsigned_at(buf, "byteLength", len, true))
                return (why = "a buffer without a byte length"), false;
            const bool has_uri = buf.contains("uri");
            // Only data: addresses, which carry their bytes inside the JSON, are let through.
            if (has_uri && !(buf["uri"].is_string() && buf["uri"].get<std::string>().rfind("data:", 0) == 0))
                return (why = "buffer " + std::to_string(sizes.size()) +
                              " is an outside file, which is not read"),
                       false;
            // In a binary file the first buffer takes its bytes from the BIN chunk when it has no
            // uri. It may be shorter than the chunk, as chunks are padded, but not longer.
            if (binary && sizes.empty() && !has_uri && len > bin)
                return (why = "buffer 0 is longer than the BIN chunk"), false;
            sizes.push_back(len);
        }
    }
    if (auto v = j.find("bufferViews"); v != j.end()) {
        if (!v->is_array()) return (why = "bufferViews is not a list"), false;
        size_t i = 0;
        for (const auto& view : *v) {
            uint64_t buf = 0, off = 0, len = 0;
            if (!view.is_object() || !unsigned_at(view, "buffer", buf, true) ||
                !unsigned_at(view, "byteOffset", off, false) || !unsigned_at(view, "byteLength", len, true))
                return (why = "buffer view " + std::to_string(i) + " is malformed"), false;
            // The index test must come first, because sizes[buf] is read in the same condition.
            if (buf >= sizes.size() || !fits(off, len, sizes[buf]))
                return (why = "buffer view " + std::to_string(i) + " lies outside its buffer"), false;
            ++i;
        }
    }
    return true;
}

// --- Pictures, decoded by us; a bad one is left out --------------------------

bool load_picture(tinygltf::Image* img, const int, std::string*, std::string*, int, int,
                  const unsigned char* bytes, int size, void*) {
    // Width 0 marks a picture that could not be used. All the early exits return true with that
    // mark, since false would make the parser give up the whole model; convert later turns the
    // mark into an empty Image.
    img->image.clear();
    img->width = img->height = 0;
    int w = 0, h = 0, c = 0;
    // Reads only the picture's header, so the side limit below is applied before memory for the
    // pixels is taken.
    if (!bytes || size <= 0 || !stbi_info_from_memory(bytes, size, &w, &h, &c)) return true;
    if (w <= 0 || h <= 0 || w > GltfLoader::MAX_IMAGE_SIDE || h > GltfLoader::MAX_IMAGE_SIDE) return true;
    Image decoded = Image::load_from_memory(bytes, static_cast<size_t>(size));
    if (decoded.empty()) return true;
    // The size is read before the bytes are moved out of decoded. The four channels of 8 bits
    // stated here are what convert tests, along with the byte count, before it copies the pixels.
    img->width = decoded.width();
    img->height = decoded.height();
    img->component = 4;
    img->bits = 8;
    img->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    img->image = std::move(decoded.bytes());
    return true;
}

// These four stand in for the parser's file functions: nothing exists, paths stay as they are, and
// reads and writes fail. A model can thus draw only on the bytes given to load_memory.
bool no_file(const std::string&, void*) {
    return false;
}
std::string same_path(const std::string& p, void*) {
    return p;
}
bool read_no_file(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "outside file refused: " + path + "\n";
    return false;
}
bool write_no_file(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// --- Reading accessors -----------------------------------------------------

struct View {
    const uint8_t* base = nullptr;
    size_t stride = 0, count = 0;
    int comps = 0, type = 0;
    bool normalized = false;
};

// Bytes in one component, or 0 for types that are not read, such as double; view takes 0 as a
// refusal.
int component_size(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// Numbers in one element. The 0 for other shapes, such as 2x2 and 3x3 matrices, never equals the
// count a caller asks for, so view refuses them.
int components_of(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        default:
            return 0;
    }
}

// Reads accessors of one parsed model into plain vectors. It holds a reference, so the model must
// stay alive, and why is never cleared: after a failure the reader is meant to be dropped, as
// convert does by returning at once.
class Reader {
public:
    explicit Reader(const tinygltf::Model& g) : g(g) {}
    const tinygltf::Model& g;
    std::string why;

    // Keeps the first reason only and returns false, so that a check can fail in one statement.
    bool fail(const std::string& r) {
        if (why.empty()) why = r;
        return false;
    }

    // Fills v only after following accessor, buffer view and buffer, testing each index before it
    // is used. On failure v may be partly set and must not be read.
    bool view(int ai, int want_comps, View& v, const char* what) {
        const std::string name = std::string(what) + " (accessor " + std::to_string(ai) + ")";
        if (ai < 0 || static_cast<size_t>(ai) >= g.accessors.size()) return fail(name + ": no such accessor");
        const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(ai)];
        if (a.sparse.isSparse) return fail(name + ": sparse accessors are not read");
        v.comps = components_of(a.type);
        if (v.comps != want_comps) return fail(name + ": wrong element type");
        const int cs = component_size(a.componentType);
        if (cs == 0) return fail(name + ": unknown component type");
        // Refusing 0 keeps a.count - 1 below from wrapping round, and means that a vector filled
        // by floats or integers is never empty.
        if (a.count == 0 || a.count > MAX_INDICES) return fail(name + ": count out of range");
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g.bufferViews.size())
            return fail(name + ": no such buffer view");
        const tinygltf::BufferView& bv = g.bufferViews[static_cast<size_t>(a.bufferView)];
        if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= g.buffers.size())
            return fail(name + ": no such buffer");
        const tinygltf::Buffer& b = g.buffers[static_cast<size_t>(bv.buffer)];
        // Tested against the bytes really present, since check_views compared only the lengths
        // that the JSON declares.
        if (!fits(bv.byteOffset, bv.byteLength, b.data.size()))
            return fail(name + ": view outside its buffer");
        const size_t elem = static_cast<size_t>(cs) * static_cast<size_t>(v.comps);
        // A stride of 0 means tightly packed elements. A larger one steps over interleaved data,
        // and one smaller than the element would make neighbours overlap.
        const size_t stride = bv.byteStride ? bv.byteStride : elem;
        if (stride < elem || stride > 252) return fail(name + ": bad stride");
        // The last element needs only its own bytes, not a full stride. Three float vec3 with
        // stride 16 span 16 * 2 + 12 = 44 bytes, not 48. The product is taken in 64 bits because
        // 252 times MAX_INDICES nearly fills 32.
        const uint64_t span = static_cast<uint64_t>(stride) * (a.count - 1) + elem;
        if (!fits(a.byteOffset, span, bv.byteLength)) return fail(name + ": runs past its view");
        v.base = b.data.data() + bv.byteOffset + a.byteOffset;
        v.stride = stride;
        v.count = a.count;
        v.type = a.componentType;
        v.normalized = a.normalized;
        return true;
    }

    // One component as a double, which holds every supported type exactly, 32-bit unsigned
    // integers included. It checks nothing itself: v must come from a successful view, i must be
    // below v.count and k below v.comps. memcpy is used because the data may not be aligned for
    // its type.
    static double raw(const View& v, size_t i, int k) {
        const uint8_t* p =
            v.base + i * v.stride + static_cast<size_t>(k) * static_cast<size_t>(component_size(v.type));
        switch (v.type) {
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                return static_cast<int8_t>(*p);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p;
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t s;
                std::memcpy(&s, p, 2);
                return s;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, p, 2);
                return s;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t s;
                std::memcpy(&s, p, 4);
                return s;
            }
            default: {
                float f;
                std::memcpy(&f, p, 4);
                return f;
            }
        }
    }

    // Floats, from float components or (when `ints` allows) normalised integers.
    bool floats(int ai, int comps, bool ints, std::vector<float>& out, const char* what) {
        View v;
        if (!view(ai, comps, v, what)) return false;
        // Integers pass only if the caller allows them and the file marks them as normalised;
        // 32-bit ones never do.
        const bool is_float = v.type == TINYGLTF_COMPONENT_TYPE_FLOAT;
        if (!is_float && !(ints && v.normalized && v.type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
            return fail(std::string(what) + ": must be floats");
        const double scale = v.type == TINYGLTF_COMPONENT_TYPE_BYTE             ? 127.0
                             : v.type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE  ? 255.0
                             : v.type == TINYGLTF_COMPONENT_TYPE_SHORT          ? 32767.0
                             : v.type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 65535.0
                                                                                : 1.0;
        out.resize(v.count * static_cast<size_t>(comps));
        for (size_t i = 0; i < v.count; ++i)
            for (int k = 0; k < comps; ++k) {
                double x = raw(v, i, k);
                // Signed types have one step more below zero than above: a short of -32768 gives
                // about -1.00003 and is raised to -1. An unsigned byte of 255 gives exactly 1.
                if (!is_float) x = std::max(x / scale, -1.0);
                // NaN and infinity stop here, so convert can compare and divide what it receives
                // without testing for them.
                if (!std::isfinite(x)) return fail(std::string(what) + ": a number is not finite");
                out[i * static_cast<size_t>(comps) + static_cast<size_t>(k)] = static_cast<float>(x);
            }
        return true;
    }

    // Whole numbers from unsigned integer components.
    bool integers(int ai, int comps, std::vector<uint32_t>& out, const char* what) {
        View v;
        if (!view(ai, comps, v, what)) return false;
        if (v.type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            v.type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            v.type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            return fail(std::string(what) + ": must be unsigned integers");
        // Elements lie one after another, comps numbers each, so component k of element i is at i
        // * comps + k.
        out.resize(v.count * static_cast<size_t>(comps));
        for (size_t i = 0; i < v.count; ++i)
            for (int k = 0; k < comps; ++k)
                out[i * static_cast<size_t>(comps) + static_cast<size_t>(k)] =
                    static_cast<uint32_t>(raw(v, i, k));
        return true;
    }
};

bool finite_all(const std::vector<double>& v) {
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

bool node_pose(const tinygltf::Node& n, NodePose& p) {
    // Tested before the narrowing to float, and for all four lists, even though a matrix makes the
    // other three unused.
    if (!finite_all(n.matrix) || !finite_all(n.translation) || !finite_all(n.rotation) ||
        !finite_all(n.scale))
        return false;
    // A full matrix is split into translation, scale and rotation. It is stored column by column,
    // so numbers 12 to 14 are the translation, and the lengths of the first three columns are the
    // scale.
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
        p.t = glm::vec3(m[3]);
        p.s = {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
        // Lengths are never negative, so a mirroring matrix shows only in its determinant. Turning
        // x over puts the mirror into the scale and leaves a proper rotation, the only kind a
        // quaternion can express.
        if (glm::determinant(glm::mat3(m)) < 0) p.s.x = -p.s.x;
        // With a flat axis the division below would be by zero and the rotation is undefined, so
        // none is used.
        if (p.s.x == 0 || p.s.y == 0 || p.s.z == 0) {
            p.r = glm::quat(1, 0, 0, 0);
        } else {
            const glm::mat3 rot(glm::vec3(m[0]) / p.s.x, glm::vec3(m[1]) / p.s.y, glm::vec3(m[2]) / p.s.z);
            p.r = glm::normalize(glm::quat_cast(rot));
        }
        return std::isfinite(p.r.w) && std::isfinite(p.r.x);
    }
    // A matrix with any other number of entries is an error. An empty one means the node is placed
    // by separate parts, and each part that is absent leaves the default in p.
    if (!n.matrix.empty()) return false;
    if (n.translation.size() == 3) p.t = {n.translation[0], n.translation[1], n.translation[2]};
    if (n.scale.size() == 3) p.s = {n.scale[0], n.scale[1], n.scale[2]};
    if (n.rotation.size() == 4) {
        // The file stores x, y, z, w while glm's constructor takes w first, hence index 3 in
        // front. A quaternion of length 0 becomes no rotation.
        glm::quat q(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                    static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
        const float len = glm::length(q);
        p.r = len > 0 ? q / len : glm::quat(1, 0, 0, 0);
    }
    return (n.translation.empty() || n.translation.size() == 3) && (n.scale.empty() || n.scale.size() == 3) &&
           (n.rotation.empty() || n.rotation.size() == 4);
}

ModelLoad convert(const tinygltf::Model& g) {
    Reader rd(g);
    auto model = std::make_shared<ModelData>();
    ModelData& out = *model;

    // Nodes, parents first.
    const size_t nn = g.nodes.size();
    if (nn > MAX_NODES) return failed("too many nodes");
    // Giving each node at most one parent, here and in the loop below, is what lets the walk
    // further down reach a node once at most and therefore end.
    std::vector<int> parent(nn, -1);
    for (size_t i = 0; i < nn; ++i)
        for (int c : g.nodes[i].children) {
            if (c < 0 || static_cast<size_t>(c) >= nn)
                return failed("node " + std::to_string(i) + ": no such child");
            // A child listed twice under the same node is refused here as well, as is a node that
            // lists itself.
            if (parent[static_cast<size_t>(c)] >= 0 || static_cast<size_t>(c) == i)
                return failed("node " + std::to_string(c) + " has more than one parent");
            parent[static_cast<size_t>(c)] = static_cast<int>(i);
        }
    // order maps new index to file index and remap the reverse. If node 2 of three has node 0 as
    // its child, the walk goes 1, 2, 0: order is {1, 2, 0} and remap is {2, 0, 1}.
    std::vector<int> order, remap(nn, -1);
    for (size_t root = 0; root < nn; ++root) {
        if (parent[root] >= 0) continue;
        std::vector<int> stack{static_cast<int>(root)};
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            remap[static_cast<size_t>(i)] = static_cast<int>(order.size());
            order.push_back(i);
            const auto& ch = g.nodes[static_cast<size_t>(i)].children;
            // Pushed in reverse so that they are popped in the file's order.
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
        }
    }
    // Every node of a cycle has a parent, so no root leads to it and it is missing from order.
    if (order.size() != nn) return failed("the nodes form a cycle");
    for (int i : order) {
        const tinygltf::Node& n = g.nodes[static_cast<size_t>(i)];
        ModelNode mn;
        mn.name = n.name;
        // The parent was numbered before its child, so this index is always smaller than the
        // node's own. World placements can be worked out in one forward pass over out.nodes.
        mn.parent = parent[static_cast<size_t>(i)] >= 0
                        ? remap[static_cast<size_t>(parent[static_cast<size_t>(i)])]
                        : -1;
        if (!node_pose(n, mn.rest)) return failed("node " + std::to_string(i) + ": bad placement");
        out.nodes.push_back(std::move(mn));
    }

    // Pictures and materials.
    for (const tinygltf::Image& im : g.images) {
        Image pic;
        if (im.width > 0 && im.height > 0 && im.component == 4 && im.bits == 8 &&
            im.image.size() == static_cast<size_t>(im.width) * static_cast<size_t>(im.height) * 4) {
            pic = Image(im.width, im.height, 4);
            std::memcpy(pic.data(), im.image.data(), im.image.size());
        }
        // An unusable picture still takes its place as an empty Image, so that the file's picture
        // indices stay valid for the materials.
        out.images.push_back(std::move(pic));
    }
    for (size_t i = 0; i < g.materials.size(); ++i) {
        const tinygltf::Material& m = g.materials[i];
        const auto& pbr = m.pbrMetallicRoughness;
        ModelMaterial mm;
        mm.name = m.name;
        const std::string where = "material " + std::to_string(i);
        if (pbr.baseColorFactor.size() != 4 || !finite_all(pbr.baseColorFactor) ||
            m.emissiveFactor.size() != 3 || !finite_all(m.emissiveFactor) ||
            !std::isfinite(pbr.metallicFactor) || !std::isfinite(pbr.roughnessFactor))
            return failed(where + ": bad factors");
        mm.base_color = {pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2],
                         pbr.baseColorFactor[3]};
        mm.emissive = {m.emissiveFactor[0], m.emissiveFactor[1], m.emissiveFactor[2]};
        mm.metallic = static_cast<float>(std::clamp(pbr.metallicFactor, 0.0, 1.0));
        mm.roughness = static_cast<float>(std::clamp(pbr.roughnessFactor, 0.0, 1.0));
        mm.double_sided = m.doubleSided;
        // Other alpha modes, cut-out ones included, leave blend false.
        mm.blend = m.alphaMode == "BLEND";
        if (const int t = pbr.baseColorTexture.index; t >= 0) {
            if (static_cast<size_t>(t) >= g.textures.size()) return failed(where + ": no such texture");
            const int src = g.textures[static_cast<size_t>(t)].source;
            if (src >= static_cast<int>(g.images.size())) return failed(where + ": no such picture");
            // A texture with no source, or whose picture could not be decoded, leaves the material
            // with its plain colour instead of failing the load.
            if (src >= 0 && !out.images[static_cast<size_t>(src)].empty()) mm.base_color_image = src;
        }
        out.materials.push_back(std::move(mm));
    }

    // Skins.
    for (size_t s = 0; s < g.skins.size(); ++s) {
        const tinygltf::Skin& sk = g.skins[s];
        const std::string where = "skin " + std::to_string(s);
        if (sk.joints.empty() || sk.joints.size() > static_cast<size_t>(ModelData::MAX_JOINTS))
            return failed(where + ": " + std::to_string(sk.joints.size()) + " joints (1 to " +
                          std::to_string(ModelData::MAX_JOINTS) + ")");
        ModelSkin ms;
        ms.name = sk.name;
        for (int j : sk.joints) {
            if (j < 0 || static_cast<size_t>(j) >= nn) return failed(where + ": no such joint node");
            // Joints keep the skin's order, because vertices refer to positions in this list; only
            // the node each one names is renumbered. For that reason the vertex joint indices
            // further down are not remapped.
            ms.joints.push_back(remap[static_cast<size_t>(j)]);
        }
        // Identity matrices stand when the file gives none. When it does, there must be at least
        // one per joint, and extra ones are ignored.
        ms.inverse_binds.assign(sk.joints.size(), glm::mat4(1.0f));
        if (sk.inverseBindMatrices >= 0) {
            std::vector<float> f;
            if (!rd.floats(sk.inverseBindMatrices, 16, false, f, "inverse bind matrices"))
                return failed(rd.why);
            if (f.size() < 16 * sk.joints.size()) return failed(where + ": too few inverse bind matrices");
            for (size_t j = 0; j < sk.joints.size(); ++j)
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r)
                        ms.inverse_binds[j][c][r] = f[j * 16 + static_cast<size_t>(c * 4 + r)];
        }
        out.skins.push_back(std::move(ms));
    }

    // Meshes, one per placed triangle primitive.
    for (size_t oi = 0; oi < order.size(); ++oi) {
        const tinygltf::Node& n = g.nodes[static_cast<size_t>(order[oi])];
        if (n.mesh < 0) continue;
        if (static_cast<size_t>(n.mesh) >= g.meshes.size())
            return failed("node " + std::to_string(order[oi]) + ": no such mesh");
        // The cast keeps the comparison signed: -1, for no skin, must pass, and as an unsigned
        // number it would look huge.
        if (n.skin >= static_cast<int>(g.skins.size()))
            return failed("node " + std::to_string(order[oi]) + ": no such skin");
        const tinygltf::Mesh& gm = g.meshes[static_cast<size_t>(n.mesh)];
        for (size_t pi = 0; pi < gm.primitives.size(); ++pi) {
            const tinygltf::Primitive& p = gm.primitives[pi];
            const std::string where = "mesh " + std::to_string(n.mesh) + " part " + std::to_string(pi);
            // Points, lines, strips and fans are skipped without an error.
            if (p.mode != TINYGLTF_MODE_TRIANGLES) continue;
            if (p.material >= static_cast<int>(g.materials.size()))
                return failed(where + ": no such material");
            auto attr = [&](const char* key) {
                auto it = p.attributes.find(key);
                return it == p.attributes.end() ? -1 : it->second;
            };
            ModelMesh mm;
            mm.name = gm.name;
            mm.material = p.material;
            mm.node = static_cast<int>(oi);
            MeshData& md = mm.data;
            // Reused for each attribute: floats resizes and overwrites it, so its contents are
            // copied into md before the next read.
            std::vector<float> f;
            if (attr("POSITION") < 0) return failed(where + ": no positions");
            if (!rd.floats(attr("POSITION"), 3, false, f, "positions")) return failed(rd.why);
            const size_t count = f.size() / 3;
            if (count > MAX_VERTICES) return failed(where + ": too many vertices");
            for (size_t i = 0; i < count; ++i) md.positions.push_back({f[i * 3], f[i * 3 + 1], f[i * 3 + 2]});
            auto same_count = [&](size_t got) { return got == count; };
            if (attr("TEXCOORD_0") >= 0) {
                if (!rd.floats(attr("TEXCOORD_0"), 2, true, f, "texture coordinates")) return failed(rd.why);
                if (!same_count(f.size() / 2)) return failed(where + ": texture coordinate count differs");
                for (size_t i = 0; i < count; ++i) md.uvs.push_back({f[i * 2], f[i * 2 + 1]});
            }
            // Indices are checked against the vertex count, so later code can use them unchecked.
            // Without any, the vertices are taken in order as 0, 1, 2 and so on, and every mesh
            // ends up indexed.
            if (p.indices >= 0) {
                if (!rd.integers(p.indices, 1, md.indices, "indices")) return failed(rd.why);
                for (uint32_t i : md.indices)
                    if (i >= count) return failed(where + ": an index out of range");
            } else {
                for (size_t i = 0; i < count; ++i) md.indices.push_back(static_cast<uint32_t>(i));
            }
            if (md.indices.size() % 3 != 0) return failed(where + ": index count is not a multiple of 3");
            // compute_normals takes no arguments and has only md to work from, so this step stays
            // behind the positions and indices.
            if (attr("NORMAL") >= 0) {
                if (!rd.floats(attr("NORMAL"), 3, true, f, "normals")) return failed(rd.why);
                if (!same_count(f.size() / 3)) return failed(where + ": normal count differs");
                for (size_t i = 0; i < count; ++i) {
                    glm::vec3 v(f[i * 3], f[i * 3 + 1], f[i * 3 + 2]);
                    const float len = glm::length(v);
                    // Rescaled to length 1, as normalised integers are seldom exact. A zero normal
                    // cannot be rescaled and points up instead.
                    md.normals.push_back(len > 0 ? v / len : glm::vec3(0, 1, 0));
                }
            } else {
                md.compute_normals();
            }
            // If the skin or either attribute is missing, the mesh is kept as a rigid one and
            // mm.skin keeps its default.
            const bool skinned = n.skin >= 0 && attr("JOINTS_0") >= 0 && attr("WEIGHTS_0") >= 0;
            if (skinned) {
                const size_t joints = out.skins[static_cast<size_t>(n.skin)].joints.size();
                std::vector<uint32_t> j;
                if (!rd.integers(attr("JOINTS_0"), 4, j, "joints")) return failed(rd.why);
                if (!rd.floats(attr("WEIGHTS_0"), 4, true, f, "weights")) return failed(rd.why);
                if (!same_count(j.size() / 4) || !same_count(f.size() / 4))
                    return failed(where + ": joint or weight count differs");
                for (size_t i = 0; i < count; ++i) {
                    glm::vec4 w(f[i * 4], f[i * 4 + 1], f[i * 4 + 2], f[i * 4 + 3]);
                    glm::u8vec4 jj(0);
                    for (int k = 0; k < 4; ++k) {
                        const uint32_t idx = j[i * 4 + static_cast<size_t>(k)];
                        if (w[k] < 0) w[k] = 0;
                        // Unused slots may hold any index as long as their weight is 0; such a
                        // slot keeps joint 0. Negative weights were set to 0 just above and count
                        // as unused too.
                        if (idx >= joints) {
                            if (w[k] > 0) return failed(where + ": a joint index out of range");
                            continue;
                        }
                        // The narrowing to a byte relies on ModelData::MAX_JOINTS being at most
                        // 256.
                        jj[k] = static_cast<uint8_t>(idx);
                    }
                    // Weights are made to add up to 1: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0).
                    // If all are 0, the vertex follows its first slot fully, as it would otherwise
                    // collapse to the origin.
                    const float sum = w.x + w.y + w.z + w.w;
                    md.weights.push_back(sum > 0 ? w / sum : glm::vec4(1, 0, 0, 0));
                    md.joints.push_back(jj);
                }
                mm.skin = n.skin;
            }
            out.meshes.push_back(std::move(mm));
        }
    }

    // Clips.
    for (size_t ai = 0; ai < g.animations.size(); ++ai) {
        const tinygltf::Animation& a = g.animations[ai];
        AnimClip clip;
        clip.name = a.name.empty() ? "clip" + std::to_string(ai) : a.name;
        const std::string where = "animation " + std::to_string(ai);
        for (const tinygltf::AnimationChannel& ch : a.channels) {
            AnimChannel c;
            if (ch.target_path == "translation")
                c.path = AnimPath::TRANSLATION;
            else if (ch.target_path == "rotation")
                c.path = AnimPath::ROTATION;
            else if (ch.target_path == "scale")
                c.path = AnimPath::SCALE;
            else
                continue;  // morph weights and the like
            if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= nn)
                return failed(where + ": no such target node");
            if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= a.samplers.size())
                return failed(where + ": no such sampler");
            const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
            if (s.interpolation == "LINEAR" || s.interpolation.empty())
                c.interp = Interp::LINEAR;
            else if (s.interpolation == "STEP")
                c.interp = Interp::STEP;
            else if (s.interpolation == "CUBICSPLINE")
                c.interp = Interp::CUBICSPLINE;
            else
                return failed(where + ": unknown interpolation");
            c.node = remap[static_cast<size_t>(ch.target_node)];
            if (!rd.floats(s.input, 1, false, c.times, "key times")) return failed(rd.why);
            if (c.times.size() > MAX_KEYS) return failed(where + ": too many keys");
            // Times start at 0 or later and never fall, though two keys may share a time. The last
            // one is therefore the largest.
            for (size_t k = 0; k < c.times.size(); ++k)
                if (c.times[k] < 0 || (k > 0 && c.times[k] < c.times[k - 1]))
                    return failed(where + ": key times go back");
            const int comps = c.path == AnimPath::ROTATION ? 4 : 3;
            std::vector<float> f;
            if (!rd.floats(s.output, comps, c.path == AnimPath::ROTATION, f, "key values"))
                return failed(rd.why);
            // A cubic spline stores three elements per key: the incoming tangent, the value and
            // the outgoing tangent. Five rotation keys thus need 60 floats, 60 / 4 = 15 = 5 * 3.
            const size_t per = c.interp == Interp::CUBICSPLINE ? 3 : 1;
            if (f.size() / static_cast<size_t>(comps) != c.times.size() * per)
                return failed(where + ": key value count does not match the key times");
            for (size_t k = 0; k < f.size() / static_cast<size_t>(comps); ++k) {
                // Rotations stay in the file's x, y, z, w order, and the other paths leave w at 0.
                // Spline tangents are stored among the values as they come.
                glm::vec4 v(0);
                for (int q = 0; q < comps; ++q)
                    v[q] = f[k * static_cast<size_t>(comps) + static_cast<size_t>(q)];
                c.values.push_back(v);
            }
            // Must come before the move below, which empties c. back() is valid because an
            // accessor with no elements was refused.
            clip.duration = std::max(clip.duration, c.times.back());
            clip.channels.push_back(std::move(c));
        }
        out.clips.push_back(std::move(clip));
    }
    return {true, "", std::move(model)};
}

}  // namespace

ModelLoad GltfLoader::load_memory(const uint8_t* data, size_t size) {
    if (!data || size == 0) return failed("empty file");
    if (size > MAX_BYTES) return failed("file too large");
    // The first four bytes decide the form. Without that mark the whole input is taken as JSON
    // text, and check_container is not called.
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    std::string_view json(reinterpret_cast<const char*>(data), size);
    uint64_t bin = 0;
    std::string why;
    if (binary && !check_container(data, size, json, bin, why)) return failed(why);
    // Has to run before the parser, which already follows buffer views while it loads pictures.
    if (!check_views(json, binary, bin, why)) return failed(why);
    try {
        tinygltf::TinyGLTF parser;
        // Both callbacks must be set before loading, as the parser decodes pictures and resolves
        // buffers during the load call itself.
        parser.SetImageLoader(&load_picture, nullptr);
        parser.SetFsCallbacks({&no_file, &same_path, &read_no_file, &write_no_file, nullptr});
        tinygltf::Model g;
        std::string err, warn;
        const bool ok =
            binary ? parser.LoadBinaryFromMemory(&g, &err, &warn, data, static_cast<unsigned>(size), "")
                   : parser.LoadASCIIFromString(&g, &err, &warn, json.data(),
                                                static_cast<unsigned>(json.size()), "");
        if (!ok) {
            while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
            return failed(err.empty() ? "not a glTF model" : err);
        }
        return convert(g);
    } catch (...) {
        return failed("not a glTF model");
    }
}

ModelLoad GltfLoader::load_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return failed("cannot open " + path);
    in.seekg(0, std::ios::end);
    const std::streamoff len = in.tellg();
    if (len < 0) return failed("cannot read " + path);
    // Compared before the vector is created, so an oversized file costs no memory.
    if (static_cast<uint64_t>(len) > MAX_BYTES) return failed(path + ": file too large");
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    // An empty file skips the read and gets its refusal from load_memory. A read that comes up
    // short sets the stream's fail state, which the next line tests.
    if (len > 0) in.read(reinterpret_cast<char*>(bytes.data()), len);
    if (!in) return failed("cannot read " + path);
    ModelLoad r = load_memory(bytes.data(), bytes.size());
    // load_memory does not know the path, so it is put in front of the reason here.
    if (!r.ok) r.reason = path + ": " + r.reason;
    return r;
}

}  // namespace zumro
