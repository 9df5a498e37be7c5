// The widget gallery: a styled scroll list of Arabic rows (outlines,
// ellipses, a header, a slider row, a star grid of five columns), a focused
// and a pressed button, a cover-fit and a kept-aspect picture, gradients and
// a caption panel, rendered headless and compared with the committed golden
// picture (per-channel tolerance 2).
//
// To accept a new picture after looking at it:
//   ZUMRO_UPDATE_GOLDEN=1 ctest --test-dir build -R WidgetGallery
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/app_loop.h"
#include "engine/input_router.h"
#include "engine/ui_button.h"
#include "engine/ui_color_rect.h"
#include "engine/ui_draw_surface.h"
#include "engine/ui_gradient_rect.h"
#include "engine/ui_grid.h"
#include "engine/ui_label.h"
#include "engine/ui_panel.h"
#include "engine/ui_picture.h"
#include "engine/ui_scroll_container.h"
#include "engine/ui_slider.h"
#include "engine/ui_vbox.h"
#include "engine/window.h"
#include "tests/engine/golden.h"
#include "tests/engine/test_fonts.h"

using namespace zumro;

namespace {

// Builds one screen of widgets in code, draws it in a headless window and hands the saved frame to
// a golden-picture check. The two textures are computed pixel by pixel from plain formulas.
// Gallery::build makes the node tree with its label and row helpers and keeps plain pointers to
// the nodes the test acts on later. The test then runs a first frame, scrolls, focuses and
// presses, asserts that state, and captures a frame drawn after it. Sizes, colours and texts here
// are part of the expected picture, so a visible change needs a new golden one.
const Color GOLD(1.0f, 0.82f, 0.38f);
const Color TEXT(0.97f, 0.92f, 0.82f);
const Color DIM(0.78f, 0.72f, 0.62f);
const Color SUB(0.93f, 0.87f, 0.75f);

// Writes four bytes, so the image must have four channels and x, y must lie inside it. Each
// channel is clamped before scaling, which keeps the cast to a byte in range, and lround rounds to
// the nearest step: 0.82 * 255 = 209.1 gives 209.
void put(Image& img, int x, int y, Color c) {
    uint8_t* p = img.pixel(x, y);
    p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
    p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
    p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
    p[3] = static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
}

// A small landscape, wider than tall: sky, sun, hills and a red post at each
// end, so that the crop of a cover fit shows (both posts cut off).
Image landscape() {
    Image img(160, 90, 4);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x) {
            float t = y / 90.0f;
            // t runs from 0 at the top to just under 1 at the bottom, so the sky goes from (0.35,
            // 0.6, 0.95) to nearly (0.75, 0.9, 0.95).
            Color c(0.35f + 0.4f * t, 0.6f + 0.3f * t, 0.95f);
            // The hill line waves between y 54 and y 70. Later tests in this loop overwrite
            // earlier colours, so the order is the stacking order: sky, hill, sun, posts.
            float hill = 62 + 8 * std::sin(x * 0.07f);
            if (y > hill) c = Color(0.3f, 0.62f, 0.22f);
            float dx = x - 110.0f, dy = y - 28.0f;
            // Squared distances save a root. The sun reaches down to y 40 at most, so it never
            // touches the hills.
            if (dx * dx + dy * dy < 12 * 12) c = Color(1, 0.85f, 0.3f);
            // Ten columns at each end, tested last so that the posts run the full height. In the
            // square cover frame 90 of the 160 columns show, x 35 to 125, which leaves both posts
            // out and keeps the sun in.
            if (x < 10 || x >= 150) c = Color(0.85f, 0.1f, 0.1f);
            put(img, x, y, c);
        }
    return img;
}

// A round grabber: dark ring, golden body, a light spot.
Image grabber(int n) {
    Image img(n, n, 4);
    float h = n * 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The 0.5 measures from the pixel's centre, so the disc is symmetric about the middle
            // of the image.
            float d = std::hypot(x + 0.5f - h, y + 0.5f - h);
            // Soft edge one pixel wide. For n = 56, h is 28 and cover is 27.5 - d: full up to d =
            // 26.5, half at 27, nothing from 27.5 on.
            float cover = std::clamp(h - 1 - d + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            Color c(0.36f, 0.22f, 0.07f);
            // What stays dark is the ring, from d = 24 out to the soft edge when n is 56.
            if (d < h - 4) c = Color(0.86f, 0.62f, 0.22f);
            // The spot sits up and to the left of the middle: for n = 56 around (21.3, 19.0) with
            // a radius of about 5.
            if (std::hypot(x - h * 0.76f, y - h * 0.68f) < h * 0.18f) c = Color(1, 0.97f, 0.85f);
            put(img, x, y, c.with_alpha(cover));
        }
    return img;
}

// Selection wins over the enabled state: a selected row gets the full gold border either way,
// while an unselected one only fades its border from 0.35 to 0.15 when disabled.
PanelStyle row_style(bool selected, bool enabled) {
    PanelStyle s;
    s.bg = selected ? Color(0.24f, 0.15f, 0.06f, 0.78f) : Color(0.06f, 0.04f, 0.03f, 0.62f);
    s.border_color = selected ? GOLD : Color(0.72f, 0.52f, 0.22f, enabled ? 0.35f : 0.15f);
    s.border = Sides::all(selected ? 3 : 2);
    s.radius = CornerRadii::all(12);
    return s;
}

// Pressing changes the background alone; border, corners, shadow and margin stay the same, so the
// pressed and the normal button in the picture differ in fill and in text and arrow colour, not in
// shape.
PanelStyle back_style(bool pressed) {
    PanelStyle s;
    s.bg = pressed ? Color(0.95f, 0.68f, 0.25f, 0.95f) : Color(0.15f, 0.09f, 0.055f, 0.92f);
    s.border = Sides::all(4);
    s.border_color = Color(0.86f, 0.62f, 0.22f);
    s.radius = CornerRadii::all(26);
    s.shadow_color = Color(0, 0, 0, 0.4f);
    s.shadow_size = 6;
    s.shadow_offset = {0, 4};
    s.margin = {16, 0, 64, 0};
    return s;
}

// Holds the shared font and plain pointers into the tree. The nodes belong to their parents
// through add_child, so these pointers are good only while the tree keeps the nodes; set font
// before build, since the labels and buttons copy it from here.
struct Gallery {
    std::shared_ptr<Font> font;
    Node* layer = nullptr;
    ScrollContainer* list = nullptr;
    Button* focused = nullptr;
    Button* pressed = nullptr;

    // Makes a right-to-left label with the common outline and returns it without text or rect. The
    // caller must set both, and may override the outline afterwards, as the caption does with 5.
    // The parent owns the label.
    Label* label(Node* parent, float size, Color color, HAlign align) {
        auto* l = parent->add_child(std::make_unique<Label>());
        l->font = font;
        l->font_size = size;
        l->color = color;
        l->align = align;
        l->direction = TextDirection::RTL;
        l->outline_size = 6;
        return l;
    }

    // Adds a list row: a button with a title and, when sub is not empty, a second line. sub is
    // dereferenced, so pass an empty string and never null. The width is left at 0 for the box to
    // decide; the height is the row's minimum.
    Button* row(VBox* box, const char* title, const char* sub, bool enabled, bool selected, float height) {
        auto* b = box->add_child(std::make_unique<Button>());
        // Rows stay out of focus handling, so the focus in the picture belongs to the one button
        // meant to show it.
        b->focusable = false;
        b->min_size = {0, height};
        b->style_normal = b->style_hover = row_style(selected, enabled);
        // Pressed and focused rows borrow the selected look, whatever the row's own selection.
        b->style_pressed = b->style_focus = row_style(true, enabled);
        Label* t = label(b, 33, selected ? GOLD : enabled ? TEXT : DIM, HAlign::RIGHT);
        t->text = title;
        t->ellipsis = true;
        // The first two numbers move the left and top edges in, the negative one moves the right
        // edge in by 20. With a second line the title starts at 3 to leave room for the line at
        // 52; alone it starts at 12.
        t->fill_parent({16, *sub ? 3.0f : 12.0f, -20, 0});
        if (*sub) {
            Label* s = label(b, 23, SUB, HAlign::RIGHT);
            s->text = sub;
            s->ellipsis = true;
            s->fill_parent({16, 52, -20, 0});
        }
        b->set_disabled(!enabled);
        return b;
    }

    // Siblings are added from back to front: background, shade, pictures, buttons, caption,
    // slider, list. Moving a block changes what covers what wherever two of them overlap.
    void build(Node* root, std::shared_ptr<Texture> pic, std::shared_ptr<Texture> grab) {
        layer = root->add_child(std::make_unique<Node>());
        layer->layer = 5;

        auto* bg = layer->add_child(std::make_unique<GradientRect>());
        bg->fill_parent();
        bg->stops = {{0, Color(0.1f, 0.13f, 0.22f)},
                     {0.55f, Color(0.24f, 0.16f, 0.1f)},
                     {1, Color(0.12f, 0.07f, 0.04f)}};
        auto* shade = layer->add_child(std::make_unique<GradientRect>());
        shade->fill_parent();
        // Goes from clear at 0.3 to 82 % black at 1, over the gradient below it.
        shade->stops = {{0.3f, Color(0, 0, 0, 0)}, {1.0f, Color(0, 0, 0, 0.82f)}};
        shade->mouse_filter = MouseFilter::IGNORE;

        // Pictures: cover (cropped) and kept in aspect, centred, half see-through.
        auto* frame = layer->add_child(std::make_unique<Panel>());
        frame->style = {.bg = Color(0, 0, 0, 0.5f),
                        .border = Sides::all(2),
                        .border_color = GOLD,
                        .radius = CornerRadii::all(4)};
        frame->set_rect({{28, 130}, {244, 244}});
        auto* cover = frame->add_child(std::make_unique<Picture>());
        cover->texture = pic;
        cover->fit = PictureFit::COVER;
        // Two units in on each side, so the picture fills 240 x 240 and the frame's border stays
        // visible around it.
        cover->fill_parent({2, 2, -2, -2});
        auto* keep = layer->add_child(std::make_unique<Picture>());
        keep->texture = pic;
        // The 160 x 90 picture fits a box of 200 x 244 at scale 1.25, so it is 200 x 112.5 with
        // 65.75 units free above and below.
        keep->fit = PictureFit::KEEP_CENTERED;
        keep->opacity = 0.6f;
        keep->set_rect({{290, 130}, {200, 244}});
        // Same rect as the picture and added after it: the outline marks the whole box, so the
        // free bands above and below can be seen.
        auto* keep_box = layer->add_child(std::make_unique<Panel>());
        keep_box->style = {.border = Sides::all(1), .border_color = Color(1, 1, 1, 0.5f)};
        keep_box->set_rect({{290, 130}, {200, 244}});

        // Back-style buttons: one pressed (held by the pointer), one with the focus.
        pressed = layer->add_child(std::make_unique<Button>());
        focused = layer->add_child(std::make_unique<Button>());
        int i = 0;
        // Both buttons get the same setup, and i gives the text and the place: x 28 to 258 for the
        // pressed one, 278 to 508 for the focused one. The test's pointer position (100, 60)
        // relies on the first of these.
        for (Button* b : {pressed, focused}) {
            b->text = i == 0 ? "رجوع" : "التالي";
            b->font = font;
            b->font_size = 34;
            b->font_color = b->font_hover_color = b->font_focus_color = Color(1, 0.92f, 0.7f);
            b->font_pressed_color = Color(0.16f, 0.09f, 0.03f);
            b->outline_size = 6;
            b->style_normal = b->style_hover = back_style(false);
            b->style_pressed = back_style(true);
            b->style_focus = {.border = Sides::all(3),
                              .border_color = Color(1, 0.95f, 0.75f),
                              .radius = CornerRadii::all(26)};
            b->direction = TextDirection::RTL;
            b->focusable = false;
            b->set_rect({{28.0f + 250 * i, 26}, {230, 76}});
            auto* arrow = b->add_child(std::make_unique<DrawSurface>());
            arrow->fill_parent();
            // The surface covers the whole button, so it has to let the pointer through or the
            // press would not reach the button.
            arrow->mouse_filter = MouseFilter::IGNORE;
            // The painter runs in later frames, after this loop has ended, so it captures a copy
            // of the pointer and not the loop variable by reference.
            Button* owner = b;
            arrow->painter = [owner](Canvas& c, Vec2 size, float o) {
                // The painter asks the button at draw time, so the arrow follows the press without
                // being told. The opacity passed in goes into the alpha.
                Color col = owner->is_pressing() ? Color(0.16f, 0.09f, 0.03f, o) : Color(1, 0.92f, 0.7f, o);
                // The arrow hangs from the right edge: its point lies 25 units in, its two tails
                // 43 units in, whatever the button's width.
                Vec2 at{size.x - 34, size.y * 0.5f};
                c.draw_line(at + Vec2(-9, -14), at + Vec2(9, 0), col, 6, true);
                c.draw_line(at + Vec2(9, 0), at + Vec2(-9, 14), col, 6, true);
            };
            ++i;
        }
        // The loop turned focus off for both buttons; this one gets it back because the test gives
        // it the focus.
        focused->focusable = true;

        // A wrapped caption with a line break, centred both ways, on a plain panel.
        auto* caption = layer->add_child(std::make_unique<ColorRect>());
        caption->color = Color(0.04f, 0.08f, 0.2f, 0.82f);
        caption->set_rect({{28, 400}, {462, 164}});
        Label* who = label(caption, 26, Color(0.6f, 0.92f, 1), HAlign::RIGHT);
        who->outline_size = 5;
        who->text = "زمرو";
        who->set_rect({{20, 8}, {422, 36}});
        Label* words = label(caption, 30, Color(0.98f, 0.98f, 0.95f), HAlign::CENTER);
        words->outline_size = 5;
        words->wrap = true;
        words->valign = VAlign::CENTER;
        words->text = "الذهب تحت الصخور الكبيرة\nاحفر بهدوء وانتبه من الحجارة";
        words->set_rect({{20, 46}, {422, 110}});

        // Slider on its own, value 30 of 0..100.
        auto* vol = layer->add_child(std::make_unique<Slider>());
        vol->set_rect({{28, 600}, {462, 56}});
        vol->grabber = grab;
        vol->track = {.bg = Color(0.05f, 0.03f, 0.02f, 0.9f),
                      .border = Sides::all(2),
                      .border_color = Color(0.6f, 0.44f, 0.18f),
                      .radius = CornerRadii::all(10),
                      .margin = {0, 10, 0, 10}};
        vol->fill = {
            .bg = Color(0.9f, 0.66f, 0.24f), .radius = CornerRadii::all(10), .margin = {0, 10, 0, 10}};
        vol->set_value_no_signal(30);

        // The list: rows of every kind, scrolled a little so the top row is cut.
        Label* title = label(layer, 40, GOLD, HAlign::RIGHT);
        title->text = "القائمة الرئيسية";
        title->set_rect({{564, 40}, {660, 56}});
        list = layer->add_child(std::make_unique<ScrollContainer>());
        list->set_rect({{564, 110}, {660, 600}});
        list->bar_style = {.bg = Color(0, 0, 0, 0.25f), .radius = CornerRadii::all(4)};
        list->grabber_style = {.bg = Color(0.72f, 0.52f, 0.22f, 0.75f), .radius = CornerRadii::all(4)};
        auto* box = list->add_child(std::make_unique<VBox>());
        box->separation = 8;
        row(box, "كنوز المغارات", "اجمع الألماس واهرب قبل ما يخلص الوقت", true, false, 92);
        row(box, "حفّار المنجم", "انزل لتحت وابحث عن الذهب والجواهر المخبية", true, true, 92);
        // Each line of cells takes 84 plus a gap of 8, so two lines are 92 * 2, and 16 more pads
        // the row. Eight cells in five columns make exactly two lines, five and three.
        Button* grid_row = row(box, "", "", true, false, 16 + 92 * 2);
        auto* grid = grid_row->add_child(std::make_unique<Grid>());
        grid->columns = 5;
        grid->h_gap = grid->v_gap = 8;
        // Grid and cells ignore the mouse, which leaves the row's button as the target beneath
        // them.
        grid->mouse_filter = MouseFilter::IGNORE;
        grid->fill_parent({8, 8, -8, 0});
        for (int n = 1; n <= 8; ++n) {
            // Gives 3, 2, 1, 0 and then the same again for n = 1 to 8, so each star count shows
            // twice, and cells 4 and 8 show the dim style.
            int stars = (n * 7) % 4;
            auto* cell = grid->add_child(std::make_unique<Panel>());
            cell->min_size = {0, 84};
            cell->mouse_filter = MouseFilter::IGNORE;
            cell->style = {
                .bg = stars > 0 ? Color(0.32f, 0.2f, 0.07f, 0.95f) : Color(0.1f, 0.07f, 0.05f, 0.9f),
                .border = Sides::all(2),
                .border_color = stars > 0 ? Color(1, 0.82f, 0.38f, 0.95f) : Color(0.72f, 0.52f, 0.22f, 0.4f),
                .radius = CornerRadii::all(12)};
            Label* l = label(cell, 30, TEXT, HAlign::CENTER);
            l->valign = VAlign::CENTER;
            l->line_spacing = 0.72f;  // the test font's lines are tall for two in a cell
            l->fill_parent();
            std::string t = std::to_string(n) + "\n";
            for (int k = 0; k < 3; ++k) t += k < stars ? "★" : "☆";
            l->text = t;
        }
        row(box, "هاي المرحلة اسمها طويل كتير وما بتساع بالسطر أبداً يا صاحبي",
            "وصفها كمان طويل وبيكمل لبعيد لبعيد لبعيد لبعيد لبعيد لبعيد لبعيد", true, false, 92);
        Button* vol_row = row(box, "الصوت: 70", "", true, false, 132);
        auto* s = vol_row->add_child(std::make_unique<Slider>());
        s->grabber = grab;
        // Copies the looks of the slider above, so vol must be fully styled before this point.
        s->track = vol->track;
        s->fill = vol->fill;
        s->set_value_no_signal(70);
        // Top edge 70 down and bottom edge 10 up: in a row 132 high the slider gets 52 units,
        // below the title.
        s->fill_parent({30, 70, -36, -10});

        // Passing enabled as false makes the header dim and deaf to presses; the next line then
        // drops its row background.
        auto* header = row(box, "المراحل", "", false, false, 54);
        header->style_normal = header->style_hover = PanelStyle{};
        row(box, "الإعدادات", "الصوت والتحكم والشاشة", true, false, 92);
        row(box, "رجوع للقائمة", "", true, false, 68);
    }
};

}  // namespace

TEST(WidgetGallery, MatchesGolden) {
    // The 0 keeps a driver already set in the environment. It has to come before Window::open, and
    // the headless check below stops the test if another driver won.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    auto win = Window::open({.title = "widget gallery", .width = 1280, .height = 720, .vsync = false}, &why);
    ASSERT_TRUE(win) << why;
    ASSERT_TRUE(Window::is_headless()) << "run with SDL_VIDEODRIVER=offscreen";

    // Declared before the tree, so the tree and its nodes go first and the gallery's pointers are
    // never followed after that.
    Gallery g;
    g.font = Font::load(test::font_chain(), 0, &why);
    ASSERT_TRUE(g.font) << why;
    auto pic = std::make_shared<Texture>(Texture::from_image(landscape()));
    auto grab = std::make_shared<Texture>(Texture::from_image(grabber(56), false));
    ASSERT_TRUE(pic->ok() && grab->ok());

    SceneTree tree;
    InputRouter router(tree);
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    loop.clear_color = Color(0.02f, 0.015f, 0.015f);
    g.build(tree.root(), pic, grab);

    // A first frame comes before the scroll and the input, so both meet a tree that has been laid
    // out.
    ASSERT_TRUE(loop.step(1.0 / 60));
    // The list scrolled down 40 units; the pointer holds the back button down.
    g.list->set_scroll(40);
    g.focused->grab_focus();
    // The motion comes first, as with a real pointer, then the press at the same place. No release
    // follows, so the button is still held when the frame is captured.
    InputEvent e;
    e.type = InputEvent::Type::MOUSE_MOTION;
    e.pos = {100, 60};
    tree.feed_input(e);
    // Clears what the first event left behind, such as a handled mark, before the object is used
    // again.
    e = {};
    e.pos = {100, 60};
    e.type = InputEvent::Type::MOUSE_BUTTON;
    e.button = MouseButton::LEFT;
    e.pressed = true;
    tree.feed_input(e);
    // These checks come before the capture, so a wrong input state is reported as such and not as
    // a puzzling picture difference.
    ASSERT_EQ(router.pointer_holder(), g.pressed);
    ASSERT_TRUE(g.pressed->is_pressing());
    ASSERT_TRUE(g.focused->has_focus());

    std::string out = std::string(ZUMRO_TEST_OUTPUT_DIR) + "/widget_gallery_actual.png";
    ASSERT_TRUE(loop.step(1.0 / 60));
    // Asks for the capture between two steps; its result is read after the second one, not
    // straight after this call.
    loop.save_frame_png(out);
    ASSERT_TRUE(loop.step(1.0 / 60));
    ASSERT_TRUE(loop.last_capture().ok) << loop.last_capture().reason;

    test::expect_matches_golden(out, "widget_gallery.png");
}
