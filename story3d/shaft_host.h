// The shaft scene's stand-alone host, reached from the entry point with
// --shaft=T before the shell starts: it gives the scene its theme and font,
// frees it at the end of the frame on `finished` or `quit_requested`, and
// quits.
//
//   AppLoop loop(*window, tree, clock);                          // in main()
//   if (ShaftHost::wanted()) return ShaftHost::run(tree, loop);  // the exit status
//
// Developer options: --shaft=T (0 to 4, clamped; a word that is no number
// says so on stderr and reads as its leading digits), --shaft-auto (the
// scripted descent plays instead of the keys), --shot=PATH --shot-frame=N
// (frame N is saved as a PNG and the program ends; a path that cannot be
// written, or a scene that ends before frame N, says so on stderr and the
// exit status is 1). Headless, the frames before the saved one are stepped
// but not drawn. Under ZUMRO_FIXED_STEP=1 the dust is seeded fixed too,
// so a picture repeats. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/node.h"

namespace zumro {

class AppLoop;
class SceneTree;
class Shaft3D;

class ShaftHost : public Node {
public:
    static bool wanted();
    static int run(SceneTree& tree, AppLoop& loop);

    bool fixed_step = false;
    std::string shot_path;
    int shot_frame = -1;

    void ready() override;
    void process(double dt) override;

    Shaft3D* scene() const { return _scene; }
    // The scene ended before the frame asked for was saved.
    bool shot_missed() const { return _missed; }

private:
    void _end();
    Shaft3D* _scene = nullptr;
    uint64_t _frame = 0;
    bool _missed = false;
    bool _draw_only_shot = false;
};

}  // namespace zumro
