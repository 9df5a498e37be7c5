// A sound backend that only records: the sound manager's rules are tested on it.
//
// A "sound file" here is a text file holding its length in seconds ("1.2");
// one beginning "broken" does not load. finish(p) ends a take by itself.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scripts/audio_backend.h"

namespace zumro::test {

// Keeps everything the sound manager asks for in public containers that a test can read directly.
// Loading appends a Take and making a player appends a Player, and the ids handed out are indexes
// into those two vectors. No clock runs here: a started player stays playing until it is stopped,
// given another sound, freed or ended through finish(), whatever length its take has. Ids are used
// as indexes without a range check, so they must come from this same object.
class FakeSoundBackend : public SoundBackend {
public:
    struct Take {
        std::string path;
        bool streamed = false;
        bool loop = false;
        double length_s = 1.0;
    };
    struct Player {
        std::string bus;
        SoundId sound = NONE;
        bool playing = false;
        float volume_db = 0.0f;
        float pitch = 1.0f;
        int plays = 0;
        std::function<void()> on_finished;
    };

    std::vector<std::string> buses;  // in the order added
    std::map<std::string, float> bus_db;
    int limiters = 0;
    float limiter_threshold = 0, limiter_ceiling = 0;
    std::vector<Take> takes;
    std::map<std::string, int> load_calls;  // by path
    std::vector<Player> players;

    bool has_bus(const std::string& name) const override {
        for (const auto& b : buses)
            if (b == name) return true;
        return false;
    }
    void add_bus(const std::string& name) override { buses.push_back(name); }
    int master_effect_count() const override { return limiters; }
    void add_master_limiter(float threshold_db, float ceiling_db) override {
        ++limiters;
        limiter_threshold = threshold_db;
        limiter_ceiling = ceiling_db;
    }
    // Keeps the last volume for each name, even for a bus that was never added.
    void set_bus_volume_db(const std::string& name, float db) override { bus_db[name] = db; }

    SoundId load(const std::string& file_path, bool streamed, bool loop) override {
        // Counted before the file is opened, so failed loads show up too and a test can tell a
        // retry from a cached result.
        ++load_calls[file_path];
        std::ifstream in(file_path);
        if (!in) return NONE;
        std::stringstream text;
        text << in.rdbuf();
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        if (text.str().rfind("broken", 0) == 0) return NONE;
        Take t{file_path, streamed, loop, 1.0};
        // An empty file or text that is no number keeps the length of 1.0, and the load still
        // succeeds.
        try {
            if (!text.str().empty()) t.length_s = std::stod(text.str());
        } catch (...) {
        }
        takes.push_back(t);
        return static_cast<SoundId>(takes.size() - 1);
    }
    // The take stays in place, since erasing it would shift the ids of later ones.
    void release(SoundId) override {}
    double length_s(SoundId s) const override {
        return s >= 0 ? takes[static_cast<size_t>(s)].length_s : 0.0;
    }

    PlayerId make_player(const std::string& bus) override {
        Player p;
        p.bus = bus;
        players.push_back(p);
        return static_cast<PlayerId>(players.size() - 1);
    }
    void free_player(PlayerId p) override {
        // The slot is reset but not removed, so other players keep their ids; the bus name marks
        // it for the tests.
        at(p) = Player();
        at(p).bus = "(freed)";
    }
    void set_sound(PlayerId p, SoundId s) override {
        // Changing the sound ends playback without calling on_finished, as stop() does; only
        // finish() calls it.
        at(p).playing = false;
        at(p).sound = s;
    }
    void play(PlayerId p) override {
        at(p).playing = true;
        ++at(p).plays;
    }
    void stop(PlayerId p) override { at(p).playing = false; }
    bool is_playing(PlayerId p) const override { return players[static_cast<size_t>(p)].playing; }
    void set_volume_db(PlayerId p, float db) override { at(p).volume_db = db; }
    float volume_db(PlayerId p) const override { return players[static_cast<size_t>(p)].volume_db; }
    void set_pitch(PlayerId p, float pitch) override { at(p).pitch = pitch; }
    void set_on_finished(PlayerId p, std::function<void()> fn) override { at(p).on_finished = std::move(fn); }

    // The reference points into the vector, so it must not be kept across make_player, which may
    // move the players.
    Player& at(PlayerId p) { return players[static_cast<size_t>(p)]; }
    // The file name of what a player holds ("" for nothing).
    std::string file_of(PlayerId p) {
        SoundId s = at(p).sound;
        if (s < 0) return "";
        const std::string& path = takes[static_cast<size_t>(s)].path;
        // With no slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
        // returned.
        return path.substr(path.find_last_of('/') + 1);
    }
    // The take ends by itself.
    void finish(PlayerId p) {
        // Cleared before the callback, so that the callback sees the player as idle and a play()
        // from within it is not undone.
        at(p).playing = false;
        if (at(p).on_finished) at(p).on_finished();
    }
};

}  // namespace zumro::test
