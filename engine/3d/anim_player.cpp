#include "engine/3d/anim_player.h"

#include <algorithm>
#include <cmath>

namespace zumro {

namespace {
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
    if (i == _clip) return true;
    return restart(name, blend);
}

bool AnimPlayer::restart(const std::string& name, float blend) {
    const int i = _model ? _model->find_clip(name) : -1;
    if (i < 0) return false;
    pose(_scratch);  // what is shown now is where the fade starts
    _from.swap(_scratch);
    _clip = i;
    _time = 0;
    _fade = 0;
    _blend = std::max(blend, 0.0f);
    return true;
}

void AnimPlayer::advance(float dt) {
    if (_clip < 0 || !(dt > 0)) return;
    _fade += dt;
    const AnimClip& c = _model->clips[static_cast<size_t>(_clip)];
    _time += dt * speed;
    if (_loop[static_cast<size_t>(_clip)] && c.duration > 0) {
        _time = std::fmod(_time, c.duration);
        if (_time < 0) _time += c.duration;
    } else {
        _time = std::clamp(_time, 0.0f, c.duration);
    }
}

void AnimPlayer::pose(std::vector<NodePose>& out) const {
    if (!_model) {
        out.clear();
        return;
    }
    const size_t n = _model->nodes.size();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) out[i] = _model->nodes[i].rest;
    if (_clip < 0) return;
    _model->clips[static_cast<size_t>(_clip)].apply(_time, out);
    const float w = fade_weight();
    if (w >= 1.0f || _from.size() != n) return;
    for (size_t i = 0; i < n; ++i) out[i] = NodePose::blend(_from[i], out[i], w);
}

const std::string& AnimPlayer::current() const {
    return _clip >= 0 ? _model->clips[static_cast<size_t>(_clip)].name : NONE;
}

bool AnimPlayer::playing() const {
    if (_clip < 0) return false;
    return _loop[static_cast<size_t>(_clip)] || _time < _model->clips[static_cast<size_t>(_clip)].duration;
}

}  // namespace zumro
