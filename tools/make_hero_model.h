// The hero of the 3D shaft, built in code: Zumro, the friendly mole miner
// (round golden body, long pink-tipped snout, round ears, big paws with
// claws, red dungarees, an amber miner's helmet with a lamp). 19 joints, one
// skinned mesh, one material with one texture atlas, +Z in front, the
// origin 1 m above the feet, about 1.9 m tall, and the clips idle, walk,
// run, jump, fall, land, climb and celebrate.
//
//   std::shared_ptr<ModelData> hero = HeroModel::build();   // the same every time
//
// The tool make_hero_model writes it as story3d/zumro_rig.glb; a scene
// that cannot read that file may build it here instead. Drawn only from
// engine/random.h and engine/noise.h. No GL; any thread.
#pragma once

#include <memory>

#include "engine/3d/model_data.h"

namespace zumro {

class HeroModel {
public:
    static constexpr float WALK_CYCLE_S = 0.9f;  // two steps, 1.04 m at 1.16 m/s
    static constexpr float RUN_CYCLE_S = 0.6f;   // two strides, 1.27 m at 2.11 m/s

    static std::shared_ptr<ModelData> build();
};

}  // namespace zumro
