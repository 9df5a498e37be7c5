/*
 * Runs one current clip on its own clock and mixes it with what it replaced, either a clip still
 * running or a held pose. restart() picks that source, advance() moves the clocks and the fade,
 * and pose() computes the result without moving them. Clips are handled as indexes into the
 * model's list, with _loop parallel to it. An index of 0 or more implies a model, so code past
 * that check uses _model directly.
 */
#include "engine/3d/anim_player.h"

#include <algorithm>
#include <cmath>

namespace zumro {

namespace {
// current() returns a reference, so the empty name needs storage that outlives the call.
const std::string NONE;
}

AnimPlayer::AnimPlayer(std::shared_ptr<const ModelData> model) : _model(std::move(model)) {
    if (_model) _loop.assign(_model->clips.size(), false);
}

std::vector<std::string> AnimPlayer::clip_names() const {
    std::vector<std::string> out;
    if (_model)
        for (const AnimClip& c : _model->clips) out.push_back(c.name);
    return out;
}

void AnimPlayer::set_loop(const std::string& name, bool loop) {
    const int i = _model ? _model->find_clip(name) : -1;
    if (i >= 0) _loop[static_cast<size_t>(i)] = loop;
}

bool AnimPlayer::loops(const std::string& name) const {
    const int i = _model ? _model->find_clip(name) : -1;
    return i >= 0 && _loop[static_cast<size_t>(i)];
}

bool AnimPlayer::play(const std::string& name, float blend) {
    const int i = _model ? _model->find_clip(name) : -1;
    if (i < 0) return false;
    // Makes it harmless to call play() every frame. A clip stopped on its last key is still
    // current, so replaying it takes restart().
    if (i == _clip) return true;
    return restart(name, blend);
}

bool AnimPlayer::restart(const std::string& name, float blend) {
    const int i = _model ? _model->find_clip(name) : -1;
    if (i < 0) return false;
    if (_clip >= 0 && fade_weight() >= 1) {
        _from_clip = _clip;  // a clean switch: the old clip plays on under the new one
        _from_time = _time;
        _from_speed = speed;
    } else {
        pose(_from_pose);  // first clip, or mid-fade: hold what is shown now
        _from_clip = -1;
    }
    // The fade source must be settled before these lines, since choosing it reads the old clip,
    // time and fade.
    _clip = i;
    _time = 0;
    _fade = 0;
    // A blend of 0 or less makes fade_weight() 1 at once, which is a hard cut.
    _blend = std::max(blend, 0.0f);
    return true;
}

float AnimPlayer::_step(int clip, float time, float dt) const {
    const AnimClip& c = _model->clips[static_cast<size_t>(clip)];
    time += dt;
    // With a duration of 1 s, 1.25 wraps to 0.25, and -0.2 from a negative speed wraps to 0.8. A
    // zero duration would make fmod return NaN, so it goes to the clamp.
    if (_loop[static_cast<size_t>(clip)] && c.duration > 0) {
        time = std::fmod(time, c.duration);
        if (time < 0) time += c.duration;
        return time;
    }
    return std::clamp(time, 0.0f, c.duration);
}

void AnimPlayer::advance(float dt) {
    // Written as a negation so that a NaN dt is refused too.
    if (_clip < 0 || !(dt > 0)) return;
    _fade += dt;
    _time = _step(_clip, _time, dt * speed);
    if (_from_clip >= 0) {
        if (fade_weight() < 1)
            _from_time = _step(_from_clip, _from_time, dt * _from_speed);
        else
            _from_clip = -1;
    }
}

void AnimPlayer::pose(std::vector<NodePose>& out) const {
    if (!_model) {
        out.clear();
        return;
    }
    const size_t n = _model->nodes.size();
    auto rest = [&](std::vector<NodePose>& p) {
        p.resize(n);
        for (size_t i = 0; i < n; ++i) p[i] = _model->nodes[i].rest;
    };
    // Clips write only the nodes they have channels for, so the rest pose goes in first or old
    // values in the caller's vector would show through.
    rest(out);
    if (_clip < 0) return;
    _model->clips[static_cast<size_t>(_clip)].apply(_time, out);
    const float w = fade_weight();
    if (w >= 1) return;
    const std::vector<NodePose>* from = &_from_pose;
    if (_from_clip >= 0) {
        // The scratch buffer is reused between calls, so pose() must not run on two threads for
        // one player despite being const.
        rest(_scratch);
        _model->clips[static_cast<size_t>(_from_clip)].apply(_from_time, _scratch);
        from = &_scratch;
    }
    if (from->size() != n) return;
    for (size_t i = 0; i < n; ++i) out[i] = NodePose::blend((*from)[i], out[i], w);
}

const std::string& AnimPlayer::current() const {
    return _clip >= 0 ? _model->clips[static_cast<size_t>(_clip)].name : NONE;
}

bool AnimPlayer::playing() const {
    if (_clip < 0) return false;
    return _loop[static_cast<size_t>(_clip)] || _time < _model->clips[static_cast<size_t>(_clip)].duration;
}

}  // namespace zumro
