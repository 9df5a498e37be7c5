// The cutscene player headless: its rules (CutsceneFlow) as tables, and the
// node over a real sound manager on a recording backend, with a fake
// picture loader, checked through its widgets and its recorded drawing.
#include "scripts/cutscene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "classic/scripts/story.h"
#include "engine/canvas.h"
#include "engine/scene_tree.h"
#include "engine/ui_color_rect.h"
#include "engine/ui_label.h"
#include "engine/ui_picture.h"
#include "scripts/assets.h"
#include "scripts/audio.h"
#include "scripts/story_mode.h"
#include "tests/scripts/fake_sound_backend.h"
#include "tests/scripts/input_events.h"

namespace fs = std::filesystem;
using namespace zumro;
using zumro::test::FakeSoundBackend;

namespace {

// The defaults describe a fresh key press, so a test names the other arguments just when it wants
// a release or a repeat.
InputEvent key(Key k, bool pressed = true, bool repeat = false) {
    return test::key_event(k, pressed, repeat);
}

// The point is fixed, as these tests do not depend on where the click lands. The helper takes no
// button, so it is set on the event afterwards. The emulated flag marks the mouse copy of a tap.
InputEvent mouse(MouseButton b, bool pressed = true, bool emulated = false) {
    InputEvent e = test::mouse_button_event(pressed, {640, 300}, emulated);
    e.button = b;
    return e;
}

// For events where the type alone should decide. Everything but the type and the pressed flag
// keeps its default.
InputEvent of_type(InputEvent::Type t, bool pressed = true) {
    InputEvent e;
    e.type = t;
    e.pressed = pressed;
    return e;
}

// Builds pages whose picture and voice line share one id. The card stays empty, so the only
// fallback for the picture is the title background.
std::vector<CutscenePage> pages(std::initializer_list<const char*> ids) {
    std::vector<CutscenePage> out;
    for (const char* id : ids)
        out.push_back({.img = id, .who = "زمرو", .text = std::string("صفحة ") + id, .voice = id});
    return out;
}

}  // namespace

// ---- the rules ----

TEST(CutsceneFlow, OnlyPressesTurnOrLeave) {
    using A = CutsceneFlow::Action;
    // Each row is one event and the action it must map to. action_for() needs no scene or pages,
    // so the whole mapping can be checked as a table.
    struct Case {
        const char* what;
        InputEvent e;
        A action;
    };
    const std::vector<Case> cases = {
        {"Enter", key(Key::ENTER), A::TURN},
        {"keypad Enter", key(Key::KP_ENTER), A::TURN},
        {"Space", key(Key::SPACE), A::TURN},
        {"Escape", key(Key::ESCAPE), A::LEAVE},
        {"Enter repeat", key(Key::ENTER, true, true), A::IGNORE},
        {"Escape repeat", key(Key::ESCAPE, true, true), A::IGNORE},
        {"Enter release", key(Key::ENTER, false), A::IGNORE},
        {"Escape release", key(Key::ESCAPE, false), A::IGNORE},
        {"another key", key(Key::DOWN), A::IGNORE},
        {"left press", mouse(MouseButton::LEFT), A::TURN},
        {"tap (its mouse copy)", mouse(MouseButton::LEFT, true, true), A::TURN},
        {"left release", mouse(MouseButton::LEFT, false), A::IGNORE},
        {"right press", mouse(MouseButton::RIGHT), A::IGNORE},
        {"middle press", mouse(MouseButton::MIDDLE), A::IGNORE},
        {"the touch itself", of_type(InputEvent::Type::TOUCH), A::IGNORE},
        {"phone back", of_type(InputEvent::Type::BACK), A::IGNORE},
        {"wheel", of_type(InputEvent::Type::MOUSE_WHEEL), A::IGNORE},
    };
    for (const Case& c : cases) EXPECT_EQ(CutsceneFlow::action_for(c.e), c.action) << c.what;
}

TEST(CutsceneFlow, PagesThenOneEnding) {
    using O = CutsceneFlow::Outcome;
    // With a single page the first turn already ends the scene. The calls after it must return
    // NONE, so whoever reacts to the outcome sees one ending, even if a late key arrives.
    CutsceneFlow one;
    one.setup(pages({"st_t1"}));
    EXPECT_EQ(one.start(), O::SHOW);
    EXPECT_TRUE(one.active());
    EXPECT_EQ(one.next(), O::FINISHED);
    EXPECT_FALSE(one.active());
    EXPECT_EQ(one.next(), O::NONE);  // a late turn after the end
    EXPECT_EQ(one.cancel(), O::NONE);

    CutsceneFlow three;
    three.setup(pages({"st_p1", "st_p2", "st_p3"}));
    EXPECT_EQ(three.start(), O::SHOW);
    EXPECT_EQ(three.next(), O::SHOW);
    EXPECT_EQ(three.idx(), 1);
    EXPECT_EQ(three.page().img, "st_p2");
    // Leaving half way gives CANCELLED once and then NONE, the same rule as for finishing. A
    // cancelled scene never reports that it finished.
    EXPECT_EQ(three.cancel(), O::CANCELLED);
    EXPECT_EQ(three.next(), O::NONE);
    EXPECT_EQ(three.cancel(), O::NONE);
    // Started again, it shows the first page.
    EXPECT_EQ(three.start(), O::SHOW);
    // start() has to reset the page index. Without that, the scene would open on page 2, where it
    // was cancelled.
    EXPECT_EQ(three.idx(), 0);
}

// A scene with no pages finishes as it starts, without reading a page.
TEST(CutsceneFlow, NoPagesFinishesAtOnce) {
    CutsceneFlow f;
    f.setup({});
    EXPECT_EQ(f.start(), CutsceneFlow::FINISHED);
    EXPECT_FALSE(f.active());
    EXPECT_EQ(f.next(), CutsceneFlow::NONE);
}

TEST(CutsceneFlow, PictureChoices) {
    const std::string title = "res://classic/art/ui/ui_title_bg.jpg";
    struct Case {
        CutscenePage page;
        std::vector<std::string> choices;
    };
    // The order is the story picture, then the card, then the title. A card's folder is the part
    // of its name before the underscore, so petra_card.jpg is looked up in petra/. When the card
    // is the title picture itself, it appears once and not twice.
    const std::vector<Case> cases = {
        {{.img = "st_p1"}, {"res://art/story/st_p1.jpg", title}},
        {{.img = "", .card = "petra_card.jpg"}, {"res://classic/art/petra/petra_card.jpg", title}},
        {{.card = "volcano_card.jpg"}, {"res://classic/art/volcano/volcano_card.jpg", title}},
        {{.img = "st_f2", .card = "ice_card.jpg"},
         {"res://art/story/st_f2.jpg", "res://classic/art/ice/ice_card.jpg", title}},
        {{.card = "ui_title_bg.jpg"}, {title}},
        {{}, {title}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutsceneFlow::picture_choices(c.page), c.choices) << c.page.img << "|" << c.page.card;
}

// Every picture the journey names is in the resource folder: the story
// pictures of its scenes, the cards of every chapter (row 5 too), and the
// title background they all fall back to.
TEST(CutsceneFlow, EveryPictureTheStoryNamesIsThere) {
    std::vector<CutscenePage> all;
    for (const auto& [key, p] : StoryMode::scenes()) all.insert(all.end(), p.begin(), p.end());
    for (const cave::ChapterRow& row : cave::Story::CHAPTERS) all.push_back({.card = std::string(row.card)});
    // A page with neither picture nor card has the title background as its first choice, which
    // brings that file into the check as well.
    all.push_back({});
    for (const CutscenePage& page : all) {
        // Only the first choice is tested. At run time a missing picture would be covered by its
        // fallback, so looking at the whole list would hide the gap.
        std::string first = CutsceneFlow::picture_choices(page).front();
        EXPECT_TRUE(fs::is_regular_file(Assets::fs_path(first))) << first;
    }
}

TEST(CutsceneFlow, Hint) {
    CutsceneFlow f;
    f.setup(pages({"a", "b", "c"}));
    f.start();
    // The index is now 1, and the hint counts from one, so it reads 2 of 3. The flag picks the
    // wording for keyboard or touch.
    f.next();
    EXPECT_EQ(f.hint(false), "Enter ◂ 2 / 3");
    EXPECT_EQ(f.hint(true), "المس الشاشة ◂ 2 / 3");
}

// ---- the node ----

namespace {

// Gives each test a temporary resource folder, a real Audio over the fake backend and a scene
// tree. The usual order is voice() for the lines that should exist, then make_audio(), then
// make(), which also starts the scene.
class CutsceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random part of the name keeps test programs running at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("zumro_cutscene_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "res" / "audio" / "vo");
        fs::create_directories(dir / "exe");
    }
    void TearDown() override {
        // The tree goes first, because its cutscene was handed a plain pointer to the Audio. The
        // folder goes last, when nothing uses its files any more.
        tree.reset();
        audio.reset();
        fs::remove_all(dir);
    }

    // A voice line that exists (the fake backend reads its length from the text).
    void voice(const std::string& id) {
        // The stream is a temporary, so it is closed and its text written out by the end of this
        // statement, before any sound code looks for the file.
        std::ofstream(dir / "res" / "audio" / "vo" / ("vo_" + id + ".ogg")) << "9.0";
    }

    // Uses a clock that stands still at 0 and resolves resource paths inside the temporary folder,
    // so the game's real voice files play no part. Calling it again replaces the previous Audio,
    // so no cutscene may still be using that one.
    Audio& make_audio() {
        ResourceRoots roots{(dir / "res").string(), (dir / "exe").string()};
        audio = std::make_unique<Audio>(
            fake, [] { return int64_t{0}; }, 7,
            [roots](const std::string& p) { return Assets::fs_path(p, roots); });
        audio->start();
        return *audio;
    }

    // A cutscene in a tree, its pictures looked up among `existing`.
    Cutscene& make(std::vector<CutscenePage> p, Audio* a, std::set<std::string> existing = {}) {
        auto c = std::make_unique<Cutscene>();
        // Records every path tried, found or not, so tests can count the lookups. The set is
        // copied into the lambda, since later pages call it long after make() has returned.
        c->load_picture = [this, existing](const std::string& path) -> std::shared_ptr<Texture> {
            looked_up.push_back(path);
            return existing.count(path) ? std::make_shared<Texture>() : nullptr;
        };
        c->setup(std::move(p), a, nullptr);
        // The callbacks must be in place before start(), because a scene without pages finishes
        // inside that call.
        c->on_finished = [this] { ++finished; };
        c->on_cancelled = [this] { ++cancelled; };
        // The tree takes ownership, and cut is a plain pointer into it. It is replaced by the next
        // make() and must not be used once the node has been freed.
        cut = tree->root()->add_child(std::move(c));
        cut->layout({1280, 720});
        cut->start();
        return *cut;
    }

    // Works on its own copy of the event and returns whether something in the tree took it. False
    // means the event would pass on to whatever lies behind the cutscene.
    bool feed(InputEvent e) {
        tree->feed_input(e);
        return e.handled;
    }
    bool voice_playing() { return audio && fake.is_playing(audio->voice_player()); }

    fs::path dir;
    FakeSoundBackend fake;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<SceneTree> tree = std::make_unique<SceneTree>();
    Cutscene* cut = nullptr;
    int finished = 0, cancelled = 0;
    std::vector<std::string> looked_up;
};

}  // namespace

TEST_F(CutsceneTest, OnePageSceneFinishesOnFirstEnterAndStopsTheVoice) {
    voice("st_t1");
    Audio& a = make_audio();
    Cutscene& c = make(pages({"st_t1"}), &a);
    EXPECT_TRUE(c.active());
    EXPECT_EQ(a.voice_current, "st_t1");
    EXPECT_TRUE(voice_playing());
    // The turn that ends the scene is still taken by the cutscene, so the same Enter cannot also
    // act on what is behind it.
    EXPECT_TRUE(feed(key(Key::ENTER)));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(c.active());
    EXPECT_FALSE(voice_playing());
    // Inactive: the player stays until released and takes nothing more.
    EXPECT_FALSE(feed(key(Key::ENTER)));
    EXPECT_FALSE(feed(key(Key::ESCAPE)));
    // A direct call is tried as well as the keys: after the end it must not run the finished
    // callback a second time.
    c.next();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(CutsceneTest, EscapeOnAnyPageCancelsAndStopsTheVoice) {
    for (int on_page = 0; on_page < 3; ++on_page) {
        SCOPED_TRACE(on_page);
        // All three passes share one fixture, so the counters are cleared by hand.
        finished = cancelled = 0;
        for (const char* id : {"st_p1", "st_p2", "st_p3"}) voice(id);
        Audio& a = make_audio();
        Cutscene& c = make(pages({"st_p1", "st_p2", "st_p3"}), &a);
        for (int i = 0; i < on_page; ++i) feed(key(Key::SPACE));
        EXPECT_EQ(c.idx(), on_page);
        EXPECT_TRUE(voice_playing());
        EXPECT_TRUE(feed(key(Key::ESCAPE)));
        EXPECT_EQ(cancelled, 1);
        EXPECT_FALSE(voice_playing());
        EXPECT_FALSE(feed(key(Key::ENTER)));
        EXPECT_EQ(finished, 0);
        // Removes this cutscene before the next pass, where make_audio() destroys the Audio it was
        // given.
        cut->queue_free();
        tree->end_frame();
    }
}

// Repeats, releases and other buttons pass on untouched; a left press and
// a tap's mouse copy turn the page, the touch itself does not.
TEST_F(CutsceneTest, WhatTurnsThePage) {
    // Five pages leave room for the three events that turn one: the index ends at 3, short of the
    // last page at 4, so finished must stay 0.
    Cutscene& c = make(pages({"a", "b", "c", "d", "e"}), nullptr);
    EXPECT_FALSE(feed(key(Key::ENTER, true, true)));
    EXPECT_FALSE(feed(key(Key::ENTER, false)));
    EXPECT_FALSE(feed(mouse(MouseButton::RIGHT)));
    EXPECT_FALSE(feed(mouse(MouseButton::LEFT, false)));
    EXPECT_FALSE(feed(of_type(InputEvent::Type::TOUCH)));
    EXPECT_FALSE(feed(of_type(InputEvent::Type::BACK)));
    EXPECT_EQ(c.idx(), 0);
    EXPECT_TRUE(feed(mouse(MouseButton::LEFT)));
    EXPECT_TRUE(feed(mouse(MouseButton::LEFT, true, true)));
    EXPECT_TRUE(feed(key(Key::KP_ENTER)));
    EXPECT_EQ(c.idx(), 3);
    EXPECT_EQ(finished, 0);
}

// A page's line cuts the one playing when it exists; a page without one
// is shown silent and lets the last line play on.
TEST_F(CutsceneTest, VoiceLinesPageByPage) {
    voice("st_p1");
    voice("st_p3");
    Audio& a = make_audio();
    Cutscene& c = make(pages({"st_p1", "st_p2", "st_p3"}), &a);
    EXPECT_EQ(fake.file_of(a.voice_player()), "vo_st_p1.ogg");
    c.next();
    EXPECT_TRUE(voice_playing());
    // The second page has no voice file. The current line must stay the first page's, and not
    // become an id that never played.
    EXPECT_EQ(a.voice_current, "st_p1");
    c.next();
    EXPECT_TRUE(voice_playing());
    EXPECT_EQ(fake.file_of(a.voice_player()), "vo_st_p3.ogg");
    // Turning past the last page ends the scene, and that stops the voice, although a page without
    // a line does not.
    c.next();
    EXPECT_FALSE(voice_playing());
    EXPECT_EQ(finished, 1);
}

TEST_F(CutsceneTest, NoSoundManagerAndNoPagesAreFine) {
    Cutscene& silent = make(pages({"st_p1"}), nullptr);
    EXPECT_EQ(silent.who_label->text, "زمرو");
    ASSERT_TRUE(silent.who_label->font);  // no font given: the default one
    silent.next();
    EXPECT_EQ(finished, 1);

    finished = 0;
    Cutscene& empty = make({}, nullptr);
    // The empty scene finishes inside make(), while it is being started, so the counter is already
    // 1 with no turn made.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(empty.active());
    // The first scene's page tried its story picture and then the title, found neither, and so
    // made two lookups. The empty scene must add none.
    EXPECT_EQ(looked_up.size(), 2u);  // only the first scene's page looked for pictures
}

TEST_F(CutsceneTest, PictureFallsBackToCardThenTitle) {
    const std::string title = "res://classic/art/ui/ui_title_bg.jpg";
    const std::string petra = "res://classic/art/petra/petra_card.jpg";
    struct Case {
        CutscenePage page;
        std::set<std::string> existing;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {{.img = "", .card = "petra_card.jpg"}, {petra, title}, petra},
        {{.img = "st_p2"}, {"res://art/story/st_p2.jpg", title}, "res://art/story/st_p2.jpg"},
        {{.img = "st_p2"}, {title}, title},  // its file is missing, no card
        {{.img = "st_p2", .card = "petra_card.jpg"}, {title}, title},
        {{.img = "st_p2"}, {}, ""},  // nothing at all: the dark backdrop
    };
    // Each case gives the files that exist and the path that must be shown. With nothing found,
    // the path is empty and the texture null, and the cutscene must still start.
    for (const Case& c : cases) {
        Cutscene& s = make({c.page}, nullptr, c.existing);
        EXPECT_EQ(s.picture_path(), c.shown) << c.page.img << "|" << c.page.card;
        EXPECT_EQ(s.pic->texture != nullptr, !c.shown.empty());
        cut->queue_free();
        tree->end_frame();
    }
}

// Ending pages share their card: it is loaded once for the scene.
TEST_F(CutsceneTest, SamePictureIsNotLoadedAgain) {
    const std::string petra = "res://classic/art/petra/petra_card.jpg";
    Cutscene& c = make(StoryMode::ending_pages(4), nullptr, {petra});
    auto first = c.pic->texture;
    c.next();
    EXPECT_EQ(c.pic->texture, first);
    // The loader notes each path it is asked for, so a count of 1 after two pages shows that the
    // second page did not ask again. Comparing textures alone would not prove that, since a loader
    // could hand out a cached one.
    EXPECT_EQ(std::count(looked_up.begin(), looked_up.end(), petra), 1);
}

TEST_F(CutsceneTest, CaptionsAndTheirLayout) {
    Cutscene& c = make(pages({"st_p1", "st_p2"}), nullptr);
    // Set after make() has already started the scene, so the test turns a page before reading the
    // hint.
    c.touch_ui = true;
    c.next();
    EXPECT_EQ(c.text_label->text, "صفحة st_p2");
    EXPECT_EQ(c.hint_label->text, "المس الشاشة ◂ 2 / 2");
    EXPECT_EQ(c.layer, Cutscene::LAYER);

    struct Case {
        Vec2 vp;
        Rect2 panel;
    };
    // The panel keeps 90 px free on both sides and starts 190 px above the bottom. A canvas 1560
    // wide gives 1560 - 180 = 1380, and one 960 high gives y = 960 - 190 = 770. Its height stays
    // 164.
    for (Case k : {Case{{1280, 720}, {{90, 530}, {1100, 164}}}, Case{{1560, 720}, {{90, 530}, {1380, 164}}},
                   Case{{1280, 960}, {{90, 770}, {1100, 164}}}}) {
        c.layout(k.vp);
        EXPECT_EQ(c.backdrop->get_rect().size, k.vp);
        EXPECT_EQ(c.pic->get_rect().size, k.vp);
        EXPECT_EQ(c.panel->get_global_rect().pos, k.panel.pos);
        EXPECT_EQ(c.panel->get_rect().size, k.panel.size);
        // Label positions are relative to the panel, so they are the same for all canvases. Two
        // labels follow the panel's width less 20 px on each side, 1060 for the narrow one, while
        // the hint stays 400 wide.
        for (auto [label, rect] : {std::pair{c.who_label, Rect2{{20, 8}, {k.panel.size.x - 40, 36}}},
                                   std::pair{c.text_label, Rect2{{20, 46}, {k.panel.size.x - 40, 90}}},
                                   std::pair{c.hint_label, Rect2{{20, 134}, {400, 26}}}}) {
            EXPECT_EQ(label->get_rect().pos, rect.pos);
            EXPECT_EQ(label->get_rect().size, rect.size);
        }
    }
}

// Every page of the journey fits its caption box in the game's font on the
// narrowest canvas (1280 wide): two lines of words at most.
TEST_F(CutsceneTest, EveryStoryPageFitsItsCaption) {
    std::vector<CutscenePage> all;
    for (const auto& [key, p] : StoryMode::scenes()) all.insert(all.end(), p.begin(), p.end());
    for (int w = 0; w < StoryMode::STORY_WORLDS; ++w) {
        auto e = StoryMode::ending_pages(w);
        all.insert(all.end(), e.begin(), e.end());
    }
    // The game's own font: the stand-ins are copied beside the game's executable.
    auto font = Assets::arabic_font(700, {ResourceRoots::detect().resource_dir, ZUMRO_TEST_BUILD_DIR "/"});
    ASSERT_TRUE(font);
    // Checks that the named font was really loaded. Measured in a fallback font, the widths below
    // would say nothing about the game.
    ASSERT_EQ(std::filesystem::path(font->face_path(0)).filename(), "NotoKufiArabic-Bold.ttf");
    auto c = std::make_unique<Cutscene>();
    c->load_picture = [](const std::string&) { return nullptr; };
    // All pages are joined into one long scene, so the real labels measure each text in turn.
    // Sound and pictures are left out, as neither affects the caption's size.
    c->setup(all, nullptr, font);
    Cutscene* s = tree->root()->add_child(std::move(c));
    s->layout({1280, 720});
    s->start();
    // The index and the scene advance together, so all[i] is the page on show. The last next()
    // ends the scene just as the loop stops.
    for (size_t i = 0; i < all.size(); ++i, s->next()) {
        SCOPED_TRACE(all[i].text);
        EXPECT_LE(s->text_label->text_size().y, s->text_label->size.y);
        EXPECT_LE(s->who_label->text_size().x, s->who_label->size.x);
        // A text cut short to fit its box would pass the height check above, so being cut is
        // tested separately.
        EXPECT_FALSE(font->layout(all[i].text, s->text_label->text_style()).truncated);
    }
}

// Drawn on its own layer over the menu: the backdrop first, in the
// shell's clear colour, over the whole canvas; then the caption panel.
TEST_F(CutsceneTest, DrawsOnItsLayerOverTheMenu) {
    make(pages({"st_p1"}), nullptr);
    Canvas canvas;
    canvas.begin_frame({1280, 720});
    tree->draw(canvas);
    for (const auto& [id, layer] : canvas.layers())
        if (id != Cutscene::LAYER) {
            EXPECT_TRUE(layer.commands.empty()) << id;
        }
    ASSERT_TRUE(canvas.layers().count(Cutscene::LAYER));
    const CanvasLayer& L = canvas.layers().at(Cutscene::LAYER);
    // Two filled rectangles of four vertices each are the least that backdrop and panel can give.
    // The checks below read the first four without looking at the size again.
    ASSERT_GE(L.vertices.size(), 8u);
    const Vertex& v0 = L.vertices[0];
    EXPECT_FLOAT_EQ(v0.r, Cutscene::BACKDROP.r);
    EXPECT_FLOAT_EQ(v0.b, Cutscene::BACKDROP.b);
    float max_x = 0, max_y = 0;
    // The first four vertices are the backdrop's corners. Their largest x and y must reach the
    // canvas size, or the menu would show along an edge.
    for (int i = 0; i < 4; ++i) {
        max_x = std::max(max_x, L.vertices[i].x);
        max_y = std::max(max_y, L.vertices[i].y);
    }
    EXPECT_EQ(Vec2(max_x, max_y), Vec2(1280, 720));
    // The panel is found by its alpha and blue values anywhere in the layer, so the test does not
    // depend on how many vertices come before it.
    bool panel = false;
    for (const Vertex& v : L.vertices)
        if (std::abs(v.a - Cutscene::PANEL.a) < 1e-6f && std::abs(v.b - Cutscene::PANEL.b) < 1e-6f)
            panel = true;
    EXPECT_TRUE(panel);
}
