// The scene tree: call order, the fixed physics rate, input stopping at the
// node that handles it, deferred calls and frees at the end of the frame.
#include "engine/scene_tree.h"

#include <gtest/gtest.h>

#include "engine/canvas.h"

using namespace zumro;

namespace {

// Records each call as a word and the node's name, so one log shows the order across the whole
// tree. The log is borrowed: every test declares it before the tree, so it outlives the probes
// that write to it.
struct Probe : Node {
    std::vector<std::string>* log = nullptr;
    bool handle = false;
    int physics = 0;
    int frames = 0;
    explicit Probe(std::vector<std::string>* l, std::string n) : log(l) { name = std::move(n); }
    void ready() override { log->push_back("ready " + name); }
    // Process and physics calls are counted, not logged, so advance() adds no entries for them to
    // the logs compared below.
    void process(double) override { ++frames; }
    void physics_process(double) override { ++physics; }
    void input(InputEvent& e) override {
        log->push_back("input " + name);
        if (handle) e.handled = true;
    }
    void draw(Canvas& c) override {
        log->push_back("draw " + name);
        // One rectangle makes four vertices, the unit the drawing tests count in.
        c.draw_rect({{0, 0}, {1, 1}}, Color());
    }
    void exit_tree() override { log->push_back("exit " + name); }
};

}  // namespace

TEST(SceneTree, ReadyChildrenFirstInputTopFirst) {
    std::vector<std::string> log;
    SceneTree tree;
    auto a = std::make_unique<Probe>(&log, "a");
    a->add_child(std::make_unique<Probe>(&log, "a1"));
    Probe* a_raw = tree.root()->add_child(std::move(a));
    Probe* b = tree.root()->add_child(std::make_unique<Probe>(&log, "b"));
    // No time passes, yet new nodes are readied: children before their parent, siblings in the
    // order they were added.
    tree.advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"ready a1", "ready a", "ready b"}));
    log.clear();
    InputEvent e;
    tree.feed_input(e);
    // Input goes the other way among siblings, last added first, but a child still comes before
    // its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"input b", "input a1", "input a"}));
    log.clear();
    // b is asked first, so handling the event there must keep it from a1 and a.
    b->handle = true;
    InputEvent e2;
    tree.feed_input(e2);
    EXPECT_EQ(log, (std::vector<std::string>{"input b"}));
    EXPECT_TRUE(e2.handled);
    (void)a_raw;
}

TEST(SceneTree, FixedPhysicsRateAndFraction) {
    std::vector<std::string> log;
    SceneTree tree;
    tree.physics_hz = 60;
    Probe* p = tree.root()->add_child(std::make_unique<Probe>(&log, "p"));
    for (int i = 0; i < 30; ++i) tree.advance(1.0 / 30);  // one second at 30 frames
    // Each advance of 1/30 s holds two ticks of 1/60 s, so 30 calls give 60 ticks, while process
    // runs once per call.
    EXPECT_EQ(p->physics, 60);
    EXPECT_EQ(p->frames, 30);
    tree.advance(1.0 / 120);  // half a tick
    EXPECT_NEAR(tree.physics_fraction(), 0.5, 1e-6);
    // A stall runs at most max_physics_steps ticks and forgets the rest.
    int before = p->physics;
    // Five seconds at 60 Hz would be 300 ticks without the cap.
    tree.advance(5.0);
    EXPECT_EQ(p->physics - before, tree.max_physics_steps);
    // If the stall's backlog were kept, this advance of no time would run more ticks and push the
    // count past the cap.
    tree.advance(0);
    EXPECT_LT(tree.physics_fraction(), 1.0);
    EXPECT_EQ(p->physics - before, tree.max_physics_steps);
}

TEST(SceneTree, QueueFreeAndDeferredAtEndOfFrame) {
    std::vector<std::string> log;
    SceneTree tree;
    Probe* a = tree.root()->add_child(std::make_unique<Probe>(&log, "a"));
    Probe* a1 = a->add_child(std::make_unique<Probe>(&log, "a1"));
    tree.advance(0);
    log.clear();
    int ran = 0;
    a1->queue_free();
    a->queue_free();  // parent and child both queued: freed once
    // The call is deferred on a node that is itself queued to be freed, and must still run.
    a->call_deferred([&] { ++ran; });
    tree.advance(0);
    EXPECT_EQ(tree.root()->children().size(), 1u);  // still there during the frame
    EXPECT_EQ(ran, 0);
    // advance() alone neither frees nor runs deferred calls; both wait for this call. The child
    // leaves the tree before its parent, each once.
    tree.end_frame();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(tree.root()->children().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"exit a1", "exit a"}));
}

TEST(SceneTree, DrawOrderTransformsLayersAndVisibility) {
    std::vector<std::string> log;
    SceneTree tree;
    Probe* a = tree.root()->add_child(std::make_unique<Probe>(&log, "a"));
    a->transform = Xform2D::translation({100, 0});
    a->layer = 10;
    Probe* a1 = a->add_child(std::make_unique<Probe>(&log, "a1"));
    a1->transform = Xform2D::translation({0, 5});
    Probe* b = tree.root()->add_child(std::make_unique<Probe>(&log, "b"));
    // b1 is visible itself; only its hidden parent keeps it out of the log.
    b->add_child(std::make_unique<Probe>(&log, "b1"));
    b->visible = false;
    tree.advance(0);
    log.clear();
    Canvas c;
    c.begin_frame({1280, 720});
    tree.draw(c);
    EXPECT_EQ(log, (std::vector<std::string>{"draw a", "draw a1"}));
    const CanvasLayer& L = c.layers().at(10);  // the child inherits its parent's layer
    ASSERT_EQ(L.vertices.size(), 8u);
    // a draws first and takes vertices 0 to 3, so vertex 4 is the first corner of a1: (100, 0)
    // from the parent plus its own (0, 5).
    EXPECT_EQ(Vec2(L.vertices[4].x, L.vertices[4].y), Vec2(100, 5));
    EXPECT_EQ(a1->global_transform().apply({0, 0}), Vec2(100, 5));
}

TEST(SceneTree, RemoveChildHandsItBack) {
    std::vector<std::string> log;
    SceneTree tree;
    Probe* a = tree.root()->add_child(std::make_unique<Probe>(&log, "a"));
    tree.advance(0);
    // Ownership moves to the caller, so the raw pointer a stays valid for the checks below as long
    // as back holds the node.
    std::unique_ptr<Node> back = tree.root()->remove_child(a);
    ASSERT_EQ(back.get(), a);
    EXPECT_FALSE(a->is_inside_tree());
    EXPECT_EQ(tree.root()->remove_child(a), nullptr);
    // Added again, it is readied again.
    log.clear();
    tree.root()->add_child(std::move(back));
    tree.advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"ready a"}));
}

TEST(SceneTree, KeptDrawingRunsOnceUntilRedrawAsked) {
    std::vector<std::string> log;
    SceneTree tree;
    Probe* chunk = tree.root()->add_child(std::make_unique<Probe>(&log, "chunk"));
    chunk->keep_drawing = true;
    tree.advance(0);
    log.clear();
    Canvas c;
    // The node moves to x = 0, 10 and 20 while draw() runs only in the first frame: the kept
    // vertices must follow the transform, and four per frame shows they are neither lost nor piled
    // up.
    for (int frame = 0; frame < 3; ++frame) {
        c.begin_frame({1280, 720});
        chunk->transform = Xform2D::translation({10.0f * frame, 0});
        tree.draw(c);
        const CanvasLayer& L = c.layers().at(0);
        ASSERT_EQ(L.vertices.size(), 4u) << frame;
        EXPECT_EQ(L.vertices[0].x, 10.0f * frame);  // moved by its parent's camera or its own place
    }
    EXPECT_EQ(log, (std::vector<std::string>{"draw chunk"}));
    chunk->queue_redraw();
    c.begin_frame({1280, 720});
    tree.draw(c);
    EXPECT_EQ(log.size(), 2u);
    // An emptied glyph atlas voids kept text: drawn again.
    c.atlas().clear();
    c.begin_frame({1280, 720});
    tree.draw(c);
    EXPECT_EQ(log.size(), 3u);
    // The redraw after the atlas was cleared is kept in turn, so a further draw logs nothing.
    tree.draw(c);
    EXPECT_EQ(log.size(), 3u);
}
