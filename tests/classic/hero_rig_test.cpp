// The hero puppet: loading and refusing definitions and folders, the posing
// maths on a small made-up puppet, and drawing on the recorded command list.
// No GPU: pictures are made-up texture refs of known sizes.
#include "classic/scripts/hero_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

using namespace zumro;
using namespace zumro::cave;
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr double PI = std::numbers::pi;
using Pics = std::map<std::string, RigPicture, std::less<>>;

// A small puppet whose numbers are easy to follow: square pictures of
// 100 x 100 texels (so a part's size is h x h), a 2:1 foot.
json fixture_definition() {
    // A joint's offset in its part's frame is (attach - pivot) x size. The hip is (0.55 - 0.5) x
    // 20 = 1 in front of the torso's pivot and level with it, the elbow (0.9 - 0.1) x 5 = 4 below
    // the shoulder. Tests below count on these numbers, so a change here moves their expected
    // values too.
    return json::parse(R"({
      "scale": 1,
      "parts": {
        "torso": {"h": 20, "pivot": [0.5, 0.9], "attach": {
            "hip": [0.55, 0.9], "hip_far": [0.45, 0.9], "shoulder": [0.5, 0.4],
            "shoulder_far": [0.52, 0.38], "neck": [0.5, 0.2], "tail": [0.1, 0.85]}},
        "head": {"h": 10, "pivot": [0.5, 0.9]},
        "arm_upper": {"h": 5, "pivot": [0.5, 0.1], "attach": {"elbow": [0.5, 0.9]}},
        "forearm": {"h": 5, "pivot": [0.5, 0.1]},
        "thigh": {"h": 8, "pivot": [0.5, 0.1], "attach": {"knee": [0.5, 0.9]}},
        "shin": {"h": 8, "pivot": [0.5, 0.1], "attach": {"ankle": [0.5, 0.9]}},
        "foot": {"h": 2, "wscale": 0.5, "pivot": [0.25, 0.25]},
        "tail": {"h": 3, "pivot": [0.9, 0.5]}
      }})");
}
// (0.9 - 0.1) x 8 = 6.4 for both. The walking leg test relies on the two being equal: its formula
// for the stretched leg holds only for an isosceles triangle.
constexpr float THIGH = 6.4f, SHIN = 6.4f;  // knee and ankle offsets of the fixture

// Texture ids: 1 + the name's place in REQUIRED then OPTIONAL.
uint32_t id_of(std::string_view name) {
    // Ids start at 1, so that 0 is left to mean a name in neither list.
    uint32_t id = 1;
    for (auto list : {std::span<const std::string_view>(HeroRig::REQUIRED),
                      std::span<const std::string_view>(HeroRig::OPTIONAL)})
        for (std::string_view n : list) {
            if (n == name) return id;
            ++id;
        }
    return 0;
}

// One picture ref for each known name. With `optional` false the map holds the required names
// only, which is how the tests get a rig without a tail, claws or other faces.
Pics fixture_pictures(bool optional = true) {
    Pics p;
    for (std::string_view n : HeroRig::REQUIRED) p[std::string(n)] = {{id_of(n), 100, 100, true}, nullptr};
    if (optional)
        for (std::string_view n : HeroRig::OPTIONAL)
            p[std::string(n)] = {{id_of(n), 100, 100, true}, nullptr};
    // Must follow the loops, which give the foot the same square size as the other parts.
    p["foot"].ref = {id_of("foot"), 200, 50, true};  // 4:1 at wscale 0.5: a 4 x 2 foot
    return p;
}

// Returns a value, so a fatal ASSERT cannot be used here: a failed load is reported and the
// unloaded rig is still handed back.
HeroRig fixture_rig(bool optional = true) {
    HeroRig rig;
    EXPECT_TRUE(rig.load(fixture_definition().dump(), fixture_pictures(optional))) << rig.reason;
    return rig;
}

// Finds a part by its place in the drawing order, as near and far limbs share their ids. The tail
// is listed before the torso and so counts as far. The result points into `pose`: a pose solved
// inside the same expression lives just long enough to read from it, a longer use needs a named
// pose. Null when there is no such item.
const RigItem* find_item(const HeroRig::Pose& pose, std::string_view id, bool far) {
    // Far parts come first in the list, near parts after the torso.
    bool seen_torso = false;
    for (const RigItem& it : pose.list()) {
        if (it.id == "torso") seen_torso = true;
        if (it.id == id && (far ? !seen_torso : seen_torso || id == "torso")) return &it;
    }
    return nullptr;
}

// Forward degrees of a part's hanging axis (+y of its frame) in the rig frame.
double forward_deg(const Xform2D& x) {
    // A vector, not a point, so the part's position plays no part. Straight down gives 0 and a
    // limb towards +x a positive angle: (1, 1) gives 45.
    Vec2 down = x.apply_vector({0, 1});
    return std::atan2(down.x, down.y) * 180 / PI;
}

Vec2 origin(const RigItem& it) {
    // Each part's frame has its zero at the pivot, so this is where the pivot lands in the rig
    // frame.
    return it.xf.origin();
}

// The lowest corner of both feet.
float lowest_foot(const HeroRig::Pose& pose) {
    // y grows downward, so the lowest corner has the greatest y. All four corners are tried
    // because a turned foot may touch with its heel or its toe. A pose without feet keeps -1e9 and
    // fails the comparisons with 0.
    float low = -1e9f;
    for (const RigItem& it : pose.list())
        if (it.id == "foot")
            for (Vec2 c : {it.rect.pos, it.rect.pos + Vec2(it.rect.size.x, 0), it.rect.end(),
                           it.rect.pos + Vec2(0, it.rect.size.y)})
                low = std::max(low, it.xf.apply(c).y);
    return low;
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// ---- loading ---------------------------------------------------------------

TEST(HeroRigLoad, GameFolderLoadsWithEveryPicture) {
    HeroRig rig;
    // The number the next picture gets. As it goes up once for each picture made, it also tells at
    // the end how many were made.
    uint32_t next = 1;
    rig.make_picture = [&next](const Image& img) {
        return RigPicture{{next++, img.width(), img.height(), true}, nullptr};
    };
    ASSERT_TRUE(rig.load_from(std::string(ZUMRO_SOURCE_DIR_FOR_TESTS) + "/classic/art/hero/parts"))
        << rig.reason;
    EXPECT_TRUE(rig.loaded);
    EXPECT_TRUE(rig.has_tail());
    EXPECT_EQ(next, 1u + HeroRig::REQUIRED.size() + HeroRig::OPTIONAL.size());
    RigState happy;
    happy.happy = 1;
    HeroRig::Pose pose = rig.solve(happy);
    // Thirteen items with the tail; a folder whose tail picture was lost would give twelve.
    EXPECT_EQ(pose.count, HeroRig::MAX_ITEMS);
    EXPECT_NEAR(lowest_foot(pose), 0, 1e-4);
}

// Each case spoils one thing in a definition that otherwise loads, so a refusal can come only from
// that one thing.
TEST(HeroRigLoad, MalformedDefinitionsFailAndLeaveTheRigEmpty) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
    };
    std::vector<Case> cases = {
        {"not an object",
         [](json& d) {
             d = json::array({1, 2});
         }},
        {"no parts", [](json& d) { d.erase("parts"); }},
        {"parts not an object", [](json& d) { d["parts"] = 3; }},
        {"h zero", [](json& d) { d["parts"]["shin"]["h"] = 0; }},
        {"h negative", [](json& d) { d["parts"]["torso"]["h"] = -4; }},
        {"h a word", [](json& d) { d["parts"]["head"]["h"] = "tall"; }},
        {"h missing", [](json& d) { d["parts"]["foot"].erase("h"); }},
        {"pivot one number", [](json& d) { d["parts"]["thigh"]["pivot"] = json::array({0.5}); }},
        {"pivot three numbers",
         [](json& d) {
             d["parts"]["thigh"]["pivot"] = json::array({0.5, 0.1, 0});
         }},
        {"pivot of words",
         [](json& d) {
             d["parts"]["head"]["pivot"] = json::array({"a", "b"});
         }},
        {"pivot an object",
         [](json& d) {
             d["parts"]["forearm"]["pivot"] = json::object({{"u", 0.5}});
         }},
        {"pivot missing", [](json& d) { d["parts"]["arm_upper"].erase("pivot"); }},
        {"wscale zero", [](json& d) { d["parts"]["foot"]["wscale"] = 0; }},
        {"scale zero", [](json& d) { d["scale"] = 0; }},
        {"scale a word", [](json& d) { d["scale"] = "big"; }},
        {"joint not a pair", [](json& d) { d["parts"]["torso"]["attach"]["neck"] = 0.5; }},
        {"attach not an object", [](json& d) { d["parts"]["thigh"]["attach"] = json::array(); }},
        {"zero thigh",
         [](json& d) {
             // The knee on the thigh's own pivot: (0.1 - 0.1) x 8 leaves a bone of length 0, with
             // which the leg's triangle cannot be solved.
             d["parts"]["thigh"]["attach"]["knee"] = json::array({0.5, 0.1});
         }},
        {"zero shin",
         [](json& d) {
             d["parts"]["shin"]["attach"]["ankle"] = json::array({0.5, 0.1});
         }},
        {"a huge fraction",
         [](json& d) {
             // A finite number that parses well, so a test for zero or for infinity alone would
             // let it through.
             d["parts"]["shin"]["attach"]["ankle"] = json::array({0.5, 1e30});
         }},
        {"bad tail entry", [](json& d) { d["parts"]["tail"]["h"] = 0; }},
    };
    // The id is captured by value, because the cases run after this loop has ended. The tail is
    // not among these parts: a definition without it loads, although one with a bad tail entry, as
    // above, does not.
    for (std::string_view id : HeroRig::PARTS)
        cases.push_back({"missing part", [id](json& d) { d["parts"].erase(std::string(id)); }});
    const std::pair<const char*, const char*> joints[] = {
        {"torso", "hip"},  {"torso", "hip_far"}, {"torso", "shoulder"}, {"torso", "shoulder_far"},
        {"torso", "neck"}, {"thigh", "knee"},    {"shin", "ankle"},     {"arm_upper", "elbow"}};
    for (const auto& pj : joints) {
        // Plain pointers to the literals, captured by value, so the stored case does not refer to
        // the loop's variables.
        const char* part = pj.first;
        const char* joint = pj.second;
        cases.push_back(
            {"missing joint", [part, joint](json& d) { d["parts"][part]["attach"].erase(joint); }});
    }

    for (const Case& c : cases) {
        // A fresh definition and a fresh rig for each case, so that no damage carries over to the
        // next one.
        json def = fixture_definition();
        c.spoil(def);
        HeroRig rig;
        EXPECT_FALSE(rig.load(def.dump(), fixture_pictures())) << c.what;
        EXPECT_FALSE(rig.loaded) << c.what;
        EXPECT_FALSE(rig.reason.empty()) << c.what;
        // A rig that failed to load can still be asked for a pose: it answers with an empty one.
        EXPECT_EQ(rig.solve({}).count, 0) << c.what;
    }
    // Broken text must end in false and not in an exception from the parser; "null" and "[]" do
    // parse, but are not objects.
    for (std::string_view text : {"", "{", "not json", "null", "[]"}) {
        HeroRig rig;
        EXPECT_FALSE(rig.load(text, fixture_pictures())) << text;
    }
}

TEST(HeroRigLoad, PicturesRequiredOptionalAndWithoutSize) {
    for (std::string_view n : HeroRig::REQUIRED) {
        // A required picture that is absent and one that has no height are refused alike. The size
        // matters because a part's width follows from its height and the picture's proportions.
        for (bool drop : {true, false}) {
            Pics pics = fixture_pictures();
            if (drop)
                pics.erase(std::string(n));
            else
                pics[std::string(n)].ref.height = 0;  // a zero picture height
            HeroRig rig;
            EXPECT_FALSE(rig.load(fixture_definition().dump(), pics)) << n;
            EXPECT_FALSE(rig.loaded) << n;
        }
    }
    // Without any optional picture: neutral face, open paws, no tail, 12 items.
    HeroRig bare = fixture_rig(false);
    RigState st;
    // Every expression at full strength, so that the neutral face and open paws below can come
    // only from the missing pictures.
    st.dig = st.scared = st.happy = 1;
    HeroRig::Pose pose = bare.solve(st);
    EXPECT_FALSE(bare.has_tail());
    EXPECT_EQ(pose.count, 12);
    for (const RigItem& it : pose.list()) {
        if (it.id == "head") {
            EXPECT_EQ(it.picture, "head_neutral");
        }
        if (it.id == "forearm") {
            EXPECT_EQ(it.picture, "forearm_open");
        }
    }
    // A tail picture without a tail entry: the rig loads, without a tail.
    json def = fixture_definition();
    // The reverse of the case above: the picture is there, the entry that would place it is not.
    def["parts"].erase("tail");
    HeroRig tailless;
    ASSERT_TRUE(tailless.load(def.dump(), fixture_pictures()));
    EXPECT_FALSE(tailless.has_tail());
    // An optional picture without a size is left out, not a failure.
    Pics pics = fixture_pictures();
    pics["head_happy"].ref.width = 0;
    HeroRig rig;
    ASSERT_TRUE(rig.load(fixture_definition().dump(), pics));
    RigState happy;
    happy.happy = 1;
    EXPECT_EQ(find_item(rig.solve(happy), "head", false)->picture, "head_neutral");
}

// The folder is outside input (a developer names it with --rig-dir=): only
// the expected names are read, each a bounded regular file inside it.
class HeroRigFolder : public ::testing::Test {
protected:
    // `outside` lies beside the parts folder but under `dir`, so it is out of the loader's bounds
    // and still goes away with the rest in TearDown.
    fs::path dir, outside;
    // Counts the pictures made and serves as the source of texture ids, which therefore start at
    // 1.
    int made = 0;
    HeroRig rig;

    // Builds a complete folder that loads; each test then spoils or adds to it. It may be called
    // again by hand after TearDown, but it renews only the files: `rig` keeps its state and `made`
    // counts on.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("hero_rig_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, as a stray file or link would change what
        // the test sees.
        fs::remove_all(dir);
        fs::create_directories(dir / "parts");
        outside = dir / "elsewhere";
        fs::create_directories(outside);
        write(dir / "parts" / "hero_rig.json", fixture_definition().dump());
        Image img(8, 8, 4);
        for (auto& b : img.bytes()) b = 200;
        for (auto list : {std::span<const std::string_view>(HeroRig::REQUIRED),
                          std::span<const std::string_view>(HeroRig::OPTIONAL)})
            for (std::string_view n : list)
                ASSERT_TRUE(
                    img.save_png((dir / "parts" / ("hero_part_" + std::string(n) + ".png")).string()).ok);
        rig.make_picture = [this](const Image& img) {
            return RigPicture{{static_cast<uint32_t>(++made), img.width(), img.height(), true}, nullptr};
        };
    }
    void TearDown() override { fs::remove_all(dir); }

    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before a load reads it. An existing file is replaced.
    static void write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    bool load() { return rig.load_from((dir / "parts").string()); }
};

TEST_F(HeroRigFolder, LoadsTheNamesItExpects) {
    write(dir / "parts" / "hero_part_extra.png", "whatever");
    ASSERT_TRUE(load()) << rig.reason;
    // The extra file made no picture: names come from the two lists and not from what the folder
    // holds.
    EXPECT_EQ(made, static_cast<int>(HeroRig::REQUIRED.size() + HeroRig::OPTIONAL.size()));
    // This also loads a second time into a rig that is already loaded.
    EXPECT_TRUE(rig.load_from((dir / "parts").string() + "/")) << "a trailing slash";
}

TEST_F(HeroRigFolder, RefusesWhatItShouldNotRead) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    // The cases refer to this path, and it stays right when SetUp runs again because the folder's
    // name is the same throughout one test.
    const fs::path parts = dir / "parts";
    const Case cases[] = {
        {"no definition", [&] { fs::remove(parts / "hero_rig.json"); }},
        {"definition leads outside",
         [&] {
             // The real definition is moved and linked back, so its contents are still good: what
             // gets it refused is where the link leads, not what it says.
             fs::rename(parts / "hero_rig.json", outside / "hero_rig.json");
             fs::create_symlink(outside / "hero_rig.json", parts / "hero_rig.json");
         }},
        {"picture leads outside",
         [&] {
             fs::rename(parts / "hero_part_torso.png", outside / "torso.png");
             fs::create_symlink(outside / "torso.png", parts / "hero_part_torso.png");
         }},
        {"definition is a folder",
         [&] {
             // The name exists but is no regular file, so a check for existence alone would not be
             // enough.
             fs::remove(parts / "hero_rig.json");
             fs::create_directory(parts / "hero_rig.json");
         }},
        {"definition too large",
         [&] { write(parts / "hero_rig.json", std::string(HeroRig::MAX_DEFINITION_BYTES + 1, ' ')); }},
        {"picture not a PNG", [&] { write(parts / "hero_part_thigh.png", "GIF89a and then some bytes"); }},
        {"picture too wide",
         [&] {
             // A PNG header claiming 100000 x 8 texels: refused before decoding.
             std::string png = "\x89PNG\r\n\x1a\n";
             // The lengths 8 and 13 are given because the literals hold zero bytes, at which a
             // plain C string would end.
             png += std::string("\0\0\0\x0dIHDR", 8);
             png += std::string("\x00\x01\x86\xa0\x00\x00\x00\x08\x08\x06\x00\x00\x00", 13);
             png += std::string(64, '\0');
             write(parts / "hero_part_foot.png", png);
         }},
        {"picture truncated",
         [&] {
             std::string bytes;
             std::ifstream in(parts / "hero_part_shin.png", std::ios::binary);
             bytes.assign(std::istreambuf_iterator<char>(in), {});
             // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes keep a
             // readable header with a fitting size and break off in what follows. The refusal has
             // to come from decoding.
             write(parts / "hero_part_shin.png", bytes.substr(0, 40));
         }},
        {"required picture missing", [&] { fs::remove(parts / "hero_part_head_neutral.png"); }},
    };
    for (const Case& c : cases) {
        // Rebuilds the folder so that each case starts from good files. The rig is the same one
        // throughout, so a refused load must also leave nothing behind that a later load would
        // trip over.
        TearDown();
        SetUp();
        c.spoil();
        EXPECT_FALSE(load()) << c.what;
        EXPECT_FALSE(rig.loaded) << c.what;
        EXPECT_FALSE(rig.reason.empty()) << c.what;
    }
    // A broken optional picture is only left out.
    TearDown();
    SetUp();
    // The same kind of damage that makes a required picture fail the whole load.
    write(dir / "parts" / "hero_part_tail.png", "not a picture");
    ASSERT_TRUE(load()) << rig.reason;
    EXPECT_FALSE(rig.has_tail());
}

// ---- posing maths ----------------------------------------------------------

TEST(HeroRigMaths, KeyframesHoldAtTheEndsAndEaseBetween) {
    // The values below give the table away: 35 at 0, 88 at 0.28, 8 at 0.6 and 35 again at 1. Times
    // outside 0 to 1 get the nearest end's value.
    const auto& T = HeroRig::DIG_ARM_FRONT;
    EXPECT_DOUBLE_EQ(HeroRig::kf(T, -1), 35);
    EXPECT_DOUBLE_EQ(HeroRig::kf(T, 0), 35);
    EXPECT_DOUBLE_EQ(HeroRig::kf(T, 0.28), 88);
    EXPECT_DOUBLE_EQ(HeroRig::kf(T, 0.6), 8);
    EXPECT_DOUBLE_EQ(HeroRig::kf(T, 2), 35);
    EXPECT_DOUBLE_EQ(HeroRig::kf(T, 0.44), 48);                              // half way: smooth(0.5) = 0.5
    // A quarter of the way from 0.6 to 1: smooth(0.25) = 0.0625 x 2.5 = 0.15625, so the angle is 8
    // + 27 x 0.15625 = 12.21875.
    EXPECT_NEAR(HeroRig::kf(T, 0.6 + 0.4 * 0.25), 8 + 27 * 0.15625, 1e-12);  // smooth(0.25)
}

// Checks the solved angles backwards: they are turned into an ankle position, which is compared
// with the foot's path worked out here on its own. `u` is the share of the walking cycle, with the
// foot on the ground until STANCE and in the air from there to 1.
TEST(HeroRigMaths, WalkingLegReachesItsTargetWithTheKneeForward) {
    const double l1 = THIGH, l2 = SHIN;
    // Where the fixture puts the near hip: 1 in front of a pelvis standing at -26.
    const Vec2 hip(1, -26);
    for (double u : {0.0, 0.1, 0.3, 0.5, 0.59, 0.6, 0.7, 0.8, 0.95}) {
        HeroRig::LegAngles g = HeroRig::walk_leg(hip, u, l1, l2);
        // Where the angles put the ankle.
        const double th = g.thigh * PI / 180, sh = (g.thigh - g.bend) * PI / 180;
        const double ax = hip.x + l1 * std::sin(th) + l2 * std::sin(sh),
                     ay = hip.y + l1 * std::cos(th) + l2 * std::cos(sh);
        double fx, lift = 0;
        if (u < HeroRig::STANCE) {
            fx = 6 - 12 * u / HeroRig::STANCE;
        } else {
            // `w` runs from 0 to 1 over the swing. Half way, w = 0.5 gives e = 0.5, so the foot
            // passes under the hip at the full LIFT; at both ends the lift is 0, which joins it to
            // the ground part without a jump.
            double w = (u - HeroRig::STANCE) / (1 - HeroRig::STANCE), e = w * w * (3 - 2 * w);
            fx = -6 + 12 * e;
            lift = HeroRig::LIFT * std::sin(PI * w);
        }
        const double tx = hip.x + fx, ty = HeroRig::WALK_REST_Y - lift;
        // The legs reach at most 6.4 + 6.4 - 0.01 = 12.79. A target beyond that is not met by the
        // ankle, so only the direction of the knee is checked for it.
        if (std::hypot(tx - hip.x, ty - hip.y) < l1 + l2 - 0.01) {
            EXPECT_NEAR(ax, tx, 1e-9) << u;
            EXPECT_NEAR(ay, ty, 1e-9) << u;
        }
        // A thigh turned further forward than the line from hip to target puts the knee in front
        // of that line.
        EXPECT_GT(g.thigh, std::atan2(tx - hip.x, ty - hip.y) * 180 / PI) << "knee forward at " << u;
        EXPECT_GE(g.bend, 0) << u;
    }
    // Heel strike lifts the toe, the heel rises before lift-off.
    EXPECT_DOUBLE_EQ(HeroRig::walk_leg(hip, 0, l1, l2).toe, -10);
    EXPECT_DOUBLE_EQ(HeroRig::walk_leg(hip, 0.3, l1, l2).toe, 0);
    EXPECT_NEAR(HeroRig::walk_leg(hip, 0.5999999, l1, l2).toe, 24, 1e-4);
    // Out of reach: the leg stretches to its length less 0.01.
    HeroRig::LegAngles far = HeroRig::walk_leg({0, -60}, 0.2, l1, l2);
    // With equal bones the line from hip to ankle halves the knee's angle, so cos(bend / 2) =
    // 12.79 / 12.8 and the bend is about 4.53 degrees. The small rest keeps the knee from locking
    // at exactly 0.
    EXPECT_NEAR(far.bend, 2 * std::acos((l1 + l2 - 0.01) / (2 * l1)) * 180 / PI, 1e-6);
    EXPECT_TRUE(std::isfinite(far.thigh));
    // Too near: folded to |l1 - l2| + 0.01, never NaN.
    HeroRig::LegAngles near = HeroRig::walk_leg({0, HeroRig::WALK_REST_Y}, 0.3, l1, l2);
    EXPECT_TRUE(std::isfinite(near.thigh) && std::isfinite(near.bend));
}

TEST(HeroRigPose, StandingBreathesSwaysAndStandsOnTheGround) {
    HeroRig rig = fixture_rig();
    // Moments with no common step, so breath, lean and arm sway are met in different mixtures.
    for (double t : {0.0, 0.4, 1.3, 2.0, 7.7}) {
        RigState st;
        st.t = t;
        HeroRig::Pose pose = rig.solve(st);
        ASSERT_EQ(pose.count, HeroRig::MAX_ITEMS);
        EXPECT_NEAR(lowest_foot(pose), 0, 1e-4) << t;
        const RigItem* torso = find_item(pose, "torso", false);
        // Breathing: width and height of the torso's frame, lean 4 sin(1.1 t).
        const double b = std::sin(2.4 * t);
        // The lengths of the frame's axes are its scales. Width and height change in opposite
        // directions: at b = 1 the torso is 0.992 wide and 1.014 high.
        EXPECT_NEAR(glm::length(torso->xf.apply_vector({1, 0})), 1 - 0.008 * b, 1e-5) << t;
        EXPECT_NEAR(glm::length(torso->xf.apply_vector({0, 1})), 1 + 0.014 * b, 1e-5) << t;
        const double lean = 4 * std::sin(1.1 * t);
        EXPECT_NEAR(std::atan2(torso->xf.b, torso->xf.a) * 180 / PI, lean, 1e-3) << t;
        // Arms sway 3 degrees about 8 forward, measured in the rig frame.
        EXPECT_NEAR(forward_deg(find_item(pose, "arm_upper", false)->xf), 8 + 3 * std::sin(1.6 * t + 0.5),
                    0.6)
            << t;
        EXPECT_NEAR(forward_deg(find_item(pose, "arm_upper", true)->xf), 8 + 3 * std::sin(1.6 * t), 0.6) << t;
        // The points: paws at 95 % of the forearm picture, shift reported.
        const RigItem* forearm = find_item(pose, "forearm", false);
        // The forearm's pivot is at 0.1 of its picture, so a paw at 0.95 is 0.85 x 5 = 4.25 below
        // the elbow.
        EXPECT_NEAR(glm::distance(pose.points.paw_near, forearm->xf.apply({0, 5 * 0.85f})), 0, 1e-4);
        // The whole pose is moved by `shift` to bring the lowest foot to y = 0; taking it off
        // again gives the height before that move.
        EXPECT_NEAR(origin(*torso).y - pose.points.shift, -26, 1e-4) << "the pelvis before the ground shift";
    }
    // Parts stay joined: each child's pivot sits on its parent's joint.
    HeroRig::Pose pose = rig.solve({});
    const RigItem *thigh = find_item(pose, "thigh", false), *shin = find_item(pose, "shin", false),
                  *foot = find_item(pose, "foot", false);
    EXPECT_NEAR(glm::distance(thigh->xf.apply({0, THIGH}), origin(*shin)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(shin->xf.apply({0, SHIN}), origin(*foot)), 0, 1e-4);
}

TEST(HeroRigPose, WalkSlidesEachAnkleAlongTheGroundHalfACycleApart) {
    HeroRig rig = fixture_rig();
    // Ankle and hip of one leg before the ground shift.
    struct Leg {
        Vec2 hip, ankle;
    };
    // Solves one walking pose and returns the near and the far leg. The ground shift is taken off
    // because it changes with the phase and would hide the plain path of the ankles. The height of
    // the lowest foot, shift included, goes out through `low`.
    auto legs = [&](double ph, float& low) {
        RigState st;
        st.walk = 1;
        st.phase = ph;
        HeroRig::Pose pose = rig.solve(st);
        low = lowest_foot(pose);
        const Vec2 up(0, pose.points.shift);
        auto leg = [&](bool far) {
            return Leg{origin(*find_item(pose, "thigh", far)) - up,
                       origin(*find_item(pose, "foot", far)) - up};
        };
        return std::pair{leg(false), leg(true)};
    };
    double top_lift = 0;
    for (int k = 0; k < 100; ++k) {
        // `u` is the near leg's share of the cycle, and the rig's phase is the same in radians.
        const double u = k / 100.0, ph = 2 * PI * u;
        float low = 0;
        auto [near, far] = legs(ph, low);
        EXPECT_NEAR(low, 0, 1e-4) << u;
        if (u < HeroRig::STANCE) {
            // On the ground, sliding from 6 in front of the hip to 6 behind.
            EXPECT_NEAR(near.ankle.x - near.hip.x, 6 - 12 * u / HeroRig::STANCE, 1e-3) << u;
            EXPECT_NEAR(near.ankle.y, HeroRig::WALK_REST_Y, 1e-3) << u;
        } else {
            const double w = (u - HeroRig::STANCE) / (1 - HeroRig::STANCE);
            EXPECT_NEAR(near.ankle.y, HeroRig::WALK_REST_Y - HeroRig::LIFT * std::sin(PI * w), 1e-3) << u;
            top_lift = std::max(top_lift, HeroRig::WALK_REST_Y - near.ankle.y);
        }
        // The foot turns by the toe angle: toe up at heel strike, flat, heel up, swinging.
        RigState st;
        st.walk = 1;
        st.phase = ph;
        const HeroRig::Pose pose = rig.solve(st);  // kept: the item points into it
        const RigItem* foot = find_item(pose, "foot", false);
        const double toe = std::atan2(foot->xf.b, foot->xf.a) * 180 / PI;
        auto smooth = [](double k) { return k * k * (3 - 2 * k); };
        // The pieces meet at their borders: -10 rises to 0 at 0.12, stays flat to 0.45, reaches 24
        // at the end of the stance, and the swing takes off 34 to arrive at -10 again for the next
        // strike. Half way through the swing it is 24 - 17 = 7.
        const double want = u < 0.12   ? -10 + 10 * u / 0.12
                            : u < 0.45 ? 0
                            : u < HeroRig::STANCE
                                ? 24 * smooth((u - 0.45) / (HeroRig::STANCE - 0.45))
                                : 24 - 34 * smooth((u - HeroRig::STANCE) / (1 - HeroRig::STANCE));
        EXPECT_NEAR(toe, want, 1e-3) << u;
        // The far leg is where the near leg is half a cycle later.
        float low2 = 0;
        // Adding PI also takes the phase past 2 PI in the second half of the loop, so this checks
        // that the cycle repeats as well.
        Leg later = legs(ph + PI, low2).first;
        EXPECT_NEAR(far.ankle.x - far.hip.x, later.ankle.x - later.hip.x, 1e-3) << u;
        EXPECT_NEAR(far.ankle.y, later.ankle.y, 1e-3) << u;
    }
    EXPECT_NEAR(top_lift, HeroRig::LIFT, 0.01);
    // The pelvis rises by up to 1.6 twice a stride.
    auto pelvis_y = [&](double ph) {
        RigState st;
        st.walk = 1;
        st.phase = ph;
        HeroRig::Pose pose = rig.solve(st);
        return origin(*find_item(pose, "torso", false)).y - pose.points.shift;
    };
    // This phase is u = STANCE / 2, where the near foot is under its hip: the pelvis stands
    // highest, at -26 - 1.6. Half a cycle later the far foot is there, and a quarter cycle from
    // either the rise is gone.
    EXPECT_NEAR(pelvis_y(HeroRig::STANCE * PI), -27.6, 1e-4);
    EXPECT_NEAR(pelvis_y(HeroRig::STANCE * PI + PI), -27.6, 1e-4);
    EXPECT_NEAR(pelvis_y(HeroRig::STANCE * PI + PI / 2), -26, 1e-4);
}

TEST(HeroRigPose, CheeringDiggingPushingAndFear) {
    HeroRig rig = fixture_rig();
    {
        RigState st;
        st.happy = 1;
        // The arm swings with sin(9 t), so the two times give 165 and, as 9 x PI / 18 is a quarter
        // turn, the peak of 173.
        for (double t : {0.0, PI / 18}) {
            st.t = t;
            HeroRig::Pose pose = rig.solve(st);
            EXPECT_NEAR(forward_deg(find_item(pose, "arm_upper", false)->xf), 165 + 8 * std::sin(9 * t), 0.6)
                << t;
            EXPECT_EQ(find_item(pose, "head", false)->picture, "head_happy");
            EXPECT_NEAR(lowest_foot(pose), 0, 1e-4);
        }
    }
    {
        // Digging upward: arms up to 45 further forward mid-stroke, body 6 back,
        // claws and the effort face, the arms half a stroke apart.
        RigState up, side;
        up.dig = side.dig = 1;
        // Only `up` gets a direction; `side` keeps the default one and serves as the measure for
        // the lean.
        up.dig_dir = 1;
        for (double p : {0.0, 0.28, 0.5, 0.6, 0.9}) {
            up.dig_phase = side.dig_phase = p;
            HeroRig::Pose pu = rig.solve(up), ps = rig.solve(side);
            // From 45 x 0.6 = 27 at the stroke's ends to the full 45 at p = 0.5. At p = 0 the arm
            // is therefore at 35 + 27 = 62.
            const double extra = 45 * (0.6 + 0.4 * std::sin(PI * p));
            const double lean_u =
                std::atan2(find_item(pu, "torso", false)->xf.b, find_item(pu, "torso", false)->xf.a);
            const double lean_s =
                std::atan2(find_item(ps, "torso", false)->xf.b, find_item(ps, "torso", false)->xf.a);
            EXPECT_NEAR((lean_s - lean_u) * 180 / PI, 6, 1e-3) << p;
            EXPECT_NEAR(forward_deg(find_item(pu, "arm_upper", false)->xf),
                        HeroRig::kf(HeroRig::DIG_ARM_FRONT, p) + extra, 1e-3)
                << p;
            EXPECT_EQ(find_item(pu, "forearm", false)->picture, "forearm_claws");
            EXPECT_EQ(find_item(pu, "head", false)->picture, "head_effort");
            RigState later = up;
            // Goes up to 0.9 + 0.5 = 1.4, so the pose has to wrap the stroke's phase: keyframes
            // alone would hold the last value beyond 1.
            later.dig_phase = p + 0.5;
            EXPECT_NEAR(forward_deg(find_item(rig.solve(later), "arm_upper", true)->xf),
                        forward_deg(find_item(pu, "arm_upper", false)->xf), 1e-3)
                << p;
        }
    }
    {
        // Pushing: legs keep their angles in the rig frame while the body leans 12.
        RigState st;
        st.push = 1;
        HeroRig::Pose pose = rig.solve(st);
        // Measured in the rig frame, so the 12 degrees of lean would show up here if the legs
        // turned with the body.
        EXPECT_NEAR(forward_deg(find_item(pose, "thigh", false)->xf), 26, 1e-3);
        EXPECT_NEAR(forward_deg(find_item(pose, "thigh", true)->xf), -20, 1e-3);
        // The bend adds up to 28, which leaves the shin at -2, almost upright under a thigh at 26.
        EXPECT_NEAR(forward_deg(find_item(pose, "shin", false)->xf), 26 - (8 + 8 + 12), 1e-3);
        EXPECT_NEAR(forward_deg(find_item(pose, "arm_upper", false)->xf), 80, 1e-3);
        EXPECT_EQ(find_item(pose, "head", false)->picture, "head_effort");
        EXPECT_EQ(find_item(pose, "forearm", false)->picture, "forearm_open");
    }
    {
        RigState st;
        // All three feelings at once; they are then lowered one by one, which brings out the order
        // of the faces: scared, happy, effort, neutral. A weight of 0.3, or 0.2 for happy, is too
        // weak to show.
        st.scared = 1;
        st.happy = 1;
        st.dig = 1;
        EXPECT_EQ(find_item(rig.solve(st), "head", false)->picture, "head_scared") << "fear shows first";
        st.scared = 0.3;
        EXPECT_EQ(find_item(rig.solve(st), "head", false)->picture, "head_happy");
        st.happy = 0.2;
        EXPECT_EQ(find_item(rig.solve(st), "head", false)->picture, "head_effort");
        st.dig = 0.3;
        EXPECT_EQ(find_item(rig.solve(st), "head", false)->picture, "head_neutral");
        EXPECT_EQ(find_item(rig.solve(st), "forearm", false)->picture, "forearm_open");
    }
}

TEST(HeroRigPose, OrderTintsAndWildStates) {
    HeroRig rig = fixture_rig();
    HeroRig::Pose pose = rig.solve({});
    // From back to front, as later items are painted over earlier ones: the far arm and leg, the
    // tail, the torso, the near leg, the head and the near arm.
    const char* order[] = {"arm_upper", "forearm", "thigh", "shin", "foot",      "tail",   "torso",
                           "thigh",     "shin",    "foot",  "head", "arm_upper", "forearm"};
    ASSERT_EQ(pose.count, 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(pose.items[static_cast<size_t>(i)].id, order[i]) << i;
        // Only the five far limb parts are tinted; the tail at index 5 keeps its plain colour
        // although it lies behind the torso.
        EXPECT_EQ(pose.items[static_cast<size_t>(i)].mod, i < 5 ? HeroRig::FAR_TINT : Color(1, 1, 1, 1)) << i;
    }
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // Not a number, infinite, huge, negative and out of range values in weights, phases, time and
    // direction. Whatever comes in, the pose must keep its full list, finite numbers and feet on
    // the ground, since one bad number would spread through the joints to every part below it.
    std::vector<RigState> wild(6);
    wild[0].walk = nan;
    wild[0].phase = nan;
    wild[1].phase = inf;
    wild[1].t = -inf;
    wild[2].dig = 1;
    wild[2].dig_phase = 1e300;
    wild[2].dig_dir = -77777;
    wild[3].walk = 1e9;
    wild[3].phase = -1e300;
    wild[4].scared = -5;
    wild[4].air = nan;
    wild[4].t = 1e300;
    wild[5].happy = inf;
    wild[5].push = inf;
    wild[5].air = inf;
    for (const RigState& st : wild) {
        HeroRig::Pose p = rig.solve(st);
        ASSERT_EQ(p.count, 13);
        for (const RigItem& it : p.list()) {
            EXPECT_TRUE(finite(it.xf.origin()) && finite({it.xf.a, it.xf.b}) && finite({it.xf.c, it.xf.d}))
                << it.id;
        }
        EXPECT_TRUE(finite(p.points.paw_near) && finite(p.points.paw_far) && finite(p.points.head));
        EXPECT_TRUE(std::isfinite(p.points.shift));
        // Also guards the ground shift: a finite pose that hangs in the air would pass the checks
        // above.
        EXPECT_NEAR(lowest_foot(p), 0, 1e-3);
    }
}

// ---- drawing ---------------------------------------------------------------

TEST(HeroRigDraw, EachPartThroughItsTransformAndTheTransformReset) {
    json def = fixture_definition();
    // A scale other than 1 shows which results are scaled by drawing and which stay in rig units.
    def["scale"] = 2;
    HeroRig rig;
    ASSERT_TRUE(rig.load(def.dump(), fixture_pictures()));
    rig.gain = Color(1.2f, 1.14f, 1.08f);
    RigState st;
    st.walk = 0.7;
    st.phase = 1.1;
    st.t = 3;
    const Xform2D base = Xform2D::make(0.1f, {300, 400}).scaled({-1, 1});  // facing left
    // Left out of the expected positions below: drawing sets its own transform and does not build
    // on the one it finds.
    const Xform2D caller = Xform2D::translation({5, 6});

    Canvas c;
    c.begin_frame({1280, 720});
    c.set_transform(caller);
    RigPoints pts = rig.draw(c, st, base);
    EXPECT_EQ(c.get_transform(), Xform2D::identity()) << "the caller's transform does not survive";
    const CanvasLayer& L = c.layers().at(0);
    HeroRig::Pose pose = rig.solve(st);
    // One quad of four vertices for each part, in the order of the pose, so part i starts at
    // vertex 4 i.
    ASSERT_EQ(L.vertices.size(), 4u * pose.count);
    // The scale is applied first and `base` after it, so the place given by `base` is not doubled.
    const Xform2D drawing = base * Xform2D::scaling({2, 2});
    for (int i = 0; i < pose.count; ++i) {
        const RigItem& it = pose.items[static_cast<size_t>(i)];
        const Vertex& v0 = L.vertices[4u * i];
        const Vec2 want = (drawing * it.xf).apply(it.rect.pos);
        EXPECT_NEAR(v0.x, want.x, 1e-3) << it.id;
        EXPECT_NEAR(v0.y, want.y, 1e-3) << it.id;
        const Color col = it.mod * rig.gain;
        EXPECT_FLOAT_EQ(v0.r, col.r) << it.id;  // gains above 1 reach the vertex
        EXPECT_FLOAT_EQ(v0.b, col.b) << it.id;
    }
    // Index 6 is the torso in the drawing order.
    EXPECT_FLOAT_EQ(L.vertices[4u * 6].r, 1.2f) << "the torso, untinted, at the full gain";
    // Points come back in the frame of base: doubled by the scale, shift in rig units.
    EXPECT_NEAR(glm::distance(pts.paw_near, pose.points.paw_near * 2.0f), 0, 1e-4);
    EXPECT_NEAR(glm::distance(pts.head, pose.points.head * 2.0f), 0, 1e-4);
    EXPECT_FLOAT_EQ(pts.shift, pose.points.shift);

    // The same state draws the same picture.
    std::vector<Vertex> first(L.vertices.begin(), L.vertices.end());
    Canvas c2;
    // No transform is set on this canvas, yet the vertices must come out exactly equal: the result
    // depends on the state and `base` alone.
    c2.begin_frame({1280, 720});
    RigPoints again = rig.draw(c2, st, base);
    const CanvasLayer& L2 = c2.layers().at(0);
    ASSERT_EQ(L2.vertices.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(L2.vertices[i].x, first[i].x);
        EXPECT_EQ(L2.vertices[i].y, first[i].y);
    }
    EXPECT_EQ(again.paw_far, pts.paw_far);
}

TEST(HeroRigDraw, UnloadedOrUnplacedDrawsNothing) {
    HeroRig unloaded;
    Canvas c;
    c.begin_frame({1280, 720});
    EXPECT_FALSE(unloaded.draw(c, {}, Xform2D::identity()).posed);
    EXPECT_EQ(unloaded.solve({}).count, 0);
    HeroRig rig = fixture_rig();
    Xform2D bad = Xform2D::translation({0, 0});
    // A single bad component is enough to refuse the drawing.
    bad.tx = std::nanf("");
    EXPECT_FALSE(rig.draw(c, {}, bad).posed);
    // Counts both attempts, as the unloaded rig and the badly placed one used the same canvas.
    EXPECT_EQ(c.vertex_count(), 0u);
}
