// The command list without a GPU: transforms, layers, batching, shapes and
// camera maths.
#include "engine/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera2d.h"
#include "engine/shader_material.h"

using namespace zumro;

namespace {

Vec2 vpos(const CanvasLayer& L, size_t i) {
    return {L.vertices[i].x, L.vertices[i].y};
}

// Bounding box of a layer's opaque vertices.
Rect2 bounds(const CanvasLayer& L) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : L.vertices) {
        if (v.a == 0) continue;
        lo = glm::min(lo, Vec2(v.x, v.y));
        hi = glm::max(hi, Vec2(v.x, v.y));
    }
    return {lo, hi - lo};
}

const TextureRef TEX_A{11, 64, 32, false};
const TextureRef TEX_B{12, 16, 16, true};

}  // namespace

TEST(Canvas, TransformAppliesToPointsAndResets) {
    Canvas c;
    c.begin_frame({1280, 720});
    c.set_transform(Xform2D::make(std::acos(-1.0f) / 2, {100, 50}));  // quarter turn, then move
    c.draw_rect({{0, 0}, {10, 20}}, Color());
    c.reset_transform();
    c.draw_rect({{0, 0}, {10, 20}}, Color());
    const CanvasLayer& L = c.layers().at(0);
    ASSERT_EQ(L.vertices.size(), 8u);
    // (10, 0) turns to (0, 10) on a y-down screen: clockwise.
    EXPECT_NEAR(vpos(L, 1).x, 100, 1e-4);
    EXPECT_NEAR(vpos(L, 1).y, 60, 1e-4);
    EXPECT_NEAR(vpos(L, 3).x, 80, 1e-4);  // (0, 20) -> (-20, 0)
    EXPECT_NEAR(vpos(L, 3).y, 50, 1e-4);
    EXPECT_EQ(vpos(L, 6), Vec2(10, 20));
}

TEST(Canvas, XformAlgebra) {
    Xform2D a = Xform2D::make(0.7f, {3, -4}).scaled({2, 0.5f});
    Xform2D inv = a.inverse();
    Vec2 p(12.5f, -7);
    Vec2 q = inv.apply(a.apply(p));
    EXPECT_NEAR(q.x, p.x, 1e-4);
    EXPECT_NEAR(q.y, p.y, 1e-4);
    // A * B applies B first.
    Xform2D t = Xform2D::translation({5, 0}), s = Xform2D::scaling({2, 2});
    EXPECT_EQ((t * s).apply({1, 1}), Vec2(7, 2));
    EXPECT_EQ((s * t).apply({1, 1}), Vec2(12, 2));
    EXPECT_EQ(Xform2D::scaling({0, 0}).inverse(), Xform2D());  // singular: identity, not infinities
}

TEST(Canvas, BaseTransformIsTheNodesPlace) {
    Canvas c;
    c.begin_frame({1280, 720});
    c.set_base_transform(Xform2D::translation({100, 0}));
    c.set_transform(Xform2D::translation({0, 10}));
    c.draw_rect({{0, 0}, {1, 1}}, Color());
    c.reset_transform();  // back to the node, not to the screen
    c.draw_rect({{0, 0}, {1, 1}}, Color());
    const CanvasLayer& L = c.layers().at(0);
    EXPECT_EQ(vpos(L, 0), Vec2(100, 10));
    EXPECT_EQ(vpos(L, 4), Vec2(100, 0));
}

TEST(Canvas, LayersKeepTheirOwnCommandsAndModes) {
    Canvas c;
    c.begin_frame({1280, 720});
    c.set_layer(10);
    c.draw_rect({{0, 0}, {1, 1}}, Color());
    c.set_layer(-1);
    c.draw_rect({{0, 0}, {1, 1}}, Color());
    c.set_layer(10);
    c.draw_rect({{2, 2}, {1, 1}}, Color());
    const auto& layers = c.layers();
    std::vector<int> order;
    for (auto& [id, L] : layers) order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 10}));  // drawn in increasing number
    EXPECT_EQ(layers.at(10).commands.size(), 1u);     // coming back to a layer continues its command
    EXPECT_EQ(layers.at(10).commands[0].index_count, 12u);
    EXPECT_TRUE(layers.at(0).lit && layers.at(0).follow_view);
    EXPECT_FALSE(layers.at(10).lit || layers.at(10).follow_view);
    // A new frame empties every layer but keeps them.
    c.begin_frame({1280, 720});
    EXPECT_EQ(c.vertex_count(), 0u);
    EXPECT_EQ(c.command_count(), 0u);
}

TEST(Canvas, BatchingRule) {
    Canvas c;
    c.begin_frame({1280, 720});
    // Shapes and eight pictures share one command (slot 0 is the atlas).
    c.draw_rect({{0, 0}, {4, 4}}, Color());
    for (uint32_t i = 0; i < 7; ++i) c.draw_texture_rect({100 + i, 8, 8, false}, {{0, 0}, {8, 8}});
    c.draw_circle({5, 5}, 3, Color());
    c.draw_texture_rect({100, 8, 8, false}, {{0, 0}, {8, 8}});  // already bound
    EXPECT_EQ(c.layers().at(0).commands.size(), 1u);
    // The ninth texture does not fit: a new command.
    c.draw_texture_rect({200, 8, 8, false}, {{0, 0}, {8, 8}});
    EXPECT_EQ(c.layers().at(0).commands.size(), 2u);
    // Same texture with another wrap mode is another binding.
    c.draw_texture_rect({200, 8, 8, false}, {{0, 0}, {8, 8}}, Color(), {.wrap = Wrap::REPEAT});
    EXPECT_EQ(c.layers().at(0).commands.back().slot_count, 3);
    // A material or a clip starts a command.
    ShaderMaterial m("vec4 material(vec2 uv, vec4 c, vec2 w) { return c; }");
    c.set_material(&m);
    c.draw_rect({{0, 0}, {4, 4}}, Color());
    c.set_material(nullptr);
    c.push_clip({{0, 0}, {10, 10}});
    c.draw_rect({{0, 0}, {4, 4}}, Color());
    c.pop_clip();
    c.draw_rect({{0, 0}, {4, 4}}, Color());
    const auto& cmds = c.layers().at(0).commands;
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_EQ(cmds[2].material, &m);
    EXPECT_EQ(cmds[3].clip, 0);
    EXPECT_EQ(cmds[4].clip, -1);
    // Index ranges tile the index array in order.
    uint32_t next = 0;
    for (const DrawCmd& d : cmds) {
        EXPECT_EQ(d.first_index, next);
        next += d.index_count;
    }
    EXPECT_EQ(next, c.layers().at(0).indices.size());
}

TEST(Canvas, NestedClipsIntersect) {
    Canvas c;
    c.begin_frame({1280, 720});
    c.push_clip({{0, 0}, {100, 100}});
    c.push_clip({{50, 60}, {100, 100}});
    c.draw_rect({{0, 0}, {4, 4}}, Color());
    const CanvasLayer& L = c.layers().at(0);
    const Rect2& r = L.clips[static_cast<size_t>(L.commands.back().clip)];
    EXPECT_EQ(r.pos, Vec2(50, 60));
    EXPECT_EQ(r.size, Vec2(50, 40));
}

TEST(Canvas, TextureRectCoordinates) {
    Canvas c;
    c.begin_frame({1280, 720});
    c.draw_texture_rect(TEX_A, {{0, 0}, {10, 10}}, Color(2, 1.5f, 1),
                        {.src = {{16, 8}, {16, 8}}, .flip_h = true});
    const CanvasLayer& L = c.layers().at(0);
    // flipped: the left edge shows the source's right edge
    EXPECT_FLOAT_EQ(L.vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(L.vertices[1].u, 0.25f);
    EXPECT_FLOAT_EQ(L.vertices[0].v, 0.25f);
    EXPECT_FLOAT_EQ(L.vertices[2].v, 0.5f);
    EXPECT_FLOAT_EQ(L.vertices[0].r, 2.0f);  // tints above 1 survive
    c.draw_texture_rect(TEX_B, {{0, 0}, {10, 10}}, Color(), {.wrap = Wrap::REPEAT, .repeat = {3, 2}});
    EXPECT_FLOAT_EQ(L.vertices[6].u, 3.0f);
    EXPECT_FLOAT_EQ(L.vertices[6].v, 2.0f);
    EXPECT_EQ(L.commands[0].slots[2].wrap, Wrap::REPEAT);
    EXPECT_TRUE(L.commands[0].slots[2].mipmapped);
    c.draw_texture_rect({}, {{0, 0}, {10, 10}});  // no texture: nothing
    EXPECT_EQ(L.vertices.size(), 8u);
}

TEST(Canvas, ShapesCoverWhatTheySay) {
    struct Case {
        const char* name;
        void (*draw)(Canvas&);
        Rect2 want;
    };
    const Case cases[] = {
        {"circle",
         [](Canvas& c) {
             c.draw_circle({50, 50}, 20, Color());
         },
         {{30, 30}, {40, 40}}},
        {"smooth circle",
         [](Canvas& c) {
             c.draw_circle({50, 50}, 20, Color(), true);
         },
         {{30.5f, 30.5f}, {39, 39}}},
        {"rounded",
         [](Canvas& c) {
             c.draw_rounded_rect({{10, 10}, {80, 40}}, Color(), {8, 0, 30, 4}, false);
         },
         {{10, 10}, {80, 40}}},
        {"line",
         [](Canvas& c) {
             c.draw_line({0, 10}, {100, 10}, Color(), 6);
         },
         {{0, 7}, {100, 6}}},
        {"round caps",
         [](Canvas& c) {
             c.draw_line({0, 10}, {100, 10}, Color(), 6, false, LineCap::ROUND);
         },
         {{-3, 7}, {106, 6}}},
        {"outline",
         [](Canvas& c) {
             c.draw_rect_outline({{0, 0}, {30, 20}}, Color(), 2);
         },
         {{0, 0}, {30, 20}}},
    };
    for (const Case& k : cases) {
        Canvas c;
        c.begin_frame({1280, 720});
        k.draw(c);
        Rect2 b = bounds(c.layers().at(0));
        EXPECT_NEAR(b.pos.x, k.want.pos.x, 0.6f) << k.name;
        EXPECT_NEAR(b.pos.y, k.want.pos.y, 0.6f) << k.name;
        EXPECT_NEAR(b.size.x, k.want.size.x, 1.2f) << k.name;
        EXPECT_NEAR(b.size.y, k.want.size.y, 1.2f) << k.name;
    }
}

TEST(Canvas, CircleSegmentsGrowWithRadiusAndZoom) {
    Canvas c;
    c.begin_frame({1280, 720});
    c.draw_circle({0, 0}, 4, Color());
    size_t small = c.vertex_count();
    c.begin_frame({1280, 720});
    c.draw_circle({0, 0}, 120, Color());
    size_t big = c.vertex_count();
    c.begin_frame({1280, 720});
    c.set_view(0, Xform2D::scaling({3, 3}));
    c.draw_circle({0, 0}, 120, Color());
    size_t zoomed = c.vertex_count();
    EXPECT_GE(small, 8u);
    EXPECT_GT(big, small);
    EXPECT_GT(zoomed, big);
    EXPECT_LE(zoomed, 128u);
}

TEST(Canvas, ConcavePolygonTriangulatesInside) {
    // An L shape: every triangle's centre must lie inside it.
    const Vec2 L[] = {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}};
    Canvas c;
    c.begin_frame({1280, 720});
    c.draw_polygon(L, Color());
    const CanvasLayer& lay = c.layers().at(0);
    ASSERT_EQ(lay.indices.size(), 12u);  // n - 2 triangles
    float area = 0;
    for (size_t i = 0; i < lay.indices.size(); i += 3) {
        Vec2 a = vpos(lay, lay.indices[i]), b = vpos(lay, lay.indices[i + 1]),
             d = vpos(lay, lay.indices[i + 2]);
        Vec2 m = (a + b + d) / 3.0f;
        bool inside = (m.x < 30 && m.y < 10) || (m.x < 10 && m.y < 30);
        EXPECT_TRUE(inside) << m.x << "," << m.y;
        area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_NEAR(area, 30 * 10 + 10 * 20, 1e-3);
    // Fewer than three points draw nothing.
    const Vec2 two[] = {{0, 0}, {1, 1}};
    c.draw_polygon(two, Color());
    EXPECT_EQ(lay.indices.size(), 12u);
}

TEST(Canvas, LightsAreCapped) {
    Canvas c;
    c.begin_frame({1280, 720});
    for (int i = 0; i < Canvas::MAX_LIGHTS; ++i) EXPECT_TRUE(c.add_light({{0, 0}, TEX_A}));
    EXPECT_FALSE(c.add_light({{0, 0}, TEX_A}));
    EXPECT_FALSE(Canvas().add_light({{0, 0}, {}}));  // a light needs its gradient
    c.begin_frame({1280, 720});
    EXPECT_TRUE(c.lights().empty());
}

TEST(Camera2D, ViewAndCullingMaths) {
    Camera2D cam;
    cam.set_zoom(2);
    cam.set_target({500, 300});
    cam.update(0.016f, {1280, 720});
    Rect2 seen = cam.visible_rect({1280, 720});
    EXPECT_EQ(seen.pos, Vec2(500 - 320, 300 - 180));
    EXPECT_EQ(seen.size, Vec2(640, 360));
    Xform2D v = cam.view_xform({1280, 720});
    EXPECT_EQ(v.apply({500, 300}), Vec2(640, 360));  // the centre lands mid-screen
    EXPECT_EQ(v.apply(seen.pos), Vec2(0, 0));
    Vec2 back = cam.screen_to_world({0, 0}, {1280, 720});
    EXPECT_NEAR(back.x, seen.pos.x, 1e-3);
}

TEST(Camera2D, LimitsSmoothingSnapAndOffset) {
    Vec2 vp(1280, 720);
    Camera2D cam;
    cam.set_limits({0, -60}, {1792, 2880});
    cam.set_zoom(1.5f);
    cam.set_target({10, 10});
    cam.snap(vp);
    // The view (853.3 x 480) may not show left of 0 or above -60.
    EXPECT_NEAR(cam.get_screen_center().x, 1280 / 3.0f, 1e-3);
    EXPECT_NEAR(cam.get_screen_center().y, -60 + 240, 1e-3);
    // Smoothing closes speed x dt of the gap per frame.
    cam.set_smoothing(true, 9);
    Vec2 before = cam.get_screen_center();
    cam.set_target({1000, 1000});
    cam.update(0.05f, vp);
    Vec2 step = cam.get_screen_center() - before;
    EXPECT_NEAR(step.x, (1000 - before.x) * 0.45f, 1e-2);
    cam.snap(vp);
    EXPECT_EQ(cam.get_screen_center(), Vec2(1000, 1000));
    // Shake adds after the limits.
    cam.set_offset({5, -3});
    EXPECT_EQ(cam.get_screen_center(), Vec2(1005, 997));
    // A view wider than the limits shows their middle.
    Camera2D small;
    small.set_limits({0, 0}, {640, 400});
    small.set_target({0, 0});
    small.update(0, vp);
    EXPECT_EQ(small.get_screen_center(), Vec2(320, 200));
}

TEST(Canvas, KeptDrawingReplaysThroughATransform) {
    Canvas c;
    c.begin_frame({1280, 720});
    DrawRecording rec;
    c.begin_recording(rec);
    c.draw_rect({{0, 0}, {10, 10}}, Color(1, 0, 0));
    c.draw_texture_rect(TEX_A, {{0, 0}, {4, 4}});
    c.set_layer(7);
    c.draw_rect({{1, 1}, {2, 2}}, Color());
    c.end_recording();
    EXPECT_EQ(c.vertex_count(), 0u);  // nothing reached the frame
    EXPECT_EQ(c.get_layer(), 0);      // the layer in use before recording is back
    ASSERT_FALSE(rec.empty());

    // Something already open with another texture: the replay merges and
    // renumbers the recorded slots.
    c.draw_texture_rect(TEX_B, {{0, 0}, {4, 4}});
    c.replay(rec, Xform2D::translation({100, 50}));
    c.replay(rec, Xform2D::translation({200, 50}));
    const CanvasLayer& L = c.layers().at(0);
    ASSERT_EQ(L.commands.size(), 1u);
    EXPECT_EQ(L.commands[0].slot_count, 3);  // atlas, B, A
    EXPECT_EQ(L.vertices.size(), 4u + 2 * 8u);
    EXPECT_EQ(Vec2(L.vertices[4].x, L.vertices[4].y), Vec2(100, 50));
    EXPECT_EQ(Vec2(L.vertices[12].x, L.vertices[12].y), Vec2(200, 50));
    EXPECT_EQ(L.vertices[8].slot, 2.0f);  // A was slot 1 when recorded
    EXPECT_EQ(L.indices.back(), 4u + 2 * 8u - 1);
    EXPECT_EQ(c.layers().at(7).vertices.size(), 8u);
    // The frame's transform is untouched by a replay.
    c.draw_rect({{0, 0}, {1, 1}}, Color());
    EXPECT_EQ(Vec2(L.vertices.back().x, L.vertices.back().y), Vec2(0, 1));
}

// What code without an opacity of its own drew can be faded afterwards:
// only the current layer's vertices since the mark lose opacity.
TEST(Canvas, FadeSinceAMarkTouchesOnlyWhatCameAfterIt) {
    Canvas c;
    c.begin_frame({1280, 720});
    c.set_layer(3);
    c.draw_rect({{0, 0}, {10, 10}}, Color(1, 1, 1, 0.8f));
    size_t mark = c.layer_mark();
    c.draw_rect({{20, 0}, {10, 10}}, Color(1, 0, 0, 0.5f));
    c.draw_circle({50, 5}, 5, Color(0, 1, 0, 1));
    c.fade_since(mark, 0.25f);
    const CanvasLayer& L = c.layers().at(3);
    ASSERT_GT(L.vertices.size(), mark);
    for (size_t i = 0; i < L.vertices.size(); ++i) {
        float want = i < 4 ? 0.8f : i < 8 ? 0.125f : 0.25f;
        EXPECT_FLOAT_EQ(L.vertices[i].a, want) << i;
    }
    c.fade_since(0, 1.0f);  // full opacity changes nothing
    EXPECT_FLOAT_EQ(c.layers().at(3).vertices[0].a, 0.8f);
}
