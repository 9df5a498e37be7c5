/*
 * Decides which sounds the scene asks for and when, leaving playback to the SoundService; with no
 * service, requests do nothing. Two timers in update_audio choose music and ambience from the
 * scene fields and the bodies, while footsteps watches the digger's motion for steps and voice
 * lines. Remarks sent through say_hero share one gap, and danger music follows a deadline that
 * wish_tension pushes forward.
 */
#include "scripts/dig_sound.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "scripts/pabo.h"
#include "scripts/run.h"

namespace zumro::dig {

DigSoundDirection::DigSoundDirection(SoundService* svc, const DigSceneState* f,
                                     std::function<int64_t()> clock_ms, uint64_t seed)
    : service(svc), fields(f), _clock(std::move(clock_ms)), _rng(seed) {
    if (!_clock)
        _clock = [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        };
}

void DigSoundDirection::apply_volumes(Audio& audio, const Progress& progress) {
    for (const char* bus : Audio::BUS_NAMES) {
        auto it = progress.audio_volumes.find(bus);
        if (it != progress.audio_volumes.end()) audio.volumes[bus] = it->second;
    }
    audio.apply_volumes();
}

void DigSoundDirection::sfx(std::string_view key, double vol, double pitch, int gap_ms) {
    if (service) service->sfx(std::string(key), vol, pitch, gap_ms);
}

bool DigSoundDirection::say(std::string_view id, double gap, bool interrupt) {
    return service && service->say(std::string(id), gap, interrupt);
}

bool DigSoundDirection::say_hero(std::string_view id, double gap, double chance) {
    if (!_in_play() || !_alive()) return false;
    if (_rng.next_double() > chance) return false;
    const int64_t now = now_ms();
    // The mark starts at -100000, so even a clock starting at 0 lets the first remark pass: 100000
    // is not below 8000.
    if (now - last_hero_voice_ms < HERO_GAP_MS) return false;
    if (!say(id, gap, false)) return false;
    last_hero_voice_ms = now;
    return true;
}

// Pickups at 0, 2000 and 6000 ms make a streak, since a time is dropped only when more than 6000
// old. If hero_many is refused the times stay, so the next diamond can try again.
void DigSoundDirection::diamond_voice() {
    const int64_t now = now_ms();
    diamond_times.push_back(now);
    while (!diamond_times.empty() && now - diamond_times.front() > STREAK_MS) diamond_times.pop_front();
    if (static_cast<int>(diamond_times.size()) >= STREAK) {
        if (say("hero_many", 25, false)) diamond_times.clear();
    } else {
        say_hero("diamond", 40, 0.4);
    }
}

void DigSoundDirection::stop_voice() {
    if (service) service->stop_voice();
}

void DigSoundDirection::wish_tension(double seconds) {
    // max keeps a short wish from cutting a longer one: 3 s asked while 10 remain changes nothing.
    tension_until = std::max(tension_until, now_ms() / 1000.0 + seconds);
}

void DigSoundDirection::new_game() {
    diamond_times.clear();
    voice_idle_t = 0;
}

std::string DigSoundDirection::first_music(std::initializer_list<std::string_view> names) {
    if (!service) return {};
    for (std::string_view n : names)
        if (service->has_music(std::string(n))) return std::string(n);
    return {};
}

std::string DigSoundDirection::music_for_state(const DigBodies& b) {
    if (!fields || fields->dev_mode) return {};
    const std::string& mode = fields->mode;
    // Returning the last wish keeps the pause from starting a new choice of music.
    if (mode == "pause") return music_want;
    if (mode == "result") return first_music({"m_victory", "m_camp"});
    if (mode != "play" || !b.pabo || !b.run || b.run->in_camp) return first_music({"m_camp"});
    // Four rows make one step of depth: row 170 gives (170 - 70) / 4 = 25, the first deep one, and
    // rows above 70 count as 0.
    const int depth = std::max(0, cell_of(b.pabo->pos.y) - SURFACE_ROW) / 4;
    const double until = std::max(tension_until, fields->tension_until);
    const bool danger = b.run->air_fraction() < Run::LOW_AIR_FRACTION || now_ms() / 1000.0 < until;
    if (danger && service && service->has_music("m_tension")) return "m_tension";
    if (depth >= DEEP_METRES) return first_music({"m_mine_deep", "m_mine_shallow"});
    return first_music({"m_mine_shallow", "m_mine_deep"});
}

void DigSoundDirection::update_audio(double delta, const DigBodies& b) {
    if (!service) return;
    music_timer -= delta;
    if (music_timer <= 0) {
        music_timer = MUSIC_EVERY_S;
        const bool muted = muted_music || (fields && fields->muted_music);
        const std::string wish = muted ? std::string() : music_for_state(b);
        if (wish != music_want) {
            music_want = wish;
            _want_steps = 0;
        } else {
            ++_want_steps;
        }
        // A new wish starts at 0 steps, so under HOLD_S it plays on the third repeat (3 x 0.4 =
        // 1.2 s). Leaving m_tension takes 15 repeats, 6.0 s, and the 1e-9 below keeps rounding
        // from adding another.
        music_want_t = _want_steps * MUSIC_EVERY_S;
        const std::string current = service->music_current();
        const double hold = current == "m_tension" && wish != "m_tension" ? TENSION_HOLD_S : HOLD_S;
        if (wish != current && music_want_t + 1e-9 >= hold) service->play_music(wish);
    }

    amb_timer -= delta;
    if (amb_timer <= 0) {
        amb_timer = AMBIENCE_EVERY_S;
        const bool play = _in_play() && b.pabo;
        AmbienceCounts counts;
        int cy = 0;
        if (play) {
            cy = cell_of(b.pabo->pos.y);
            if (b.world) counts = Audio::scan_around(*b.world, cell_of(b.pabo->pos.x), cy - 6, 18);
        }
        // Both comparisons are strict, so rows 80 to 86 have neither bed; outside play both are
        // off and the counts stay empty.
        service->set_ambience(play && cy > UNDERGROUND_ROW, play && cy < SURFACE_BED_ROW, counts);
    }
}

void DigSoundDirection::footsteps(double dt, const DigBodies& b, bool has_rig) {
    if (!b.pabo) return;
    const Pabo& p = *b.pabo;
    // Runs down while standing too, so the first stride after a rest sounds at once.
    step_t -= dt;
    if (!has_rig && p.on_ground && std::abs(p.vel.x) > 40.0 && step_t <= 0) {
        step_t = 0.3;
        sfx("step", 0.5, 0.9 + 0.2 * _rng.next_double(), 100);
    }
    if (p.gas_t > 0.4) say("gas", 20);
    if (p.vel.y > 700.0 && !p.in_water) say_hero("hero_scared", 8, 1);
    const bool digging = fields && fields->dig_held;
    if (p.on_ground && std::abs(p.vel.x) < 5.0 && !digging && _alive()) {
        voice_idle_t += dt;
        if (voice_idle_t > IDLE_S) {
            // Cleared before asking, so a refused remark waits for another full spell of
            // stillness.
            voice_idle_t = 0;
            say_hero("hero_idle", 30, 1);
        }
    } else {
        voice_idle_t = 0;
    }
}

}  // namespace zumro::dig
