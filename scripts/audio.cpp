/*
 * Indexes sound files by key and plays them through a backend, with separate players for effects,
 * music, ambience beds and voice. Requests find their takes in the index, pick one at random or by
 * exact key, and load it through a shared stream cache. They only set things going: process() must
 * run each frame to move fades, bed levels and ducking towards their targets. Ducking changes bus
 * volumes while fades change player volumes, so the two add up without disturbing each other.
 * start() has to come first, as it makes the players that the other calls use.
 */
#include "scripts/audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "scripts/assets.h"

namespace fs = std::filesystem;

namespace zumro {

namespace {

constexpr float SILENT_DB = -80.0f;
constexpr double MUSIC_LOW_DB = -60.0;
constexpr double DUCK_IN_DB_S = 30.0;
// Ducking goes down faster than it comes back: the full 7 dB takes about 0.23 s in and 0.58 s out.
constexpr double DUCK_OUT_DB_S = 12.0;
constexpr double AMB_RATE = 0.8;  // level per second

bool starts_with(const std::string& s, const std::string& p) {
    return s.rfind(p, 0) == 0;
}
bool ends_with(const std::string& s, const std::string& p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// A whole number, optionally signed: the rest of a take's key.
bool is_whole_number(const std::string& s) {
    size_t i = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// 20·log10 of a level clamped to 0..1; silence for nothing at all.
double level_db(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v > 0.0 ? 20.0 * std::log10(v) : SILENT_DB;
}

// NaN and both infinities give 0, so a broken level turns into silence and not into full volume.
double clamp01(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

// Beds and music loop, except victory and defeat pieces, which play once. The test is by prefix,
// so "m_victory_2" also plays once.
bool loops_by_key(const std::string& key) {
    if (starts_with(key, "a_")) return true;
    return starts_with(key, "m_") && !starts_with(key, "m_victory") && !starts_with(key, "m_defeat");
}

}  // namespace

double Audio::mix_trim(const std::string& bus) {
    if (bus == "Music") return -4.0;
    if (bus == "SFX") return -1.5;
    if (bus == "Ambience") return -2.0;
    return 0.0;
}

std::string Audio::fallback(const std::string& effect) {
    if (effect == "level_complete") return "star_earn";
    if (effect == "steam_hiss") return "lava_hiss";
    return "";
}

// Keeps only a reference to the backend, which must outlive this object: the destructor still
// calls it to free players and sounds.
Audio::Audio(SoundBackend& backend, ClockMs clock, std::optional<uint64_t> seed, PathLookup fs_path)
    : _backend(backend), _clock(std::move(clock)), _seed(seed), _fs_path(std::move(fs_path)) {
    if (!_clock) {
        _clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
    if (!_fs_path) _fs_path = [](const std::string& p) { return Assets::fs_path(p); };
    name = "Audio";
}

Audio::Audio(std::unique_ptr<SoundBackend> backend, ClockMs clock, std::optional<uint64_t> seed,
             PathLookup fs_path)
    : Audio(*backend, std::move(clock), seed, std::move(fs_path)) {
    // Ownership is taken after the delegated constructor has bound the reference. Moving the
    // pointer doesn't move the backend, so the reference stays good.
    _own_backend = std::move(backend);
}

// Runs just as well when start() never did: the pool is then empty and the single players are
// NONE, which the loop skips. Players are freed before the sounds they were given.
Audio::~Audio() {
    // The players die with the manager (the voice player's callback points at it).
    if (_voice != SoundBackend::NONE) _backend.set_on_finished(_voice, nullptr);
    std::vector<SoundBackend::PlayerId> mine = _sfx_pool;
    for (SoundBackend::PlayerId p : {_music_a, _music_b, _voice}) mine.push_back(p);
    for (auto& [key, p] : _amb_players) mine.push_back(p);
    for (SoundBackend::PlayerId p : mine)
        if (p != SoundBackend::NONE) _backend.free_player(p);
    _clear_streams();
}

void Audio::start() {
    if (_started) return;
    _started = true;
    if (_seed) {
        _rng.seed(*_seed);
    } else {
        auto wall = std::chrono::system_clock::now().time_since_epoch().count();
        _rng.seed(static_cast<uint64_t>(wall) ^ static_cast<uint64_t>(_clock()));
    }
    // The buses come before the players that are made on them, and reload() comes last because it
    // makes the bed players on "Ambience".
    setup_buses();
    for (int i = 0; i < MAX_FX; ++i) _sfx_pool.push_back(_backend.make_player("SFX"));
    _music_a = _backend.make_player("Music");
    _music_b = _backend.make_player("Music");
    _music_front = _music_a;
    _voice = _backend.make_player("Voice");
    _backend.set_on_finished(_voice, [this] { _on_voice_finished(); });
    reload();
}

void Audio::setup_buses() {
    for (const char* name : BUS_NAMES)
        if (!_backend.has_bus(name)) _backend.add_bus(name);
    // Added only while master has no effect at all, so calling this again doesn't stack a second
    // limiter.
    if (_backend.master_effect_count() == 0) _backend.add_master_limiter(-3.0f, -1.0f);
    apply_volumes();
}

void Audio::apply_volumes() {
    for (const char* name : BUS_NAMES) {
        if (!_backend.has_bus(name)) continue;
        auto it = volumes.find(name);
        double v = it == volumes.end() ? 0.0 : clamp01(it->second);
        double db = SILENT_DB;
        if (v > 0.001) {
            std::string bus = name;
            double duck = bus == "Music" || bus == "Ambience" ? duck_db
                          : bus == "SFX"                      ? duck_db * SFX_DUCK
                                                              : 0.0;
            db = 20.0 * std::log10(v) + mix_trim(bus) + duck;
        }
        _backend.set_bus_volume_db(name, static_cast<float>(db));
    }
}

void Audio::set_volume(const std::string& bus, double v) {
    volumes[bus] = clamp01(v);
    apply_volumes();
}

void Audio::_clear_streams() {
    for (auto& [key, id] : _streams) _backend.release(id);
    _streams.clear();
}

std::vector<std::string> Audio::_list_folder(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::path dir = _fs_path(root + "/" + folder);
    if (!fs::is_directory(dir, ec)) return names;
    // An error partway ends the loop and keeps the names read so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());  // the listing order is the file system's own
    return names;
}

void Audio::reload() {
    entries.clear();
    _clear_streams();
    _variants_cache.clear();

    nlohmann::json index = nlohmann::json::object();
    // The index file describes the default root only; any other root is always listed from its
    // folders.
    if (root == "res://audio") {
        std::ifstream in(_fs_path("res://assets_index.json"), std::ios::binary);
        if (in) {
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
            if (!doc.is_discarded() && doc.is_object() && doc.contains("audio") && doc["audio"].is_object())
                index = doc["audio"];
        }
    }
    for (const char* folder : SUBS) {
        std::vector<std::string> names;
        // The choice is made per folder: an array in the index is final even when empty, while a
        // folder the index lacks is listed from disk.
        if (index.contains(folder) && index[folder].is_array()) {
            for (const auto& n : index[folder])
                if (n.is_string()) names.push_back(n.get<std::string>());
        } else {
            names = _list_folder(folder);
        }
        for (std::string name : names) {
            // Turns "s_dig.ogg.import" into "s_dig.ogg", so a folder holding only the import
            // record still yields the key "s_dig". When both names are there, they write the same
            // entry twice.
            if (ends_with(name, ".import")) name.resize(name.size() - 7);
            if (!ends_with(name, ".ogg")) continue;
            std::string key = name.substr(0, name.size() - 4);
            // Keys carry no folder, so when two folders hold the same file name, the later one in
            // SUBS wins.
            entries[key] = root + "/" + folder + "/" + name;
        }
    }
    // Effects are loaded up front, so that a first play doesn't have to wait for decoding.
    for (const auto& [key, path] : entries)
        if (starts_with(key, "s_")) get_stream(key);

    for (auto& [key, p] : _amb_players) _backend.free_player(p);
    _amb_players.clear();
    amb_target.clear();
    for (const char* key : AMBIENCE) {
        SoundBackend::SoundId s = get_stream(key);
        if (s == SoundBackend::NONE) continue;
        SoundBackend::PlayerId p = _backend.make_player("Ambience");
        if (p == SoundBackend::NONE) continue;
        _backend.set_sound(p, s);
        // Beds run from here on at silence and are only turned up and down later, so a bed never
        // has to be started when its hazard comes near. Targets go back to 0 and hold until
        // someone sets them again.
        _backend.set_volume_db(p, SILENT_DB);
        _backend.play(p);
        _amb_players[key] = p;
        amb_target[key] = 0.0;
    }
}

SoundBackend::SoundId Audio::get_stream(const std::string& key) {
    auto hit = _streams.find(key);
    if (hit != _streams.end()) return hit->second;
    auto e = entries.find(key);
    if (e == entries.end()) return SoundBackend::NONE;
    // Effects live decoded in memory; music, beds and voice lines stream.
    SoundBackend::SoundId s = _backend.load(_fs_path(e->second), !starts_with(key, "s_"), loops_by_key(key));
    if (s == SoundBackend::NONE) return s;  // not cached: the next request tries again
    _streams[key] = s;
    return s;
}

// The reference points into the cache: it survives further calls, since map nodes don't move, but
// not reload(), which clears the cache. Empty results are cached as well, so a key added to
// entries by hand can go unseen until then.
const std::vector<std::string>& Audio::variants(const std::string& base) {
    auto hit = _variants_cache.find(base);
    if (hit != _variants_cache.end()) return hit->second;
    std::vector<std::string> v;
    const std::string prefix = base + "_";
    for (const auto& [key, path] : entries)
        if (key == base || (starts_with(key, prefix) && is_whole_number(key.substr(prefix.size()))))
            v.push_back(key);
    std::sort(v.begin(), v.end());  // as text: take 10 before take 2
    return _variants_cache[base] = std::move(v);
}

std::string Audio::sfx(const std::string& event, double vol, double pitch, int gap_ms) {
    // Written as a negation so that a NaN volume is refused along with the near-silent ones.
    if (!(vol > 0.02)) return "";
    const std::vector<std::string>* takes = &variants("s_" + event);
    std::string repl = fallback(event);
    if (takes->empty() && !repl.empty()) takes = &variants("s_" + repl);
    // Last resort: the event taken as a whole key, which lets a caller pass "s_dig" as well as
    // "dig".
    if (takes->empty()) takes = &variants(event);
    if (takes->empty()) return "";

    int64_t now = _clock();
    auto last = _sfx_last.find(event);
    int64_t then = last == _sfx_last.end() ? -100000 : last->second;
    // The gap belongs to the event and not to the take or its replacement. With 60 ms and a last
    // play at 1000, a call at 1050 is dropped and one at 1060 goes through.
    if (now - then < gap_ms) return "";
    _sfx_last[event] = now;  // counts even when no player is free

    const std::string& key = (*takes)[_rng.below(static_cast<uint32_t>(takes->size()))];
    SoundBackend::SoundId s = get_stream(key);
    if (s == SoundBackend::NONE) return "";
    return _start_idle_sfx(s, vol, pitch, true) ? key : "";  // all twelve busy: dropped, nothing cut off
}

// Bypasses the gap, the volume threshold and the pitch variation of sfx(), but shares its players,
// so it also returns false when all are busy.
bool Audio::play_exact(const std::string& key, double vol) {
    SoundBackend::SoundId s = get_stream(key);
    if (s == SoundBackend::NONE) return false;
    return _start_idle_sfx(s, vol, 1.0, false);
}

bool Audio::_start_idle_sfx(SoundBackend::SoundId s, double vol, double pitch, bool vary) {
    for (SoundBackend::PlayerId p : _sfx_pool) {
        if (_backend.is_playing(p)) continue;
        _backend.set_sound(p, s);
        // Effects sit 3 dB below their nominal level: vol 1.0 plays at -3 dB and 0.5 at about -9
        // dB.
        _backend.set_volume_db(p, static_cast<float>(level_db(vol) - 3.0));
        // The pitch is drawn only for a take that plays.
        _backend.set_pitch(p, static_cast<float>(vary ? pitch * (0.97 + 0.06 * _rng.next_double()) : pitch));
        _backend.play(p);
        return true;
    }
    return false;
}

void Audio::_fade(SoundBackend::PlayerId p, double to_db, double seconds, bool stop_after) {
    _fades.erase(p);  // a new fade takes over from the running one
    if (!(seconds > 0.0)) {
        _backend.set_volume_db(p, static_cast<float>(to_db));
        if (stop_after) _backend.stop(p);
        return;
    }
    // Starts from the player's present volume, so taking over a half-finished fade makes no jump.
    // The duration is above zero here, which the division in _step_fades() relies on.
    _fades[p] = Fade{_backend.volume_db(p), to_db, seconds, 0.0, stop_after};
}

void Audio::_step_fades(double delta) {
    for (auto it = _fades.begin(); it != _fades.end();) {
        Fade& f = it->second;
        f.elapsed += delta;
        double t = std::min(1.0, f.elapsed / f.duration);
        // Linear in decibels: from -60 to 0 over 1.6 s, the level after 0.4 s is -45 dB.
        _backend.set_volume_db(it->first, static_cast<float>(f.from_db + (f.to_db - f.from_db) * t));
        if (t < 1.0) {
            ++it;
            continue;
        }
        if (f.stop_after) _backend.stop(it->first);
        it = _fades.erase(it);
    }
}

void Audio::play_music(const std::string& name, double fade) {
    // The name is compared, not the take, so asking again for the current piece neither restarts
    // it nor draws another take. An empty name fades to silence.
    if (name == music_current) return;
    std::string take;
    if (!name.empty()) {
        const std::vector<std::string>& takes = variants(name);
        if (!takes.empty()) take = takes[_rng.below(static_cast<uint32_t>(takes.size()))];
    }
    _music_to(name, take, fade);
}

void Audio::play_music_take(const std::string& key, double fade) {
    if (key == music_current) return;
    _music_to(key, entries.count(key) ? key : "", fade);
}

void Audio::_music_to(const std::string& name, const std::string& take, double fade) {
    // Recorded even when nothing can be played, so repeated requests for a missing piece stop at
    // the callers' first test.
    music_current = name;
    SoundBackend::PlayerId old = _music_front;
    _music_front = old == _music_a ? _music_b : _music_a;
    _fade(old, MUSIC_LOW_DB, fade, true);
    if (take.empty()) return;
    SoundBackend::SoundId s = get_stream(take);
    if (s == SoundBackend::NONE) return;
    // The incoming player may still be fading out from the previous switch, and that fade would
    // end by stopping it. It is dropped only once the new sound has loaded; otherwise the fade-out
    // runs on.
    _fades.erase(_music_front);
    _backend.set_sound(_music_front, s);
    // Set before the fade, which reads its starting level from the player.
    _backend.set_volume_db(_music_front, static_cast<float>(MUSIC_LOW_DB));
    _backend.play(_music_front);
    _fade(_music_front, 0.0, fade, false);
}

std::string Audio::music_playing() const {
    return _music_front != SoundBackend::NONE && _backend.is_playing(_music_front) ? music_current : "";
}

// Hazard beds grow with the cell count up to a ceiling: 25 water cells give 0.5, and 50 or more
// give 1.0. The beds not named here, such as "a_birds", keep the target last written to
// amb_target.
void Audio::set_ambience(bool underground, bool surface, const AmbienceCounts& counts) {
    amb_target["a_cave"] = underground ? 0.9 : 0.0;
    amb_target["a_surface"] = surface ? 0.8 : 0.0;
    amb_target["a_water"] = clamp01(counts.water / 50.0);
    amb_target["a_lava"] = clamp01(counts.lava / 25.0);
    amb_target["a_gas"] = clamp01(counts.gas / 25.0);
    amb_target["a_fire"] = clamp01(counts.fire / 12.0);
}

SoundBackend::PlayerId Audio::amb_player(const std::string& key) const {
    auto it = _amb_players.find(key);
    return it == _amb_players.end() ? SoundBackend::NONE : it->second;
}

bool Audio::voice_playing() const {
    return _voice != SoundBackend::NONE && _backend.is_playing(_voice);
}

void Audio::process(double delta) {
    // The negated test turns away NaN as well as negative steps, either of which would upset the
    // levels and fades below.
    if (!_started || !(delta >= 0.0)) return;
    _backend.update(delta);
    auto vv = volumes.find("Voice");
    // No ducking for a voice bus at 0.05 or less: the other sounds shouldn't dip for a line nobody
    // can hear.
    double want = voice_playing() && vv != volumes.end() && vv->second > 0.05 ? duck_want : 0.0;
    if (duck_db != want) {
        double step = (want < duck_db ? DUCK_IN_DB_S : DUCK_OUT_DB_S) * delta;
        duck_db = want < duck_db ? std::max(want, duck_db - step) : std::min(want, duck_db + step);
        apply_volumes();
    }
    for (auto& [key, p] : _amb_players) {
        double db = _backend.volume_db(p);
        // The level is read back from the player's volume, so no copy of it is kept. Anything at
        // -79 dB or below counts as exactly 0, which makes SILENT_DB a clean starting point for
        // the next rise.
        double level = db > -79.0 ? std::pow(10.0, db / 20.0) : 0.0;
        auto t = amb_target.find(key);
        double target = t == amb_target.end() ? 0.0 : clamp01(t->second);
        double max_step = AMB_RATE * delta;
        // Moves in linear level, not decibels, and stops at the target: a 0.1 s frame changes it
        // by at most 0.08.
        level = level < target ? std::min(target, level + max_step) : std::max(target, level - max_step);
        _backend.set_volume_db(p, level < 0.002 ? SILENT_DB : static_cast<float>(20.0 * std::log10(level)));
    }
    _step_fades(delta);
}

void Audio::_start_voice(SoundBackend::SoundId s) {
    // A line of 1.6 s or more ducks by 7 dB and a shorter one by 3.5. process() picks the value up
    // and eases towards it.
    duck_want = _backend.length_s(s) >= DUCK_SHORT_S ? DUCK_DB : DUCK_SHORT_DB;
    _backend.set_sound(_voice, s);  // cuts off a line that plays, without starting the queue
    _backend.play(_voice);
}

// The gap is in seconds and counted per line id; interrupt overrides a playing line but not the
// gap. Unlike sfx(), a refused or failed call leaves the time untouched, so the next try isn't
// held back. Lines already queued stay queued.
bool Audio::say(const std::string& id, double gap, bool interrupt) {
    if (_voice == SoundBackend::NONE) return false;
    const std::vector<std::string>& takes = variants("vo_" + id);
    if (takes.empty()) return false;
    double now = _now_s();
    auto last = _voice_last.find(id);
    if (now - (last == _voice_last.end() ? -1000.0 : last->second) < gap) return false;
    if (_backend.is_playing(_voice) && !interrupt) return false;
    SoundBackend::SoundId s = get_stream(takes[_rng.below(static_cast<uint32_t>(takes.size()))]);
    if (s == SoundBackend::NONE) return false;
    _voice_last[id] = now;
    voice_current = id;
    _start_voice(s);
    return true;
}

bool Audio::say_exact(const std::string& key) {
    if (_voice == SoundBackend::NONE) return false;
    SoundBackend::SoundId s = get_stream(key);
    if (s == SoundBackend::NONE) return false;
    // Cleared only after the sound has loaded, so a bad key leaves the running line and its queue
    // alone.
    voice_queue.clear();
    voice_current = starts_with(key, "vo_") ? key.substr(3) : key;
    _start_voice(s);
    return true;
}

void Audio::say_queue(const std::string& id) {
    // Unknown ids are dropped at once and never take a place in the queue.
    if (!has_voice(id)) return;
    if (voice_playing())
        voice_queue.push_back(id);
    else
        say(id, 0.0);
}

// Starts the next queued line that can play, passing over those that fail to load. The backend
// must already report the voice player as stopped when it calls this; otherwise say() refuses each
// line and the loop empties the queue.
void Audio::_on_voice_finished() {
    while (!voice_queue.empty()) {
        std::string id = voice_queue.front();
        voice_queue.pop_front();
        if (say(id, 0.0)) break;
    }
}

void Audio::stop_voice() {
    // The queue is emptied before the stop, so that a finish callback set off by it would find
    // nothing to start.
    voice_queue.clear();
    if (_voice != SoundBackend::NONE) _backend.stop(_voice);
    voice_current = "";
}

}  // namespace zumro
