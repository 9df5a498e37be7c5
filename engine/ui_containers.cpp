// The layout containers: VBox and Grid.
#include <algorithm>

#include "engine/ui_grid.h"
#include "engine/ui_vbox.h"

namespace zumro {

Vec2 VBox::get_min_size() const {
    Vec2 m{0, 0};
    int n = 0;
    for_each_child_control([&](Control& c) {
        if (!c.visible) return;
        Vec2 s = c.get_min_size();
        m.x = std::max(m.x, s.x);
        m.y += s.y;
        ++n;
    });
    // Gaps lie only between visible children: three of height 20 with a separation of 4 need 68.
    if (n > 1) m.y += separation * static_cast<float>(n - 1);
    return glm::max(min_size, m);
}

void VBox::layout_children() {
    float y = 0;
    for_each_child_control([&](Control& c) {
        if (!c.visible) return;
        c.position = {0, y};
        c.size = {size.x, c.get_min_size().y};
        layout_child(c);
        // Advances by the size after layout_child(), which may have raised it to the child's
        // minimum.
        y += c.size.y + separation;
    });
}

std::vector<float> Grid::_row_heights() const {
    std::vector<float> rows;
    int cols = std::max(1, columns), i = 0;
    for_each_child_control([&](Control& c) {
        if (!c.visible) return;
        // The first visible child has i = 0 and opens a row, so rows.back() below has an element
        // to refer to.
        if (i % cols == 0) rows.push_back(0);
        rows.back() = std::max(rows.back(), c.get_min_size().y);
        ++i;
    });
    return rows;
}

Vec2 Grid::get_min_size() const {
    std::vector<float> rows = _row_heights();
    float h = 0;
    for (float r : rows) h += r;
    if (rows.size() > 1) h += v_gap * static_cast<float>(rows.size() - 1);
    // Asks for no width of its own; the columns share whatever width the grid is given.
    return glm::max(min_size, Vec2(0, h));
}

void Grid::layout_children() {
    int cols = std::max(1, columns);
    std::vector<float> rows = _row_heights();
    // A width of 320 with 3 columns and gaps of 10 gives cells of 100, at x = 0, 110 and 220.
    float cell_w = std::max(0.0f, (size.x - h_gap * static_cast<float>(cols - 1)) / static_cast<float>(cols));
    int i = 0;
    float y = 0;
    for_each_child_control([&](Control& c) {
        // Hidden children must be skipped just as in _row_heights(), or rows[row] would not match
        // the child.
        if (!c.visible) return;
        int col = i % cols;
        size_t row = static_cast<size_t>(i / cols);
        if (col == 0 && row > 0) y += rows[row - 1] + v_gap;
        c.position = {static_cast<float>(col) * (cell_w + h_gap), y};
        c.size = {cell_w, rows[row]};
        layout_child(c);
        ++i;
    });
}

}  // namespace zumro
