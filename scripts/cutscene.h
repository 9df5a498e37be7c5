// Cutscene: a picture scene of the story journey on screen layer 8 (above
// the menu, below the title splash). Each page is a full-screen picture,
// cropped to cover the screen, with a caption panel across the bottom that
// names the speaker and gives the page's words, voiced by its voice line.
// Enter, keypad Enter, Space, a click or a tap turns the page; Escape
// leaves. It knows nothing of the story: it reports only that every page
// was seen (on_finished) or that the player left (on_cancelled), and then
// stays on screen, inactive, until its maker releases it.
//
//   auto cut = std::make_unique<Cutscene>();
//   cut->touch_ui = shell_touch_ui;                 // the hint's wording
//   cut->setup(pages, audio, font);                 // before it enters the tree
//   cut->on_finished = [&] { ... };  cut->on_cancelled = [&] { ... };
//   Cutscene* c = shell->add_child(std::move(cut));
//   c->start();
//
// Pictures: a page's story picture (art/story/<img>.jpg), else its chapter
// card, else the title background; with none of them the dark backdrop
// shows. A page whose voice line does not exist, or a scene without a sound
// manager, is shown silent; a new page's line cuts the one playing. Without
// a font the labels use the game's default Arabic font. A scene given no
// pages finishes at start(). The rules live in CutsceneFlow; this node
// holds the widgets and takes its keys in the first input pass (the phone's
// back request is left to the menu). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/texture.h"
#include "scripts/cutscene_flow.h"

namespace zumro {

class Audio;
class ColorRect;
class Font;
class Label;
class Picture;

class Cutscene : public Node {
public:
    static constexpr int LAYER = 8;
    static constexpr Color BACKDROP{0.02f, 0.015f, 0.015f, 1};
    static constexpr Color PANEL{0.035f, 0.055f, 0.15f, 0.82f};
    static constexpr Color WHO{0.62f, 0.9f, 1.0f, 1};
    static constexpr Color TEXT{0.97f, 0.96f, 0.93f, 1};
    static constexpr Color HINT{0.8f, 0.74f, 0.62f, 1};

    Cutscene();
    ~Cutscene() override;

    bool touch_ui = false;               // set before setup()
    std::function<void()> on_finished;   // went past the last page
    std::function<void()> on_cancelled;  // Escape
    // Resource path -> picture, null when missing (default: the asset loader).
    std::function<std::shared_ptr<Texture>(const std::string& res_path)> load_picture;

    void setup(std::vector<CutscenePage> pages, Audio* audio, std::shared_ptr<Font> font);
    void start();
    void next();
    void input(InputEvent& e) override;
    // Places the widgets for a visible canvas size (drawing does it too).
    void layout(Vec2 viewport);

    bool active() const { return _flow.active(); }
    int idx() const { return _flow.idx(); }
    const std::vector<CutscenePage>& pages() const { return _flow.pages(); }
    // The picture file on screen, "" for the bare backdrop.
    const std::string& picture_path() const { return _picture_path; }

    ColorRect* backdrop = nullptr;
    Picture* pic = nullptr;
    ColorRect* panel = nullptr;
    Label* who_label = nullptr;
    Label* text_label = nullptr;
    Label* hint_label = nullptr;

private:
    void _show();
    void _end();
    void _react(CutsceneFlow::Outcome o);
    Label* _label(float size, Color color);

    CutsceneFlow _flow;
    Audio* _audio = nullptr;
    std::shared_ptr<Font> _font;
    std::string _picture_path;
};

}  // namespace zumro
