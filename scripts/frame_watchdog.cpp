/*
 * Averages capped frame times over successive windows and lowers the caller's render level by one
 * when a window's mean is too slow; restart() and each drop open a grace period whose frames go
 * unmeasured.
 */
#include "scripts/frame_watchdog.h"

#include <algorithm>

namespace zumro {

void FrameWatchdog::restart() {
    adapt_skip = GRACE_START_S;
    adapt_t = adapt_sum = 0;
    adapt_n = 0;
}

std::string_view FrameWatchdog::render_name(int level) {
    return RENDER_NAMES[static_cast<size_t>(std::clamp(level, 0, 1))];
}

bool FrameWatchdog::frame(double delta, int& render_level) {
    if (adapt_skip > 0) {
        adapt_skip -= delta;
        return false;
    }
    adapt_t += delta;
    // Sixty 16 ms frames and a 2.5 s stall close the window with 1.06 / 61, about 17 ms, so the
    // level stays.
    adapt_sum += std::min(delta, FRAME_CAP_S);
    adapt_n += 1;
    if (adapt_t < WINDOW_S) return false;
    double mean = adapt_sum / std::max(1, adapt_n);
    adapt_t = adapt_sum = 0;
    adapt_n = 0;
    // A mean of exactly 26 ms keeps the level, whatever the rounding of the sum.
    if (mean <= SLOW_MEAN_S + 1e-9 || render_level <= 0) return false;
    render_level -= 1;
    note = "الصورة بطّأت اللعبة فخفّفت دقتها (" + std::string(render_name(render_level)) +
           "). بتقدر تغيّرها من «التحكم والسرعة».";
    adapt_skip = GRACE_AFTER_DROP_S;
    return true;
}

}  // namespace zumro
