// Plays a model's named clips: one at a time, with a cross-fade from the
// pose shown when the next one starts.
//
//   AnimPlayer p(model);                 // every clip plays once until set_loop
//   p.set_loop("walk", true);
//   p.play("walk");                      // fades over DEFAULT_BLEND s from what was shown
//   p.speed = 1.4f;                      // clip time runs 1.4 x as fast
//   p.advance(dt);  p.pose(out);         // local poses of every node
//
// The fade: when a clip starts while another plays, both play on and the
// new clip's weight grows linearly from 0 to 1 over the blend time (seconds
// of advance, not scaled by speed): at 0.06 s of a 0.12 s fade both weigh
// one half. The old clip keeps the speed it had. Starting a clip during a
// fade blends from the pose shown at that moment, held still, so nothing
// jumps; the first clip fades in from the rest pose. play() of the clip
// already playing changes nothing (see `restart`). A clip that does not loop
// stops on its last key. Nodes that no channel moves keep their rest pose.
// No GL; main thread (or one owner).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/3d/model_data.h"

namespace zumro {

class AnimPlayer {
public:
    static constexpr float DEFAULT_BLEND = 0.12f;

    explicit AnimPlayer(std::shared_ptr<const ModelData> model);

    bool has(const std::string& name) const { return _model && _model->find_clip(name) >= 0; }
    std::vector<std::string> clip_names() const;
    void set_loop(const std::string& name, bool loop);
    bool loops(const std::string& name) const;

    // False (and nothing changes) when the clip is not there.
    bool play(const std::string& name, float blend = DEFAULT_BLEND);
    // Starts the clip from its beginning even when it is playing.
    bool restart(const std::string& name, float blend = DEFAULT_BLEND);
    void stop() { _clip = -1; }

    void advance(float dt);
    void pose(std::vector<NodePose>& out) const;

    const std::string& current() const;
    float time() const { return _time; }
    bool playing() const;  // a clip is shown and has not stopped on its last key
    // The share of the current clip in the pose: 0 when a fade begins, 1 after.
    float fade_weight() const { return _blend > 0 ? std::min(1.0f, _fade / _blend) : 1.0f; }

    float speed = 1.0f;

private:
    float _step(int clip, float time, float dt) const;

    std::shared_ptr<const ModelData> _model;
    std::vector<bool> _loop;
    int _clip = -1;
    float _time = 0;
    float _fade = 0, _blend = 0;
    // What the current clip fades from: a clip still playing, or a held pose.
    int _from_clip = -1;
    float _from_time = 0, _from_speed = 1;
    std::vector<NodePose> _from_pose;
    mutable std::vector<NodePose> _scratch;
};

}  // namespace zumro
