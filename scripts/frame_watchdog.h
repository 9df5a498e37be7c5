// FrameWatchdog: on phones, watches the running game's frame times and drops
// the render level once when frames are too slow, leaving a note for the
// player to read when the game returns to the main page.
//
//   FrameWatchdog dog;
//   dog.restart();                                   // a game starts: 3 s of grace
//   if (dog.frame(delta_s, progress.render_level)) { // the level dropped
//       progress.save_to(); apply_render_level();
//   }
//   if (!dog.note.empty()) { toast(dog.note, 5.0); dog.note.clear(); }
//
// Windows of 3 s of frame time: a frame counts at most 0.1 s toward the mean
// (so a stall ends a window early without dragging the mean far), and a mean
// above 26 ms (slower than about 38 frames a second) lowers a level above 0
// by one, followed by 2 s of grace. Plain data; main thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zumro {

class FrameWatchdog {
public:
    static constexpr double GRACE_START_S = 3.0;
    static constexpr double GRACE_AFTER_DROP_S = 2.0;
    static constexpr double WINDOW_S = 3.0;
    static constexpr double FRAME_CAP_S = 0.1;
    static constexpr double SLOW_MEAN_S = 0.026;
    // Names of render levels 0 and 1.
    static constexpr std::array<std::string_view, 2> RENDER_NAMES = {"خفيف (أسرع)", "حاد"};

    double adapt_skip = 0;  // grace left, seconds
    double adapt_t = 0;     // time of the present window, seconds
    double adapt_sum = 0;   // its clipped frame times, seconds
    int adapt_n = 0;        // its frames
    std::string note;       // waiting for the next return to the main page

    void restart();
    // One frame of a running game; true when it lowered `render_level`.
    bool frame(double delta, int& render_level);

    static std::string_view render_name(int level);
};

}  // namespace zumro
