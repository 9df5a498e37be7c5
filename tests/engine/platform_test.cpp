// Input translation, the design-canvas fit, files, images and clocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/clock.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/window.h"

using namespace zumro;

namespace {

SDL_Event key(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST(Input, KeysAreHeldAndRepeatsMarked) {
    Input in;
    ViewMapping map;
    std::vector<InputEvent> out;
    in.feed(key(SDL_SCANCODE_LEFT, true), map, out);
    in.feed(key(SDL_SCANCODE_LEFT, true, true), map, out);
    // feed() appends to out and does not clear it, so both presses are still there.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].key, Key::LEFT);
    EXPECT_FALSE(out[0].repeat);
    EXPECT_TRUE(out[1].repeat);
    EXPECT_TRUE(in.is_key_pressed(Key::LEFT));
    in.feed(key(SDL_SCANCODE_LEFT, false), map, out);
    // The release added an event too, which is why out is cleared before the next count.
    EXPECT_FALSE(in.is_key_pressed(Key::LEFT));
    // Escape stays a key; the phone's back button is a BACK request.
    out.clear();
    in.feed(key(SDL_SCANCODE_ESCAPE, true), map, out);
    in.feed(key(SDL_SCANCODE_AC_BACK, true), map, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, InputEvent::Type::KEY);
    EXPECT_EQ(out[0].key, Key::ESCAPE);
    EXPECT_EQ(out[1].type, InputEvent::Type::BACK);
}

TEST(Input, TouchesAreAlsoEmulatedMouse) {
    Input in;
    // A 640x360 window shown as a 1280x720 canvas: the touch at (0.5, 0.25) lands on (640, 180).
    ViewMapping map{{640, 360}, {1280, 720}};
    std::vector<InputEvent> out;
    in.feed(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), map, out);
    in.feed(finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f), map, out);  // a second finger: no mouse
    in.feed(finger(SDL_FINGERMOTION, 7, 0.6f, 0.25f), map, out);
    in.feed(finger(SDL_FINGERUP, 7, 0.6f, 0.25f), map, out);
    // Finger 7 gives two events for each of press, move and lift, the touch first and its mouse
    // twin after it; finger 9 gives one, so 2 + 1 + 2 + 2 = 7.
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0].type, InputEvent::Type::TOUCH);
    EXPECT_TRUE(out[0].pressed);
    EXPECT_EQ(out[0].pos, Vec2(640, 180));
    EXPECT_EQ(out[1].type, InputEvent::Type::MOUSE_BUTTON);
    EXPECT_TRUE(out[1].emulated);
    EXPECT_EQ(out[1].button, MouseButton::LEFT);
    EXPECT_EQ(out[2].type, InputEvent::Type::TOUCH);
    EXPECT_EQ(out[2].finger, 1);
    EXPECT_EQ(out[3].type, InputEvent::Type::TOUCH_DRAG);
    // A move of 0.1 of the width is 0.1 * 1280 = 128 canvas units, compared loosely because 0.6f -
    // 0.5f is not exact.
    EXPECT_NEAR(out[3].relative.x, 128, 1e-3);
    EXPECT_EQ(out[4].type, InputEvent::Type::MOUSE_MOTION);
    EXPECT_TRUE(out[4].emulated);
    EXPECT_EQ(out[6].type, InputEvent::Type::MOUSE_BUTTON);
    EXPECT_FALSE(out[6].pressed);
    // Finger 9 was never lifted.
    EXPECT_EQ(in.touches().size(), 1u);
    // SDL's own mouse-from-touch events are dropped (we made ours).
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.which = SDL_TOUCH_MOUSEID;
    out.clear();
    in.feed(m, map, out);
    EXPECT_TRUE(out.empty());
}

// A finger keeps its index while others lift; a new finger takes the lowest
// free one. Each touch event says which indexes are down after it.
TEST(Input, TouchIndexHoldsFromPressToRelease) {
    Input in;
    ViewMapping map;
    std::vector<InputEvent> out;
    // Drops the emulated mouse events and empties out, so the next call sees just what was fed
    // since.
    auto touches_only = [&] {
        std::vector<InputEvent> t;
        for (auto& e : out)
            if (e.type == InputEvent::Type::TOUCH || e.type == InputEvent::Type::TOUCH_DRAG) t.push_back(e);
        out.clear();
        return t;
    };
    in.feed(finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f), map, out);
    in.feed(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), map, out);
    in.feed(finger(SDL_FINGERUP, 7, 0.1f, 0.1f), map, out);
    in.feed(finger(SDL_FINGERMOTION, 9, 0.6f, 0.5f), map, out);
    in.feed(finger(SDL_FINGERDOWN, 4, 0.2f, 0.2f), map, out);
    in.feed(finger(SDL_FINGERUP, 9, 0.6f, 0.5f), map, out);
    auto t = touches_only();
    ASSERT_EQ(t.size(), 6u);
    // Fingers 7 and 9 take 0 and 1. Lifting 7 leaves mask 0b10, and 9 still drags as index 1.
    // Finger 4 then takes the freed 0, giving 0b11, and lifting 9 leaves 0b01. A release carries
    // the index the finger had, while its mask no longer holds that bit.
    const int want_index[] = {0, 1, 0, 1, 0, 1};
    const uint32_t want_down[] = {0b01, 0b11, 0b10, 0b10, 0b11, 0b01};
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].finger, want_index[i]) << "event " << i;
        EXPECT_EQ(t[i].fingers_down, want_down[i]) << "event " << i;
    }
    // Focus lost: the next finger starts again from index 0 with nothing else down.
    SDL_Event focus{};
    // Finger 4 is still down on index 0 here. Unless losing the focus forgets it, finger 11 would
    // get index 1 and mask 0b11.
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.feed(focus, map, out);
    in.feed(finger(SDL_FINGERDOWN, 11, 0.3f, 0.3f), map, out);
    t = touches_only();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].finger, 0);
    EXPECT_EQ(t[0].fingers_down, 0b01u);
}

TEST(Input, MousePositionsInCanvasUnits) {
    Input in;
    ViewMapping map{{640, 360}, {1280, 720}};
    std::vector<InputEvent> out;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100;
    e.button.y = 50;
    in.feed(e, map, out);
    ASSERT_EQ(out.size(), 1u);
    // Mouse events arrive in window units, so this mapping doubles them: (100, 50) becomes (200,
    // 100).
    EXPECT_EQ(out[0].pos, Vec2(200, 100));
    EXPECT_TRUE(in.is_mouse_pressed(MouseButton::RIGHT));
    EXPECT_FALSE(out[0].emulated);
}

TEST(Input, LosingTheFocusReleasesKeysAndIsReported) {
    Input in;
    ViewMapping map;
    std::vector<InputEvent> out;
    in.feed(key(SDL_SCANCODE_RIGHT, true), map, out);
    // The key is pressed once, before the loop. The first pass releases it, so the second also
    // shows that the loss is reported when no key is held.
    for (Uint32 type :
         {static_cast<Uint32>(SDL_WINDOWEVENT), static_cast<Uint32>(SDL_APP_WILLENTERBACKGROUND)}) {
        SDL_Event e{};
        e.type = type;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        out.clear();
        in.feed(e, map, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, InputEvent::Type::FOCUS_LOST);
        EXPECT_FALSE(in.is_key_pressed(Key::RIGHT));
    }
}

TEST(Window, DesignCanvasKeepsHeightOnWideWindows) {
    struct Case {
        glm::ivec2 px;
        Vec2 want;
    };
    // The canvas never gets smaller than the design size; the spare axis grows. 1920x800 is wider
    // than 16:9, so the height stays 720 and the width is 720 * 1920 / 800 = 1728. 1024x768 is
    // narrower, so the width stays 1280 and the height is 1280 * 768 / 1024 = 960. A 0x0 window
    // gives the design size instead of dividing by zero.
    const Case cases[] = {
        {{1280, 720}, {1280, 720}}, {{2560, 1440}, {1280, 720}}, {{1920, 800}, {1728, 720}},
        {{1024, 768}, {1280, 960}}, {{0, 0}, {1280, 720}},
    };
    for (const Case& k : cases) {
        Vec2 v = Window::fit_viewport({1280, 720}, k.px);
        EXPECT_NEAR(v.x, k.want.x, 1e-3) << k.px.x << "x" << k.px.y;
        EXPECT_NEAR(v.y, k.want.y, 1e-3) << k.px.x << "x" << k.px.y;
    }
    EXPECT_FALSE(Window::is_mobile_build());
}

TEST(Files, DataFolderListingAndPictures) {
    std::string data = Files::data_dir("zumro-test", "engine");
    ASSERT_FALSE(data.empty());
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        // rfind() with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(data.rfind(x, 0), 0u) << data;  // never the player's own folder in tests
    }
    // Paths are joined with no separator, which relies on data_dir() ending in one.
    std::filesystem::create_directories(data + "list/b");
    // Each temporary stream closes at the end of its statement, so the text is on disk before it
    // is read back.
    std::ofstream(data + "list/c.txt") << "x";
    std::ofstream(data + "list/a.txt") << "hello";
    auto entries = Files::list(data + "list");
    ASSERT_EQ(entries.size(), 3u);
    // Entries are sorted by name with folders mixed in: a.txt, b, c.txt, although c.txt was made
    // before a.txt.
    EXPECT_EQ(entries[0].name, "a.txt");
    EXPECT_TRUE(entries[1].is_dir);
    EXPECT_TRUE(Files::list(data + "nothing-here").empty());
    std::string text;
    EXPECT_TRUE(Files::read_text(data + "list/a.txt", text));
    EXPECT_EQ(text, "hello");
    EXPECT_FALSE(Files::read_text(data + "missing", text));

    Image img(3, 2, 4);
    // The last pixel of a non-square image, so swapped axes or a wrong row length would show. PNG
    // is lossless, so the value must come back exactly.
    img.pixel(2, 1)[0] = 200;
    img.pixel(2, 1)[3] = 255;
    ImageResult r = Files::save_png(img, data + "shot.png");
    ASSERT_TRUE(r.ok) << r.reason;
    // The temporary name must be gone once the save has succeeded.
    EXPECT_FALSE(Files::exists(data + "shot.png.part"));
    Image back = Image::load(data + "shot.png");
    ASSERT_EQ(back.width(), 3);
    EXPECT_EQ(back.pixel(2, 1)[0], 200);
    std::string why;
    EXPECT_TRUE(Image::load(data + "list/a.txt", &why).empty());  // not a picture
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(Image().save_png(data + "x.png").ok);
    std::filesystem::remove_all(data);
}

// JPEG: written whole (nothing half-written at the path), the same bytes
// for the same pixels, and close to them when read back.
TEST(Image, JpegWrittenWholeAndRepeatable) {
    // The process id keeps test runs at the same time out of each other's folder.
    std::string dir = std::filesystem::temp_directory_path() / ("zumro_jpg_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Image img(64, 48, 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = img.pixel(x, y);
            // The largest values are 63 * 4 = 252 and 47 * 5 = 235, so neither ramp wraps round in
            // a byte. A wrap would make a hard edge, which JPEG blurs, and push the error up.
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = 90;
            p[3] = 255;
        }
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(img.save_jpg(dir + "/a.jpg", 92).ok);
    ASSERT_TRUE(img.save_jpg(dir + "/b.jpg", 92).ok);
    EXPECT_FALSE(std::filesystem::exists(dir + "/a.jpg.part"));
    EXPECT_EQ(bytes(dir + "/a.jpg"), bytes(dir + "/b.jpg"));
    Image back = Image::load(dir + "/a.jpg");
    ASSERT_EQ(back.width(), 64);
    ASSERT_EQ(back.height(), 48);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(back.pixel(x, y)[c] - img.pixel(x, y)[c]));
    EXPECT_LE(worst, 12);
    EXPECT_TRUE(img.save_jpg(dir + "/q.jpg", 0).ok);  // quality held to 1..100
    EXPECT_FALSE(Image().save_jpg(dir + "/empty.jpg").ok);
    EXPECT_FALSE(img.save_jpg(dir + "/no/such/dir/x.jpg").ok);
    // A failed save must not leave its temporary file behind either.
    EXPECT_FALSE(std::filesystem::exists(dir + "/no/such/dir/x.jpg.part"));
    std::filesystem::remove_all(dir);
}

TEST(Files, ResourcePaths) {
    EXPECT_EQ(Files::resource_path("/abs/file.png"), "/abs/file.png");
    // In a development build the source tree is the resource folder.
    EXPECT_TRUE(Files::exists(Files::resource_path("engine/canvas.h")));
    // A file that is not found still gets a path, the one beside the executable, and not an empty
    // string.
    std::string missing = Files::resource_path("no/such/file.png");
    EXPECT_EQ(missing, Files::executable_dir() + "no/such/file.png");
}

TEST(Clock, ManualClockReplacesTheSystemOne) {
    SystemClock sys;
    uint64_t a = sys.ticks_usec(), b = sys.ticks_usec();
    // Equal is allowed: both reads can fall in the same microsecond.
    EXPECT_LE(a, b);
    LocalDate d = sys.local_date();
    EXPECT_GE(d.year, 2024);
    EXPECT_GE(d.month, 1);
    EXPECT_LE(d.month, 12);
    ManualClock fake;
    fake.date = {2027, 2, 28};
    fake.advance_usec(2500);
    // Read through the base class, as code that takes a Clock would. 2500 microseconds is 2 whole
    // milliseconds; the rest is cut off, not rounded.
    const Clock& c = fake;
    EXPECT_EQ(c.ticks_msec(), 2u);
    EXPECT_EQ(c.local_date().day, 28);
}
