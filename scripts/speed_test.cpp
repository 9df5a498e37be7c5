/*
 * Measures how fast the game runs and chooses a light quality from it. A bench run plays scripted
 * input and timed loads while record_frame() collects times; finish_bench() then either reports
 * and quits or moves the speed test to its next phase. start() saves the scene's settings, each
 * phase runs at one quality, and end() restores the settings before applying the choice. Apart
 * from the bench, watch() lowers the quality during ordinary play when the frame rate stays low.
 */
#include "scripts/speed_test.h"

#include <algorithm>
#include <cmath>

#include "scripts/dig_fx.h"
#include "scripts/rocks.h"

namespace zumro::dig {

std::string_view SpeedTest::quality_name(int q) {
    return QUALITY_NAMES[static_cast<size_t>(std::clamp(q, 0, 2))];
}

void SpeedTest::start_quality(DigSceneState& f, int record_quality, bool mobile, bool has_save, int forced) {
    // Later rules override earlier ones: the recorded quality, then 1 on a mobile device without a
    // save, then a forced value. A negative forced value means none; a forced 5 becomes 2 and sets
    // the lock that keeps watch() from changing it.
    f.quality = std::clamp(record_quality, 0, 2);
    if (mobile && !has_save) f.quality = 1;
    if (forced >= 0) {
        f.quality = std::clamp(forced, 0, 2);
        f.quality_locked = true;
    }
}

DigInput SpeedTest::bench_input(int t) {
    DigInput in;
    if (t < 120) {
        in.move = 1;
    } else if (t < 300) {
        in.dig = true;
        in.dy = 1;
    } else if (t < 420) {
        in.dig = true;
        in.dx = 1;
    } else if (t < 520) {
        in.move = -1;
        // Jump is held for 4 ticks out of 40. Within 420 to 519 that gives ticks 440 to 443 and
        // 480 to 483.
        in.jump = t % 40 < 4;
    }
    return in;
}

void SpeedTest::rain(World& w) {
    for (int x = 60; x <= 99; ++x) w.set_cell(x, 3, World::SAND);
    for (int x = 120; x <= 149; ++x) w.set_cell(x, 3, World::WATER);
}

void SpeedTest::bench_tick(DigBodies& b, DigEffects& fx) {
    ++bench_frames;
    // The counter was raised just above, so ticks count from 1. Each of the two blasts drops six
    // charges, and only when both the digger and the rocks exist.
    if ((bench_frames == 150 || bench_frames == 350) && b.pabo && b.rocks) {
        for (int i = 0; i < 6; ++i)
            fx.drop_tnt(b.pabo->center() + Vec2{0.0, -6.0}, {fx.uniform(-80, 80), -140.0}, b);
    }
    if (bench_frames > 100 && bench_frames < 480 && bench_frames % 2 == 0 && b.world) rain(*b.world);
}

bool SpeedTest::record_frame(double delta, int64_t last_step_us) {
    frame_times.push_back(delta);
    bench_sim_us += last_step_us;
    ++bench_sim_n;
    // The end depends on the ticks counted by bench_tick(), not on the number of frames recorded
    // here.
    return bench_frames >= BENCH_TICKS;
}

BenchFigures SpeedTest::figures() const {
    BenchFigures out;
    std::vector<double> sorted = frame_times;
    std::sort(sorted.begin(), sorted.end());
    out.n = static_cast<int>(sorted.size());
    double sum = 0;
    for (double t : sorted) sum += t;
    if (out.n > 0) {
        // The times are sorted upwards, so this is the frame at the 99% mark: with 150 frames the
        // index is floor(148.5) = 148, one before the slowest. For n above 0 the index stays below
        // n.
        const double p99 = sorted[static_cast<size_t>(std::floor(0.99 * out.n))];
        out.avg_fps = sum > 0 ? out.n / sum : 0;
        out.p99_ms = p99 * 1000.0;
        out.p99_fps = p99 > 0 ? 1.0 / p99 : 0;
        out.worst_ms = sorted.back() * 1000.0;
    }
    // Microseconds per step turned into milliseconds; the max() avoids dividing by zero when no
    // step was recorded.
    out.sim_ms = static_cast<double>(bench_sim_us) / std::max(1, bench_sim_n) / 1000.0;
    return out;
}

std::string SpeedTest::bench_line() const {
    const BenchFigures g = figures();
    return text_printf(
        "BENCH real run: %d frames, average %.0f FPS, slowest 1%% of frames take %.1f ms (%.0f FPS), "
        "worst frame %.1f ms, avg sim %.2f ms",
        g.n, g.avg_fps, g.p99_ms, g.p99_fps, g.worst_ms, g.sim_ms);
}

void SpeedTest::_reset_run() {
    bench_frames = 0;
    frame_times.clear();
    bench_sim_us = 0;
    bench_sim_n = 0;
}

SpeedTest::Next SpeedTest::finish_bench(DigSceneState& f, bool& creatures) {
    if (!speed_active) {
        bench = false;
        _say(bench_line());
        return Next::QUIT;
    }
    // After the last phase phase_done() returns false and end() applies the choice. Either way a
    // new game follows, for the next phase or for normal play.
    if (!phase_done(f)) end(true, f, creatures);
    return Next::NEW_GAME;
}

void SpeedTest::start(DigSceneState& f, bool& creatures) {
    // Must come before the assignments below, which overwrite the values that end() later
    // restores.
    speed_saved = {f.dev_mode, creatures, f.quality, f.quality_locked};
    speed_active = true;
    speed_phase = 0;
    speed_results.clear();
    f.dev_mode = true;
    creatures = true;
    bench = true;
    begin_phase(f);
}

void SpeedTest::begin_phase(DigSceneState& f) {
    // Phases run from the highest quality down: phase 0 uses 2, phase 1 uses 1, phase 2 uses 0.
    // Every phase gets the same seed.
    f.quality = 2 - std::clamp(speed_phase, 0, PHASES - 1);
    f.quality_locked = true;
    _reset_run();
    f.seed_v = DEV_SEED;
}

bool SpeedTest::phase_done(DigSceneState& f) {
    // The figures have to be taken before begin_phase(), which clears the frame times.
    const BenchFigures g = figures();
    const SpeedPhaseResult r{f.quality, g.avg_fps, g.p99_fps, g.sim_ms};
    speed_results.push_back(r);
    _say(text_printf("SPEED phase %d of %d: quality %d, average %.1f FPS, slowest 1%% %.1f FPS, sim %.2f ms",
                     speed_phase + 1, PHASES, r.q, r.avg, r.low, r.sim));
    if (speed_phase + 1 >= PHASES) return false;
    ++speed_phase;
    begin_phase(f);
    return true;
}

void SpeedTest::end(bool finished, DigSceneState& f, bool& creatures) {
    bench = false;
    speed_active = false;
    _reset_run();
    f.dev_mode = speed_saved.dev_mode;
    creatures = speed_saved.creatures;
    f.quality = speed_saved.quality;
    f.quality_locked = speed_saved.quality_locked;
    f.seed_v = DEV_SEED;
    // A test broken off leaves the restored settings in place and neither records nor saves
    // anything.
    if (!finished) return;
    f.quality = choose(speed_results);
    f.quality_locked = true;
    if (record) record->quality = f.quality;
    if (save) save();
    speed_show_result = true;
    _say(text_printf("SPEED chosen quality: %d", f.quality));
}

int SpeedTest::choose(const std::vector<SpeedPhaseResult>& results) {
    // Starting at 0 makes the lowest quality the answer when no phase passes. A phase has to reach
    // both the average and the low limit.
    int best = 0;
    for (const SpeedPhaseResult& r : results)
        if (r.avg >= PASS_AVG && r.low >= PASS_LOW) best = std::max(best, r.q);
    return best;
}

std::string SpeedTest::watch(double delta, DigSceneState& f, bool shot) {
    // Any of these conditions drops the window being measured, but only leaving "play" restarts
    // the grace period.
    if (f.quality_locked || bench || shot || f.mode != "play" || f.quality <= 0) {
        fps_acc = 0;
        fps_frames = 0;
        slow_windows = 0;
        if (f.mode != "play") play_clock = 0;
        return {};
    }
    play_clock += delta;
    if (play_clock < WATCH_GRACE_S) return {};
    fps_acc += delta;
    ++fps_frames;
    if (fps_acc >= WATCH_WINDOW_S) {
        const double rate = fps_frames / fps_acc;
        fps_acc = 0;
        fps_frames = 0;
        // Slow windows must follow one another; a single fast one sets the count back to 0.
        slow_windows = rate < WATCH_SLOW_FPS ? slow_windows + 1 : 0;
    }
    if (slow_windows < WATCH_SLOW_WINDOWS) return {};
    slow_windows = 0;
    // Cannot fall below 0, because the first test returns early at quality 0. The count was just
    // cleared, so another step down needs a full series of slow windows again.
    f.quality -= 1;
    if (record) record->quality = f.quality;
    return std::string(LOWERED_TEXT);
}

std::string SpeedTest::hud_text(int quality) const {
    return text_printf("اختبار السرعة: المرحلة %d من 3 — جودة الإضاءة: %s — لا تلمس الشاشة",
                       std::clamp(speed_phase, 0, PHASES - 1) + 1,
                       std::string(quality_name(quality)).c_str());
}

SpeedScreen SpeedTest::result_screen(std::string_view device, std::string_view adapter, int width, int height,
                                     int chosen) const {
    SpeedScreen s;
    s.title = "نتيجة اختبار السرعة";
    s.body = "الجهاز: " + std::string(device) + "\nكرت الشاشة: " + std::string(adapter) + "\n" +
             text_printf("الدقة: %dx%d", width, height);
    // Rows follow the order in which the phases ran. The casts drop the fraction, so 59.9 frames
    // per second shows as 59.
    for (const SpeedPhaseResult& r : speed_results)
        s.rows.push_back(text_printf("إضاءة %s: متوسط %d إطار/ث • أبطأ لحظاتها %d • فيزياء %.1f ms",
                                     std::string(quality_name(r.q)).c_str(), static_cast<int>(r.avg),
                                     static_cast<int>(r.low), r.sim));
    s.rows.push_back("الجودة المختارة لك: " + std::string(quality_name(chosen)));
    s.footer = "صوّر هالشاشة وابعتها لي   •   Enter: متابعة";
    return s;
}

}  // namespace zumro::dig
