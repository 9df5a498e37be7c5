/*
 * Turns cave game events and state into music, effects and speech, each sent either to the shell's
 * sound manager or to the game's own files. An event passes through on_event, which plays its
 * effect and then considers a remark; voice_tick adds the lines that depend on time and state
 * rather than on one event. The attached flow supplies the clock, the skin, the play state and the
 * nearness of a cell, so before attach the event and tick handlers do nothing. Remarks share one
 * spacing clock and one random source with the pitch jitter.
 */
#include "classic/scripts/cave_audio.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "classic/scripts/cave_flow.h"
#include "engine/random.h"
#include "scripts/audio.h"
#include "scripts/mixer_backend.h"

namespace zumro::cave {

namespace {

// Null is an ordinary answer: "tube", "slide", "magic", "wall_grow" and "amoeba" have no row, so
// sfx() sends them to the own files even inside the shell.
const CaveAudio::SfxRow* sfx_row(std::string_view name) {
    for (const CaveAudio::SfxRow& r : CaveAudio::NEW_SFX)
        if (r.name == name) return &r;
    return nullptr;
}

const CaveAudio::SkinRow* skin_row(std::string_view skin, std::string_view name) {
    for (const CaveAudio::SkinRow& r : CaveAudio::SKIN_SFX)
        if (r.skin == skin && r.name == name) return &r;
    return nullptr;
}

// The plain effects of events: volume = vol + per_near x nearness; pitch
// uniform in [p0, p1] (fixed when equal). Landings and blasts have rules
// of their own.
struct EventSfx {
    EventKind kind;
    const char* name;
    double vol, per_near;
    double p0, p1;
    int gap_ms;
};
// The first row of a kind wins, so a second row for the same kind would never play. With nearness
// 0.6, slide plays at 0 + 0.5 x 0.6 = 0.3, while push stays at 0.8 wherever it happens.
constexpr EventSfx EVENT_SFX[] = {
    {EventKind::collect, "collect", 1.0, 0, 0.97, 1.08, 60},
    {EventKind::push, "push", 0.8, 0, 1, 1, 250},
    {EventKind::splash, "splash", 0.8, 0, 1, 1, 120},
    {EventKind::steam, "steam", 0, 1, 1, 1, 150},
    {EventKind::crush, "crush", 0, 1, 1, 1, 100},
    {EventKind::slide, "slide", 0, 0.5, 1, 1, 200},
    {EventKind::tube, "tube", 0.9, 0, 1, 1, 50},
    {EventKind::eat, "eat", 0, 1, 1, 1, 120},
    {EventKind::detonator, "detonator", 1.0, 0, 1, 1, 50},
    {EventKind::magic_zap, "magic", 0, 1, 1, 1, 120},
    {EventKind::wall_grow, "wall_grow", 0, 0.4, 1, 1, 300},
    {EventKind::amoeba_grow, "amoeba", 0, 0.4, 1, 1, 200},
    {EventKind::life, "life", 1.0, 0, 1, 1, 50},
    {EventKind::alert, "alert", 0, 1, 0.9, 1.05, 600},
};

// std::function needs a copyable callable, so the generator sits behind a shared_ptr and copies of
// the function continue one sequence instead of repeating it. The shift binds before the xor: the
// device's number fills the upper 32 bits and the clock is mixed over the whole.
CaveAudio::Uniform unseeded() {
    auto rng = std::make_shared<Random>(
        static_cast<uint64_t>(std::random_device{}()) << 32 ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return [rng] { return rng->next_double(); };
}

}  // namespace

// Both pointers are borrowed and may be null; make() hands over the owners afterwards.
CaveAudio::CaveAudio(CaveSoundManager* shared, CaveLocalSound* local, Uniform rand01)
    : _shared(shared), _local(local), _rand(rand01 ? std::move(rand01) : unseeded()) {}

// Defined here because the header only forward-declares SoundBackend, and the unique_ptr needs the
// full type to delete it. Members die in reverse order, so the own files' players go before the
// backend they were made on.
CaveAudio::~CaveAudio() = default;

std::unique_ptr<CaveAudio> CaveAudio::make(Audio* shell) {
    std::unique_ptr<CaveSoundManager> shared;
    std::unique_ptr<SoundBackend> own_backend;
    SoundBackend* backend = nullptr;
    // With no own file present, no sound device is opened and the local route stays null.
    if (CaveLocalSound::any_file()) {
        if (shell) {
            backend = &shell->backend();
        } else {
            own_backend = std::make_unique<MixerBackend>();
            backend = own_backend.get();
        }
    }
    if (shell) shared = std::make_unique<ShellSoundManager>(*shell);
    std::unique_ptr<CaveLocalSound> local;
    if (backend) {
        local = std::make_unique<CaveLocalSound>(*backend);
        local->load_music();
        local->load_sfx();
    }
    auto a = std::make_unique<CaveAudio>(shared.get(), local.get());
    // Moving a unique_ptr leaves its object in place, so the raw pointers given to the constructor
    // stay valid.
    a->_own_shared = std::move(shared);
    a->_own_backend = std::move(own_backend);
    a->_own_local = std::move(local);
    return a;
}

void CaveAudio::frame(double delta) {
    // Only a backend owned here is advanced; the shell's is left alone.
    if (_own_backend) _own_backend->update(delta);
}

int64_t CaveAudio::_now() const {
    // The flow's clock comes first, so gaps and windows follow the game's own time where it
    // provides one. Only differences between two readings mean anything.
    if (_flow && _flow->env.now_ms) return _flow->env.now_ms();
    using namespace std::chrono;
    return static_cast<int64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool CaveAudio::_in_play() const {
    return _flow && _flow->state == CaveState::play;
}

std::string CaveAudio::_skin() const {
    return _flow ? _flow->skin_name : std::string();
}

// ---------------------------------------------------------------- music

std::string CaveAudio::shared_track(const std::string& track) const {
    if (track == "menu") return "m_camp";
    if (track == "tension") return "m_tension";
    if (track == "victory") return "m_victory";
    if (track == "play") {
        // No cave counts as world 0, and numbers outside the table take the nearest end: world 9
        // uses entry 5.
        const int w = _flow && _flow->has_cave() ? _flow->cave().world : 0;
        return WORLD_MUSIC[static_cast<size_t>(std::clamp(w, 0, static_cast<int>(WORLD_MUSIC.size()) - 1))];
    }
    return "";
}

std::string CaveAudio::level_track() const {
    const std::string skin = _skin();
    return skin == "crystal" || skin == "ice" ? "crystal" : "mine";
}

void CaveAudio::play_music(const std::string& track) {
    if (_shared) {
        if (track == _music_cur) return;
        _music_cur = track;
        // The name is remembered even while muted, so unmuting starts the track asked for last.
        if (!_muted) _shared->play_music(shared_track(track));
        return;
    }
    // The own tracks: "tension" and "victory" have none, so the track goes on.
    const std::string name = track == "play" ? level_track() : track;
    if (name == _music_cur || !_local || !_local->has_track(name)) return;
    _music_cur = name;
    _local->set_track(name, _music_on);
}

void CaveAudio::toggle_music_mute() {
    if (_shared) {
        _muted = !_muted;
        _shared->play_music(_muted ? "" : shared_track(_music_cur));
        return;
    }
    _music_on = !_music_on;
    if (_local) _local->set_music_on(_music_on);
}

// ---------------------------------------------------------------- effects

void CaveAudio::sfx(const std::string& name, double vol, double pitch, int gap_ms) {
    if (_shared) {
        if (const SfxRow* row = sfx_row(name)) {
            std::string key(row->key);
            if (name == "explode") {
                // Chosen by the volume asked for, before the gain; a blast never reaches the skin
                // lookup.
                key = vol >= 0.6 ? "explosion" : "explosion_small";
            } else if (const SkinRow* s = skin_row(_skin(), name)) {
                if (_shared->has_takes("s_" + std::string(s->key))) key = s->key;
            }
            // Takes are looked up with the "s_" prefix but played by the bare key. Without takes,
            // control falls through to the own files. A dig at 0.7 goes out at 0.7 x 0.55 = 0.385.
            if (_shared->has_takes("s_" + key)) {
                _shared->sfx(key, vol * row->gain, pitch, gap_ms);
                return;
            }
        }
    }
    if (_local) _local->play_sfx(name, vol, pitch, gap_ms, _now());
}

void CaveAudio::sfx_for_event(const SimEvent& e) {
    if (!_flow) return;
    const double n = _flow->_near(e.x, e.y);
    switch (e.kind) {
        case EventKind::land: {
            const int h = e.extra[0];
            const int faller = e.extra[1];
            if (faller == DIAMOND) {
                sfx("land_gem", n, _u(0.95, 1.1), 50);
            } else if (faller == LOOSE) {
                sfx("land_light", n, _u(0.95, 1.1), 50);
            } else {
                // Louder with the height of the fall: h = 1 gives 0.57, h = 3 gives 0.81, h = 5
                // would give 1.05 and is capped at 1. From h = 4 the heavier sound takes over.
                const double hv = std::min(1.0, std::max(0.45, 0.45 + 0.12 * h));
                sfx(h < 4 ? "land" : "land_big", n * hv, _u(0.92, 1.05), 50);
            }
            return;
        }
        case EventKind::step:
            if (!hero_puppet) sfx("step", 0.9, _u(0.94, 1.08), 190);
            return;
        case EventKind::dig:
            if (!hero_puppet) sfx("dig", 0.7, _u(0.9, 1.15), 70);
            return;
        case EventKind::explode:
        case EventKind::burn:
            // The floor of 0.35 keeps distant blasts audible; being under 0.6, they use the small
            // explosion on the shell's route.
            sfx("explode", std::max(n, 0.35), _u(0.92, 1.05), 80);
            return;
        default:
            break;
    }
    for (const EventSfx& r : EVENT_SFX) {
        if (r.kind != e.kind) continue;
        // A fixed pitch draws no random number, which matters to a test that supplies a set
        // sequence.
        const double pitch = r.p0 == r.p1 ? r.p0 : _u(r.p0, r.p1);
        sfx(r.name, r.vol + r.per_near * n, pitch, r.gap_ms);
        return;
    }
}

// ---------------------------------------------------------------- voice

bool CaveAudio::say(const std::string& id, double gap, bool interrupt) {
    return _shared && _shared->say(id, gap, interrupt);
}

void CaveAudio::say_queue(const std::string& id) {
    if (_shared) _shared->say_queue(id);
}

void CaveAudio::stop_voice() {
    if (_shared) _shared->stop_voice();
}

void CaveAudio::set_ambience(bool underground) {
    if (_shared) _shared->set_ambience(underground, false);
}

// quota_said and last_hero_voice_ms are left out on purpose of the reset: they carry over from one
// attempt to the next.
void CaveAudio::attempt_started() {
    hurry_said = false;
    unlock_said = false;
    idle_t = 0;
    scared_was = false;
    collect_times.clear();
}

void CaveAudio::say_hero(const std::string& id, double gap, double chance) {
    if (!_in_play()) return;
    // Draws stay below 1, so a chance of 1.0 never refuses. The draw comes before the spacing test
    // and is used up even when that test then refuses.
    if (_rand() > chance) return;
    const int64_t now = _now();
    if (now - last_hero_voice_ms < HERO_SPACING_MS) return;
    // A line the manager turns down does not start the 8 s wait.
    if (say(id, gap, false)) last_hero_voice_ms = now;
}

void CaveAudio::on_event(const SimEvent& e) {
    sfx_for_event(e);
    voice_for_event(e);
}

void CaveAudio::voice_for_event(const SimEvent& e) {
    if (!_flow) return;
    switch (e.kind) {
        case EventKind::dig:
            say_hero("hero_dig", 20, 0.2);
            break;
        case EventKind::push:
            say_hero("hero_push", 20, 0.5);
            break;
        case EventKind::collect: {
            const int64_t now = _now();
            collect_times.push_back(now);
            // Pick-ups at 0, 3000 and 6500 ms leave two in the window, since the first is 6500 ms
            // old; at 0, 3000 and 6000 ms all three count.
            while (!collect_times.empty() && now - collect_times.front() > MANY_WINDOW_MS)
                collect_times.pop_front();
            if (collect_times.size() >= 3 && _in_play()) {
                // Cleared only once the line is accepted, so the next pick-up within the window
                // tries again.
                if (say("hero_many", 25, false)) collect_times.clear();
            } else {
                say_hero("diamond", 40, 0.4);
            }
            break;
        }
        case EventKind::alert:
            say_hero("hero_spotted", 6, 1.0);
            break;
        case EventKind::monster_down:
            if (_flow->_near(e.x, e.y) > 0.3) say_hero("hero_trap", 10, 1.0);
            break;
        case EventKind::explode:
            if (_flow->sim.player_idx >= 0 && _flow->_near(e.x, e.y) > 0.6) say_hero("hero_blast_1", 12, 0.8);
            break;
        case EventKind::splash:
            say_hero("hero_swim", 15, 1.0);
            break;
        case EventKind::life:
            say_queue("ui_life");
            break;
        default:
            break;
    }
}

void CaveAudio::voice_tick(double delta) {
    if (!_flow) return;
    const CaveFlow& f = *_flow;
    const Sim& sim = f.sim;
    if (f.state != CaveState::play || sim.player_idx < 0) {
        idle_t = 0;
        return;
    }
    const bool scared = f._falling_above();
    // Fires on the change from calm to danger, not on each frame under a falling rock. A refused
    // remark waits until the danger has passed and returned.
    if (scared && !scared_was) say_hero("hero_scared", 6, 1.0);
    scared_was = scared;

    const size_t at = static_cast<size_t>(sim.player_idx);
    const bool moved = at < sim.dirv.size() && sim.dirv[at] != -1;
    if (f.input.any_held() || moved) {
        idle_t = 0;
    } else {
        idle_t += delta;
        if (idle_t > IDLE_S) {
            // Reset whether or not the remark starts, so the next try comes after another full
            // wait.
            idle_t = 0;
            say_hero("hero_idle", 25, 1.0);
        }
    }

    // Levels that start with less than 40 s get no warning, and neither does a clock already at 0.
    if (!hurry_said && sim.time_left <= 10 && sim.time_left > 0 && f.level_start_time >= 40) {
        hurry_said = true;
        say("ui_hurry", 0, true);
    }

    if (!unlock_said && sim.unlocked && !sim.level_complete) {
        unlock_said = true;
        if (f.has_cave() && f.cave().tutorial) {
            // A tutorial cave leaves quota_said untouched, so the fuller quota line is still kept
            // for the first ordinary cave; later ones hear only the door line.
            say("les_open", 0, true);
        } else if (!quota_said) {
            quota_said = true;
            say("ui_quota", 0, true);
            say_queue("ui_door");
        } else {
            say("ui_door", 0, true);
        }
    }
}

void CaveAudio::voice_complete(int stars) {
    if (_flow && _flow->has_cave() && _flow->cave().tutorial) {
        say("les_done", 0, true);
        return;
    }
    say("ui_complete", 0, true);
    // The star line is queued to follow the result; a count outside 1 to 3 adds none.
    if (stars >= 1 && stars <= 3) say_queue("ui_star" + std::to_string(stars));
}

void CaveAudio::voice_death() {
    const bool lesson = _flow && _flow->has_cave() && _flow->cave().tutorial;
    say(lesson ? "les_fail" : "death", 0, true);
}

}  // namespace zumro::cave
