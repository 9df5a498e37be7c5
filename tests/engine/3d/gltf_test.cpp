// A model written by GltfWriter reads back the same through GltfLoader, and
// malformed files fail with a reason and give nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/3d/gltf_loader.h"
#include "tests/engine/3d/model_fixture.h"

using namespace zumro;
using test::Glb;

namespace {

// The length is passed along with the pointer, so zero bytes inside the binary data do not end the
// input early.
ModelLoad load(const std::string& bytes) {
    return GltfLoader::load_memory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(Gltf, WrittenModelReadsBackTheSame) {
    const auto want = test::small_rig();
    const std::string bytes = GltfWriter::to_glb(*want);
    // Writing twice must not depend on anything but the model, such as the order of an unordered
    // container.
    EXPECT_EQ(GltfWriter::to_glb(*want), bytes) << "the same model must give the same bytes";
    const ModelLoad r = load(bytes);
    // A failed load has a null model, so this has to stop the test before the dereference below.
    ASSERT_TRUE(r.ok) << r.reason;
    const ModelData& got = *r.model;

    ASSERT_EQ(got.nodes.size(), want->nodes.size());
    for (size_t i = 0; i < got.nodes.size(); ++i) {
        EXPECT_EQ(got.nodes[i].name, want->nodes[i].name);
        EXPECT_EQ(got.nodes[i].parent, want->nodes[i].parent);
        EXPECT_EQ(got.nodes[i].rest.t, want->nodes[i].rest.t);
    }
    ASSERT_EQ(got.meshes.size(), 1u);
    const MeshData& a = got.meshes[0].data;
    const MeshData& b = want->meshes[0].data;
    // Compared exactly, without a tolerance: the floats are expected to pass through the file
    // unrounded.
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.normals, b.normals);
    EXPECT_EQ(a.uvs, b.uvs);
    EXPECT_EQ(a.joints, b.joints);
    EXPECT_EQ(a.weights, b.weights);
    EXPECT_EQ(a.indices, b.indices);
    // Skin and node are indexes into the model's own arrays, so they hold only if the loader keeps
    // the order of nodes and skins.
    EXPECT_EQ(got.meshes[0].skin, 0);
    EXPECT_EQ(got.meshes[0].node, 2);

    ASSERT_EQ(got.skins.size(), 1u);
    EXPECT_EQ(got.skins[0].joints, want->skins[0].joints);
    EXPECT_EQ(got.skins[0].inverse_binds, want->skins[0].inverse_binds);

    ASSERT_EQ(got.materials.size(), 1u);
    EXPECT_EQ(got.materials[0].base_color, want->materials[0].base_color);
    EXPECT_EQ(got.materials[0].roughness, want->materials[0].roughness);
    // Also guards the next line, since -1 would mean that there is no picture to compare.
    ASSERT_EQ(got.materials[0].base_color_image, 0);
    EXPECT_EQ(got.images[0].bytes(), want->images[0].bytes());

    ASSERT_EQ(got.clips.size(), 1u);
    const AnimClip& c = got.clips[0];
    EXPECT_EQ(c.name, "wave");
    // glTF has no field for the length of a clip, so the loader has to get it from the key times.
    EXPECT_EQ(c.duration, 1.0f);
    ASSERT_EQ(c.channels.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.channels[i].interp, want->clips[0].channels[i].interp);
        EXPECT_EQ(c.channels[i].path, want->clips[0].channels[i].path);
        EXPECT_EQ(c.channels[i].node, want->clips[0].channels[i].node);
        EXPECT_EQ(c.channels[i].times, want->clips[0].channels[i].times);
        EXPECT_EQ(c.channels[i].values, want->clips[0].channels[i].values);
    }
}

// Moves the binary part into a base64 data URI and passes bare JSON, without the GLB header. The
// loader has to recognise the form from the content, as load_memory is given no file name.
TEST(Gltf, TheTextFormWithEmbeddedDataLoads) {
    const Glb g = Glb::parse(GltfWriter::to_glb(*test::small_rig()));
    nlohmann::json j = g.json;
    static const char* B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string enc;
    for (size_t i = 0; i < g.bin.size(); i += 3) {
        // The cast to unsigned matters where char is signed: a byte of 0x80 or more would
        // otherwise extend its sign into the bits above.
        uint32_t v = static_cast<uint8_t>(g.bin[i]) << 16;
        if (i + 1 < g.bin.size()) v |= static_cast<uint8_t>(g.bin[i + 1]) << 8;
        if (i + 2 < g.bin.size()) v |= static_cast<uint8_t>(g.bin[i + 2]);
        enc += B64[(v >> 18) & 63];
        enc += B64[(v >> 12) & 63];
        // Three bytes become four characters, and missing bytes at the end become "=". A lone last
        // byte 0x4D gives "TQ==", a full group 4D 61 6E gives "TWFu".
        enc += i + 1 < g.bin.size() ? B64[(v >> 6) & 63] : '=';
        enc += i + 2 < g.bin.size() ? B64[v & 63] : '=';
    }
    j["buffers"][0]["uri"] = "data:application/octet-stream;base64," + enc;
    const ModelLoad r = load(j.dump());
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.model->clips.size(), 1u);
    // The JSON alone would give the clip count; the vertices also need the embedded buffer to be
    // decoded.
    EXPECT_EQ(r.model->meshes[0].data.vertex_count(), 24u);
}

TEST(Gltf, APictureThatDoesNotDecodeLeavesTheColourOnly) {
    Glb g = Glb::parse(GltfWriter::to_glb(*test::small_rig()));
    const size_t view = g.json["images"][0]["bufferView"];
    const size_t off = g.json["bufferViews"][view]["byteOffset"];
    // The second byte of a PNG signature is "P", so changing it spoils the picture while every
    // length and offset in the file stays valid.
    g.bin[off + 1] = 'X';  // no longer a PNG
    const ModelLoad r = load(g.bytes());
    ASSERT_TRUE(r.ok) << r.reason;
    // A bad picture is not a reason to refuse the model: the material falls back to no image and
    // keeps its colour factor.
    EXPECT_EQ(r.model->materials[0].base_color_image, -1);
    EXPECT_EQ(r.model->materials[0].base_color.r, 0.8f);
}

TEST(Gltf, MalformedFilesFailWithAReason) {
    const std::string good = GltfWriter::to_glb(*test::small_rig());
    const Glb base = Glb::parse(good);
    // Accessor numbers of the written fixture, found by what they hold.
    const auto& prim = base.json["meshes"][0]["primitives"][0];
    // Looked up and not written as constants, so the cases still hit the right data if the writer
    // puts its accessors in another order.
    const int positions = prim["attributes"]["POSITION"], indices = prim["indices"];
    const int joints = prim["attributes"]["JOINTS_0"];
    const int times = base.json["animations"][0]["samplers"][0]["input"];
    const int binds = base.json["skins"][0]["inverseBindMatrices"];
    // JSON has no way to write infinity, so the cases with such values patch the binary part
    // through set_float.
    const float inf = std::numeric_limits<float>::infinity();

    struct Case {
        const char* what;
        std::function<void(Glb&)> change;
        const char* reason;  // a part of the reason given
    } cases[] = {
        {"an attribute names no accessor",
         [&](Glb& g) { g.json["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 999; },
         "no such accessor"},
        {"a count beyond the data", [&](Glb& g) { g.json["accessors"][positions]["count"] = 5000; },
         "runs past"},
        {"an index beyond the vertices", [&](Glb& g) { std::memset(g.at(indices, 4, 0, 4), 0x7f, 4); },
         "index out of range"},
        {"a joint beyond the skin", [&](Glb& g) { *g.at(joints, 3, 0, 1) = 7; }, "joint index out of range"},
        {"a position that is not finite", [&](Glb& g) { g.set_float(positions, 2, 1, inf); }, "not finite"},
        {"an inverse bind that is not finite", [&](Glb& g) { g.set_float(binds, 1, 5, std::nanf("")); },
         "not finite"},
        {"key times going back", [&](Glb& g) { g.set_float(times, 2, 0, 0.25f); }, "go back"},
        {"a node cycle", [&](Glb& g) { g.json["nodes"][1]["children"] = {0}; }, "cycle"},
        {"a child that is not there", [&](Glb& g) { g.json["nodes"][0]["children"].push_back(40); },
         "no such child"},
        {"a view outside its buffer", [&](Glb& g) { g.json["bufferViews"][0]["byteLength"] = 1 << 20; },
         "outside its buffer"},
        {"a stride shorter than an element",
         [&](Glb& g) {
             // Follows the accessor to its view, as the stride belongs to the view. A position is
             // three floats, 12 bytes, so steps of 4 would make elements overlap.
             g.json["bufferViews"][g.json["accessors"][positions]["bufferView"].get<size_t>()]["byteStride"] =
                 4;
         },
         "stride"},
        {"a sparse accessor",
         [&](Glb& g) {
             // The accessor keeps its ordinary data, so the added block is the only reason to
             // refuse it. Ignoring the block would load the wrong positions without a word.
             g.json["accessors"][positions]["sparse"] = {
                 {"count", 1},
                 {"indices", {{"bufferView", 0}, {"componentType", 5125}}},
                 {"values", {{"bufferView", 0}}}};
         },
         "sparse"},
        {"too many joints", [&](Glb& g) { g.json["skins"][0]["joints"] = std::vector<int>(33, 1); },
         "33 joints"},
        {"an unknown interpolation",
         [&](Glb& g) { g.json["animations"][0]["samplers"][0]["interpolation"] = "SMOOTH"; },
         "interpolation"},
        {"a texture that is not there",
         [&](Glb& g) { g.json["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 3; },
         "texture"},
        {"an outside file for the buffer", [&](Glb& g) { g.json["buffers"][0]["uri"] = "../../secret.bin"; },
         "outside file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so a failure comes from its own change and not from
        // an earlier one.
        Glb g = base;
        c.change(g);
        const ModelLoad r = load(g.bytes());
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.reason.empty());
        // Matching part of the text ties the failure to the intended check, as a file refused for
        // some other reason would also have ok false.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_EQ(r.model, nullptr);
    }
    // Cut anywhere, the file fails, and never reads past what is there.
    for (size_t cut : {size_t{0}, size_t{4}, size_t{19}, size_t{24}, good.size() / 2, good.size() - 1}) {
        // A GLB has a 12-byte header and then an 8-byte chunk header. Cutting at 4 leaves only the
        // magic, 19 is one byte short of both headers, 24 is just inside the JSON, and the last
        // cut drops a single byte.
        SCOPED_TRACE(cut);
        const ModelLoad r = load(good.substr(0, cut));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.reason.empty());
    }
    // Neither GLB nor valid JSON, so parsing itself has to fail as an ordinary result and not as
    // an exception that reaches the caller.
    EXPECT_FALSE(load("{ not json").ok);
    EXPECT_FALSE(GltfLoader::load_file("/no/such/model.glb").ok);
}
