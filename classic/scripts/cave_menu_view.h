// CaveMenuView: the cave menu on screen. A control over the 1280 x 720
// content canvas that mirrors a CaveMenu: the title, information and hint
// labels, and one button per world row or cave tile with its labels inside.
// It takes no pointer input itself; its buttons do, and hand the pointer's
// coming over them and their presses back to the menu.
//
//   CaveMenu menu;  ...
//   auto* view = layer->add_child(std::make_unique<CaveMenuView>(menu, font));
//   view->set_rect({{x, 0}, {1280, 720}});
//
// Every frame (process) it catches up with the menu: a page built afresh
// gets new buttons, a change of highlighting or text restyles the ones there.
// Buttons are rebuilt only there, never from inside a button's own press.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "classic/scripts/cave_menu.h"
#include "engine/ui_button.h"
#include "engine/ui_label.h"

namespace zumro::cave {

class CaveMenuView : public Control {
public:
    CaveMenuView(CaveMenu& menu, std::shared_ptr<Font> font);

    // The look of a row or tile: the selected one, or a plain one with its
    // tint's border (faint when locked). A pressed button looks selected.
    static PanelStyle style(bool selected, Color tint, bool locked);

    void process(double delta) override;
    // Catches up with the menu now.
    void sync();

    struct Slot {
        Button* button = nullptr;
        Label* main = nullptr;  // a row's name, a tile's number
        Label* sub = nullptr;   // a row's star total, a tile's stars
    };
    const std::vector<Slot>& slots() const { return _slots; }
    Label* title() const { return _title; }
    Label* info() const { return _info; }
    Label* hint() const { return _hint; }

private:
    Label* _label(float size, Color color, HAlign align);
    void _rebuild();
    void _restyle();
    void _fit_row_name(Slot& s);

    CaveMenu& _menu;
    std::shared_ptr<Font> _font;
    Label* _title = nullptr;
    Label* _info = nullptr;
    Label* _hint = nullptr;
    std::vector<Slot> _slots;
    uint64_t _page_seen = 0;
    uint64_t _look_seen = 0;
};

}  // namespace zumro::cave
