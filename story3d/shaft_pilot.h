// The scripted descent: the keys that walk the hero from the start to each
// platform's ladder, down every ladder and along the floor to the chest.
// Tests drive the descent with it, and the host's --shaft-auto, so a
// picture can show the chest.
//
//   ShaftPlay play(...);
//   while (!play.done) play.tick(1.0f / 60, ShaftPilot::next(play));
//
// It reads only what a player sees: where the hero stands and the ladders.
// No GL; any thread.
#pragma once

#include "story3d/shaft_play.h"

namespace zumro {

class ShaftPilot {
public:
    // Down is held from this near a ladder's line on its top platform.
    static constexpr float TAKE_WITHIN = 0.8f;

    static ShaftInput next(const ShaftPlay& play);
};

}  // namespace zumro
