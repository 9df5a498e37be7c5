// Key sampling for each interpolation, and the clip player's loops, speed
// and cross-fade.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/3d/anim_player.h"

using namespace zumro;

namespace {

AnimChannel channel(AnimPath path, Interp interp, std::vector<float> times, std::vector<glm::vec4> values) {
    AnimChannel c;
    c.node = 0;
    c.path = path;
    c.interp = interp;
    c.times = std::move(times);
    c.values = std::move(values);
    return c;
}

glm::vec4 yaw(float deg) {  // a quaternion (x, y, z, w) about +y
    const float h = glm::radians(deg) / 2;
    return {0, std::sin(h), 0, std::cos(h)};
}

}  // namespace

TEST(AnimSampling, EachInterpolation) {
    const std::vector<float> t = {0, 1, 2};
    const std::vector<glm::vec4> v = {{0, 0, 0, 0}, {2, 0, 0, 0}, {2, 4, 0, 0}};
    const AnimChannel linear = channel(AnimPath::TRANSLATION, Interp::LINEAR, t, v);
    const AnimChannel step = channel(AnimPath::TRANSLATION, Interp::STEP, t, v);
    // Two keys of x from 0 to 1 over 2 s, leaving with slope 1 /s and arriving flat.
    const AnimChannel cubic =
        channel(AnimPath::TRANSLATION, Interp::CUBICSPLINE, {0, 2},
                {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {9, 0, 0, 0}});
    struct Case {
        const char* what;
        const AnimChannel& c;
        float at;
        glm::vec3 want;
    } cases[] = {
        {"linear before the first key", linear, -1, {0, 0, 0}},
        {"linear between keys", linear, 0.5f, {1, 0, 0}},
        {"linear second span", linear, 1.5f, {2, 2, 0}},
        {"linear after the last key", linear, 3, {2, 4, 0}},
        {"step holds the key", step, 0.99f, {0, 0, 0}},
        {"step takes the next key on time", step, 1.0f, {2, 0, 0}},
        {"step holds again", step, 1.7f, {2, 0, 0}},
        {"cubic start", cubic, 0, {0, 0, 0}},
        {"cubic middle follows the tangents", cubic, 1, {0.75f, 0, 0}},
        {"cubic end", cubic, 2, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec4 got = c.c.sample(c.at);
        EXPECT_NEAR(glm::distance(glm::vec3(got), c.want), 0, 1e-5f);
    }
}

TEST(AnimSampling, RotationsTurnAlongTheShorterArcAtAnEvenPace) {
    // Linear rotation keys are spherical: a quarter of the way from 0 to 90
    // degrees is 22.5 degrees, not the slightly different straight blend.
    const AnimChannel turn = channel(AnimPath::ROTATION, Interp::LINEAR, {0, 1}, {yaw(0), yaw(90)});
    const glm::vec4 q = turn.sample(0.25f);
    EXPECT_NEAR(glm::degrees(2 * std::atan2(q.y, q.w)), 22.5f, 0.01f);
    EXPECT_NEAR(glm::length(q), 1, 1e-6f);
    // The same orientation written with the opposite sign is no turn at all.
    const AnimChannel same = channel(AnimPath::ROTATION, Interp::LINEAR, {0, 1}, {yaw(10), -yaw(10)});
    const glm::vec4 h = same.sample(0.5f);
    EXPECT_NEAR(std::abs(glm::dot(h, yaw(10))), 1, 1e-5f);
    // Cubic rotations come out as unit quaternions too.
    const AnimChannel cubic =
        channel(AnimPath::ROTATION, Interp::CUBICSPLINE, {0, 1},
                {glm::vec4(0), yaw(0), glm::vec4(0), glm::vec4(0), yaw(90), glm::vec4(0)});
    EXPECT_NEAR(glm::length(cubic.sample(0.3f)), 1, 1e-5f);
}

namespace {

// One node; clip "a" holds it at x = 0, "b" at x = 1, "slide" moves it from
// 0 to 10 over 1 s.
std::shared_ptr<ModelData> two_clips() {
    auto m = std::make_shared<ModelData>();
    m->nodes.push_back({"n", -1, {}});
    auto hold = [](const char* name, float x) {
        AnimClip c;
        c.name = name;
        c.duration = 1;
        c.channels.push_back(
            channel(AnimPath::TRANSLATION, Interp::LINEAR, {0, 1}, {{x, 0, 0, 0}, {x, 0, 0, 0}}));
        return c;
    };
    m->clips.push_back(hold("a", 0));
    m->clips.push_back(hold("b", 1));
    AnimClip slide = hold("slide", 0);
    slide.channels[0].values[1].x = 10;
    m->clips.push_back(slide);
    return m;
}

float x_of(const AnimPlayer& p) {
    std::vector<NodePose> pose;
    p.pose(pose);
    return pose[0].t.x;
}

}  // namespace

TEST(AnimPlayer, CrossFadeWeightsOverTheBlend) {
    AnimPlayer p(two_clips());
    ASSERT_TRUE(p.play("a"));
    p.advance(0.5f);
    ASSERT_TRUE(p.play("b"));
    p.speed = 2;  // clip time runs faster; the fade does not
    struct Step {
        float dt, weight, x, time;
    } steps[] = {
        {0, 0, 0, 0}, {0.06f, 0.5f, 0.5f, 0.12f}, {0.06f, 1, 1, 0.24f}, {0.5f, 1, 1, 1}};  // b stops at 1 s
    for (const Step& s : steps) {
        p.advance(s.dt);
        EXPECT_NEAR(p.fade_weight(), s.weight, 1e-5f);
        EXPECT_NEAR(x_of(p), s.x, 1e-5f);
        EXPECT_NEAR(p.time(), s.time, 1e-5f);
    }
}

TEST(AnimPlayer, TheOldClipPlaysOnUnderTheFade) {
    AnimPlayer p(two_clips());
    p.play("slide", 0);
    p.advance(0.2f);  // x = 2
    p.play("b");
    p.speed = 3;  // the new clip's speed; the old one keeps its own
    p.advance(0.06f);
    EXPECT_NEAR(x_of(p), 0.5f * 2.6f + 0.5f * 1, 1e-4f);
}

TEST(AnimPlayer, PlayingTheCurrentClipChangesNothing) {
    AnimPlayer p(two_clips());
    p.play("slide");
    p.advance(0.3f);
    const float x = x_of(p);
    EXPECT_TRUE(p.play("slide"));
    EXPECT_EQ(p.time(), 0.3f);
    EXPECT_EQ(x_of(p), x);
    EXPECT_FALSE(p.play("no such clip"));
    EXPECT_EQ(p.current(), "slide");
    EXPECT_TRUE(p.restart("slide"));
    EXPECT_EQ(p.time(), 0);
}

TEST(AnimPlayer, AFadeStartedMidFadeDoesNotJump) {
    AnimPlayer p(two_clips());
    p.play("a", 0);
    p.advance(0.1f);
    p.play("slide");
    p.advance(0.05f);
    const float before = x_of(p);
    p.play("b");
    EXPECT_NEAR(x_of(p), before, 1e-6f);
    p.advance(0.12f);
    EXPECT_NEAR(x_of(p), 1, 1e-6f);
}

TEST(AnimPlayer, LoopsWrapAndOneShotsStopOnTheLastKey) {
    AnimPlayer p(two_clips());
    p.play("slide", 0);
    p.advance(1.25f);
    EXPECT_FALSE(p.playing());
    EXPECT_NEAR(x_of(p), 10, 1e-5f);
    p.set_loop("slide", true);
    p.restart("slide", 0);
    p.advance(1.25f);
    EXPECT_TRUE(p.playing());
    EXPECT_NEAR(x_of(p), 2.5f, 1e-4f);
    EXPECT_TRUE(p.loops("slide"));
    EXPECT_FALSE(p.loops("a"));
}

TEST(AnimPlayer, AModelWithoutClipsShowsItsRestPose) {
    auto m = std::make_shared<ModelData>();
    m->nodes.push_back({"n", -1, {.t = {0, 3, 0}}});
    AnimPlayer p(m);
    EXPECT_FALSE(p.play("idle"));
    p.advance(1);
    std::vector<NodePose> pose;
    p.pose(pose);
    ASSERT_EQ(pose.size(), 1u);
    EXPECT_EQ(pose[0].t.y, 3);
    EXPECT_EQ(p.current(), "");
}
