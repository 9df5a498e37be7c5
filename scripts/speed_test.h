// The lighting quality of the dig scene: where it starts, the watch that
// lowers it when frames stay slow, and the speed test that plays a scripted
// run of the digger at each quality, measures it and picks the best quality
// the device keeps fluid. The same scripted run is the developer benchmark
// (--bench), which prints one line and quits.
//
//   SpeedTest speed;  speed.record = &progress;  speed.save = [&] { save(); };
//   SpeedTest::start_quality(fields, progress.quality, mobile, progress.has_save, forced);
//   // each tick of play during the run:   input = SpeedTest::bench_input(speed.bench_frames);
//   //                                     speed.bench_tick(bodies, fx);
//   // each frame of the run:              if (speed.record_frame(delta, world.last_step_us))
//   //                                         switch (speed.finish_bench(fields, creatures)) ...
//   // each frame:                         if (auto m = speed.watch(delta, fields, shot); !m.empty())
//   flash(m);
//
// The scene's scripted-run and speed-test fields live here under their own
// names; the quality itself and its lock are the scene's (DigSceneState). The
// record's quality is written where the rules say so and saved through
// `save` (which knows whether this run may write the save); `print` takes
// the lines meant for standard output (null: silent, as a player's run).
// Main thread; no errors.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/dig_fields.h"
#include "scripts/pabo.h"
#include "scripts/progress.h"

namespace zumro::dig {

class DigEffects;

struct SpeedPhaseResult {
    int q = 0;       // the phase's quality
    double avg = 0;  // mean frames per second
    double low = 0;  // frames per second of the 99th-percentile frame time
    double sim = 0;  // mean world step time, ms
};

// What the scene saves at the start of a speed test and gets back at its end.
struct SpeedSaved {
    bool dev_mode = false;
    bool creatures = false;
    int quality = 2;
    bool quality_locked = false;
};

// The figures of one scripted run.
struct BenchFigures {
    int n = 0;            // frames recorded
    double avg_fps = 0;   // n / their total time
    double p99_ms = 0;    // the sorted frame time at floor(0.99 n)
    double p99_fps = 0;   // 1 / that time
    double worst_ms = 0;  // the slowest frame
    double sim_ms = 0;    // mean world step time
};

// The speed-test result screen's panel.
struct SpeedScreen {
    std::string title;
    std::string body;
    std::vector<std::string> rows;
    std::string footer;
};

class SpeedTest {
public:
    static constexpr int BENCH_TICKS = 560;
    static constexpr int PHASES = 3;
    static constexpr double WATCH_GRACE_S = 8.0;  // of play before the watch measures
    static constexpr double WATCH_WINDOW_S = 4.0;
    static constexpr double WATCH_SLOW_FPS = 38.0;
    static constexpr int WATCH_SLOW_WINDOWS = 2;
    static constexpr double PASS_AVG = 50.0;
    static constexpr double PASS_LOW = 30.0;
    static constexpr int DEV_SEED = 7;
    static constexpr std::array<std::string_view, 3> QUALITY_NAMES = {"خفيفة", "متوسطة", "كاملة"};
    static constexpr std::string_view LOWERED_TEXT = "خفّضت جودة الإضاءة لتسريع اللعبة (تغيّرها من القائمة)";
    static constexpr double LOWERED_SECONDS = 1.8;

    // The scripted run.
    bool bench = false;
    int bench_frames = 0;  // ticks run by the scripted run
    std::vector<double> frame_times;
    int64_t bench_sim_us = 0;
    int bench_sim_n = 0;
    // The speed test.
    bool speed_active = false;
    int speed_phase = 0;
    std::vector<SpeedPhaseResult> speed_results;
    SpeedSaved speed_saved;
    bool speed_show_result = false;
    bool auto_speed = false;  // --speedtest, until it has run
    // The quality watch.
    int forced_quality = -1;
    double play_clock = 0;
    double fps_acc = 0;
    int fps_frames = 0;
    int slow_windows = 0;

    Progress* record = nullptr;                     // the saved choice goes here
    std::function<void()> save;                     // writes the record, when this run may
    std::function<void(const std::string&)> print;  // standard output in developer runs

    static std::string_view quality_name(int q);
    // The quality a scene starts at: the record's, 1 on a phone without a
    // save, or --quality= (forced >= 0, clamped) which also locks it.
    static void start_quality(DigSceneState& f, int record_quality, bool mobile, bool has_save, int forced);

    // The scripted input of bench tick t.
    static DigInput bench_input(int t);
    // The run's upkeep in a tick: counts the tick, drops two volleys of six
    // sticks at ticks 150 and 350, and rains sand and water meanwhile.
    void bench_tick(DigBodies& b, DigEffects& fx);
    // Row 3: sand in columns 60..99 and water in 120..149 (also --rain).
    static void rain(World& w);
    // Records a frame of the run; true once the run has its 560 ticks.
    bool record_frame(double delta, int64_t last_step_us);
    BenchFigures figures() const;
    std::string bench_line() const;

    enum class Next { NOTHING, QUIT, NEW_GAME };
    // The end of a scripted run: the benchmark prints its line and the
    // program quits; a speed-test phase records its result and the next
    // phase, or the end of the test, asks for a new game.
    Next finish_bench(DigSceneState& f, bool& creatures);

    // Starts the test (then the scene starts a new game).
    void start(DigSceneState& f, bool& creatures);
    void begin_phase(DigSceneState& f);
    // Records the finished phase; true when another phase has begun.
    bool phase_done(DigSceneState& f);
    // Ends the test, finished or cut short (then the scene starts a new game).
    void end(bool finished, DigSceneState& f, bool& creatures);
    // The highest quality whose phase kept avg >= 50 and low >= 30; 0 when none.
    static int choose(const std::vector<SpeedPhaseResult>& results);

    // Once per frame; the message to flash when it lowered the quality.
    std::string watch(double delta, DigSceneState& f, bool shot);

    // The HUD line while a phase plays.
    std::string hud_text(int quality) const;
    SpeedScreen result_screen(std::string_view device, std::string_view adapter, int width, int height,
                              int chosen) const;

private:
    void _reset_run();
    void _say(const std::string& line) const {
        if (print) print(line);
    }
};

}  // namespace zumro::dig
