/*
 * Runs the shaft scene as the whole program: one static method tests for the option, the other
 * hangs a host under the tree's root and stays in the loop until something quits it. On entering,
 * the host turns the command line into the scene's settings, then counts frames to time the
 * picture. Both of the scene's signals lead to the same ending, and a picture that came too late
 * reaches the exit status through a flag.
 */
#include "story3d/shaft_host.h"

#include <cstdio>
#include <memory>

#include "engine/app_loop.h"
#include "engine/cmdline.h"
#include "engine/scene_tree.h"
#include "engine/window.h"
#include "scripts/assets.h"
#include "story3d/shaft3d.h"
#include "story3d/shaft_pilot.h"
#include "story3d/shaft_theme.h"

namespace zumro {

bool ShaftHost::wanted() {
    return CmdLine::value("--shaft=").has_value();
}

int ShaftHost::run(SceneTree& tree, AppLoop& loop) {
    auto* host = tree.root()->add_child(std::make_unique<ShaftHost>());
    host->fixed_step = loop.fixed_step;
    int code = loop.run();
    // Read while the host is still in the tree; a missed picture turns even a loop result of 0
    // into 1.
    if (host->shot_missed()) code = 1;
    tree.root()->remove_child(host);  // its GL objects go before the window
    return code;
}

void ShaftHost::ready() {
    shot_path = CmdLine::value("--shot=").value_or("");
    shot_frame = CmdLine::int_value("--shot-frame=", -1);
    if (!shot_path.empty() && shot_frame < 1)
        std::fprintf(stderr, "zumro: --shot= saves nothing without --shot-frame= of 1 or more\n");

    const std::string theme = CmdLine::value("--shaft=").value_or("0");
    // One leading sign is skipped, so "-3" draws no message and is left to the clamp, while "2x"
    // stops at index 1 and is reported.
    const size_t digits = theme.find_first_not_of("0123456789", theme[0] == '-' || theme[0] == '+' ? 1 : 0);
    if (theme.empty() || digits != std::string::npos)
        std::fprintf(stderr, "zumro: --shaft=%s is not a theme number (0 to 4); showing theme %d\n",
                     theme.c_str(), ShaftThemes::clamp(CmdLine::to_int(theme)));

    auto scene = std::make_unique<Shaft3D>();
    scene->theme = CmdLine::to_int(theme);
    scene->font = Assets::arabic_font(700);
    if (fixed_step) scene->dust_seed = 1;
    if (CmdLine::has("--shaft-auto")) scene->drive = [](const ShaftPlay& p) { return ShaftPilot::next(p); };
    scene->finished = [this] { _end(); };
    scene->quit_requested = [this] { _end(); };
    _scene = add_child(std::move(scene));
    // Headless, nobody sees the frames before the one saved: they are stepped
    // but not drawn, so a picture far into the descent takes seconds.
    _draw_only_shot = Window::is_headless() && !shot_path.empty() && shot_frame >= 1;
}

void ShaftHost::_end() {
    if (!_scene) return;
    if (!shot_path.empty() && shot_frame >= 1 && _frame < static_cast<uint64_t>(shot_frame)) {
        std::fprintf(stderr, "zumro: the shaft ended at frame %llu, before --shot-frame=%d\n",
                     static_cast<unsigned long long>(_frame), shot_frame);
        _missed = true;
    }
    // Deferred, because this runs inside a callback the scene itself owns; _scene is then cleared
    // so a second signal finds nothing to end.
    _scene->queue_free();
    _scene = nullptr;
    if (get_tree()) get_tree()->quit();
}

void ShaftHost::process(double) {
    // Counted before the comparisons, so the first call is frame 1 and an unset shot_frame of -1,
    // raised to 0, never matches.
    ++_frame;
    if (_scene && _draw_only_shot) _scene->visible = _frame >= static_cast<uint64_t>(shot_frame);
    if (!shot_path.empty() && _frame == static_cast<uint64_t>(std::max(0, shot_frame)) && get_tree())
        get_tree()->capture_frame(shot_path, true);
}

}  // namespace zumro
