// Stand-ins for the play modes whose scenes are not built yet: each is the
// least node that honours its mode's contract. It takes the fields the
// shell writes, and in its ready step hands control straight back the way
// its mode leaves (back_to_menu, back_from_platformer, back_from_racing) with
// a toast that says the mode is not ready; run stand-alone (no shell), it
// says so on standard output and quits, as a stand-alone mode does when left.
//
//   GameFactory games = StubGames::factory();
//   games.classic = make_game_node<cave::Game>;    // once the cave game lands
//
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "scripts/game_node.h"

namespace zumro {

class StubGame : public Node {
public:
    AppHost* app = nullptr;
    void ready() override;
    // The toast a stand-in shows, for a mode's title.
    static std::string not_ready_text(std::string_view title);

protected:
    StubGame(std::string_view title) : _title(title) {}
    virtual void hand_back() { app->back_to_menu(); }

private:
    std::string_view _title;
};

class StubCaveGame : public StubGame {
public:
    StubCaveGame() : StubGame("كنوز المغارات") {}
    std::string game_mode;
    std::vector<int> story_caves;
    std::function<void()> story_done;
};

class StubDigGame : public StubGame {
public:
    StubDigGame() : StubGame("حفّار المنجم") {}
    int story_level = -1;
    std::function<void()> story_done;
};

class StubRunGame : public StubGame {
public:
    StubRunGame() : StubGame("زمرو فوق الأرض") {}
    int level_g = 0;

protected:
    void hand_back() override { app->back_from_platformer(); }
};

class StubRaceGame : public StubGame {
public:
    StubRaceGame() : StubGame("سباق التلال") {}
    int level_g = 0;

protected:
    void hand_back() override { app->back_from_racing(); }
};

class StubGames {
public:
    static GameFactory factory();
};

}  // namespace zumro
