// Children in rows of `columns` cells that share the width evenly, `h_gap`
// and `v_gap` units apart; a row is as tall as its tallest minimum height.
// Hidden children take no cell.
#pragma once

#include "engine/ui_control.h"

namespace zumro {

class Grid : public Control {
public:
    Grid() { mouse_filter = MouseFilter::PASS; }
    int columns = 1;
    float h_gap = 4, v_gap = 4;
    Vec2 get_min_size() const override;

protected:
    void layout_children() override;

private:
    std::vector<float> _row_heights() const;
};

}  // namespace zumro
