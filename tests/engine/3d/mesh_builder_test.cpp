// The mesh builders make closed solids whose normals point out, and the
// one-sided shapes face the way their names say.
#include "engine/3d/mesh_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <tuple>

using namespace zumro;

namespace {

using Key = std::tuple<long, long, long>;

// Rounds a position to a grid of 1e-4, so that corners stored more than once get one key even when
// their floats differ slightly. For example x = 0.30001 gives 3000.1, which rounds to 3000, the
// same as 0.3.
Key key(glm::vec3 p) {
    auto q = [](float v) { return std::lround(v * 1e4f); };
    return {q(p.x), q(p.y), q(p.z)};
}

// Every edge, joined by position, is used once in each direction.
::testing::AssertionResult closed(const MeshData& m) {
    // Counts directed edges: {a, b} and {b, a} are different keys. The indices are followed
    // without a bounds check, so the caller asserts valid() first.
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t i = 0; i < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const Key a = key(m.positions[m.indices[i + k]]),
                      b = key(m.positions[m.indices[i + (k + 1) % 3]]);
            // An edge from a key to itself is its own reverse and would slip through both checks
            // below, so it is caught here.
            if (a == b) return ::testing::AssertionFailure() << "degenerate edge in triangle " << i / 3;
            ++edges[{a, b}];
        }
    for (const auto& [e, n] : edges) {
        // Two uses in one direction mean that neighbours wind opposite ways or that more than two
        // triangles meet there. The reverse edge has its own count, checked on its own turn of the
        // loop.
        if (n != 1) return ::testing::AssertionFailure() << "an edge is used " << n << " times one way";
        if (!edges.count({e.second, e.first})) return ::testing::AssertionFailure() << "an open edge";
    }
    return ::testing::AssertionSuccess();
}

// Signed volume: positive when the triangles wind outward.
float volume(const MeshData& m) {
    // Adds the signed tetrahedra from the origin to each triangle; on a closed mesh the parts
    // outside the solid cancel, wherever the origin lies. In the tetra case below, three faces
    // pass through the origin and give 0, and the fourth gives dot((1,0,0), (1,0,0)) / 6 = 1/6.
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// Each triangle's front and each vertex normal face away from the centre
// (every solid here is convex).
::testing::AssertionResult outward(const MeshData& m) {
    // The mean leans toward corners stored several times, but in a convex solid it still lies
    // inside, which is enough for the sign tests.
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : m.positions) centre += p / static_cast<float>(m.vertex_count());
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        // Not normalized, since only the sign of the dot product counts. A triangle without area
        // gives 0 and is refused too.
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, (a + b + c) / 3.0f - centre) <= 0)
            return ::testing::AssertionFailure() << "triangle " << i / 3 << " faces inward";
        for (int k = 0; k < 3; ++k)
            if (glm::dot(m.normals[m.indices[i + k]], m.positions[m.indices[i + k]] - centre) <= 0)
                return ::testing::AssertionFailure() << "a normal of triangle " << i / 3 << " points in";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(MeshBuilder, SolidsAreClosedWithOutwardNormals) {
    constexpr float PI = 3.14159265f;
    struct Case {
        std::string name;
        MeshData mesh;
        float volume;  // analytic, or for faceted shapes the faceted one
        float tolerance;
    };
    const float hex = 0.5f * 6 * std::sin(2 * PI / 6);  // area of a unit hexagon
    const std::array<glm::vec3, 4> t = {glm::vec3(0, 0, 0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const std::vector<glm::vec3> tetra = {t[0], t[2], t[1], t[0], t[1], t[3],
                                          t[0], t[3], t[2], t[1], t[2], t[3]};
    // The cylinder takes the hexagon's 2.598 * 0.25 * 2 = 1.299. The frustum uses the round
    // formula, about 0.8697; with 24 sides and corners on the radius the solid is about 0.0099
    // smaller, just inside its tolerance.
    Case cases[] = {
        {"box", MeshBuilder::box({2, 0.3f, 1.5f}), 0.9f, 1e-5f},
        {"cylinder", MeshBuilder::cylinder(0.5f, 0.5f, 2, 6), hex * 0.25f * 2, 1e-4f},
        {"frustum", MeshBuilder::cylinder(0.3f, 0.34f, 2.7f, 24), PI * 2.7f / 3 * (0.09f + 0.1156f + 0.102f),
         0.01f},
        {"cone up", MeshBuilder::cone(1, 3, 6, true), hex * 3 / 3, 1e-4f},
        {"cone down", MeshBuilder::cone(0.16f, 1, 7, false), 0.5f * 7 * std::sin(2 * PI / 7) * 0.0256f / 3,
         1e-5f},
        {"sphere", MeshBuilder::sphere(1, 48, 24), 4 * PI / 3, 0.03f},
        {"triangles", MeshBuilder::triangles(tetra), 1.0f / 6, 1e-6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.mesh.valid());
        EXPECT_TRUE(closed(c.mesh));
        EXPECT_TRUE(outward(c.mesh));
        // The tolerance is absolute up to a volume of 1 and relative above it: the sphere may be
        // off by 0.03 * 4.19 = 0.126.
        EXPECT_NEAR(volume(c.mesh), c.volume, c.tolerance * std::max(1.0f, c.volume));
    }
}

TEST(MeshBuilder, TrianglesShareCornersAndAverageTheirNormals) {
    // Two faces of a roof meeting at the ridge: the ridge corners take the
    // mean of both slopes, the eaves keep their own.
    const std::vector<glm::vec3> roof = {{-1, 0, 1}, {0, 1, 1},   {0, 1, -1}, {-1, 0, 1},
                                         {0, 1, -1}, {-1, 0, -1}, {1, 0, 1},  {1, 0, -1},
                                         {0, 1, -1}, {1, 0, 1},   {0, 1, -1}, {0, 1, 1}};
    // Twelve corners go in and six come out. Equal triangles meet at the ridge, as many from each
    // slope, so the sideways parts of (-1, 1, 0) and (1, 1, 0) cancel and the mean points straight
    // up.
    const MeshData m = MeshBuilder::triangles(roof);
    ASSERT_EQ(m.vertex_count(), 6u);
    for (size_t i = 0; i < m.vertex_count(); ++i) {
        const glm::vec3 p = m.positions[i], n = m.normals[i];
        if (p.y == 1)
            EXPECT_NEAR(glm::distance(n, glm::vec3(0, 1, 0)), 0, 1e-5f);
        else
            EXPECT_NEAR(glm::distance(n, glm::normalize(glm::vec3(p.x, 1, 0))), 0, 1e-5f);
    }
}

TEST(MeshBuilder, FlatShapesFaceTheirAxis) {
    struct Case {
        const char* name;
        MeshData mesh;
        glm::vec3 facing;
    } cases[] = {{"plane", MeshBuilder::plane({4, 2}), {0, 1, 0}},
                 {"quad", MeshBuilder::quad({1, 1}), {0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.mesh.triangle_count(), 2u);
        for (size_t i = 0; i < c.mesh.indices.size(); i += 3) {
            const glm::vec3 a = c.mesh.positions[c.mesh.indices[i]],
                            b = c.mesh.positions[c.mesh.indices[i + 1]],
                            d = c.mesh.positions[c.mesh.indices[i + 2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, d - a), c.facing), 0);
        }
        for (const glm::vec3& n : c.mesh.normals) EXPECT_EQ(n, c.facing);
    }
    // The picture's top row (v = 0) is at the top of a quad.
    const MeshData q = MeshBuilder::quad({1, 1});
    // Compares two yes/no answers, so it fails both for a top corner with v above 0 and for a
    // bottom corner with v = 0.
    for (size_t i = 0; i < q.vertex_count(); ++i) EXPECT_EQ(q.uvs[i].y == 0, q.positions[i].y > 0);
}

TEST(MeshBuilder, AppendCarriesNormalsAndKeepsWindingThroughAMirror) {
    MeshData m;
    // The unit box becomes 2 wide around x = 3, so it spans x = 2 to 4 and has volume 2.
    m.append(MeshBuilder::box({1, 1, 1}), Transform3D{.position = {3, 0, 0}, .scale = {2, 1, 1}}.matrix());
    // A negative scale on one axis turns triangles inside out unless append reverses their order;
    // the sphere's volume would then be subtracted below instead of added.
    m.append(MeshBuilder::sphere(0.5f, 12, 6), Transform3D{.scale = {-1, 1, 1}}.matrix());
    ASSERT_TRUE(m.valid());
    EXPECT_NEAR(volume(m), 2 + volume(MeshBuilder::sphere(0.5f, 12, 6)), 1e-4f);
    EXPECT_EQ(m.bounds().max.x, 4.0f);
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1, 1e-5f);

    // Optional arrays are kept, from the first part on, and filled so that
    // the result stays valid.
    MeshData skinned;
    MeshData part = MeshBuilder::quad({1, 1});
    part.joints.assign(part.vertex_count(), glm::u8vec4(3, 0, 0, 0));
    part.weights.assign(part.vertex_count(), glm::vec4(1, 0, 0, 0));
    skinned.append(part);
    // This quad has no joints or weights, so append must add four entries for it; the joints it
    // adds are zero.
    skinned.append(MeshBuilder::quad({1, 1}));
    ASSERT_TRUE(skinned.valid());
    EXPECT_EQ(skinned.uvs,
              std::vector<glm::vec2>({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(skinned.joints.front(), glm::u8vec4(3, 0, 0, 0));
    EXPECT_EQ(skinned.joints.back(), glm::u8vec4(0));
    MeshData coloured = MeshBuilder::quad({1, 1});
    coloured.colors.assign(coloured.vertex_count(), glm::vec4(1, 0, 0, 1));
    // The box has no colours, and its corners must come out white, which leaves a colour unchanged
    // when multiplied.
    coloured.append(MeshBuilder::box({1, 1, 1}));
    EXPECT_TRUE(coloured.valid());
    EXPECT_EQ(coloured.colors.back(), glm::vec4(1));

    MeshData bad = MeshBuilder::quad({1, 1});
    // Index 99 is past the quad's four vertices, and seven indices no longer make whole triangles.
    bad.indices.push_back(99);
    EXPECT_FALSE(bad.valid());
    bad = MeshBuilder::quad({1, 1});
    // The array sizes still agree here, so valid() has to look at the position values themselves.
    bad.positions[0].x = std::nanf("");
    EXPECT_FALSE(bad.valid());
}
