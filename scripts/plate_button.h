// The wooden plate buttons of the play modes' pause and result panels: dark
// wood with a gold rim, amber while pressed, the label right to left.
#pragma once

#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/ui_button.h"
#include "engine/ui_panel_style.h"

namespace zumro {

class Font;
class Node;

// Cream on the wood, dark on the amber: the run and race panels' text.
constexpr Color PLATE_TEXT{1, 0.92f, 0.7f};
constexpr Color PLATE_TEXT_PRESSED{0.16f, 0.09f, 0.03f};

PanelStyle plate_face();

// A plate button under `parent` drawn with `face` and, pressed, the same
// face in amber. It takes no keyboard focus: the panels' keys go through
// their flows.
Button* add_plate_button(Node& parent, const std::string& text, std::shared_ptr<Font> font, float font_size,
                         const PanelStyle& face = plate_face());

// Sets PLATE_TEXT and PLATE_TEXT_PRESSED on b.
void use_plate_text(Button& b);

}  // namespace zumro
