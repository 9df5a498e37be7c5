/*
 * Hands control back to the shell from ready(), then has it show the toast; without a shell it
 * prints a line and quits the tree.
 */
#include "scripts/stub_games.h"

#include <cstdio>

#include "engine/scene_tree.h"

namespace zumro {

std::string StubGame::not_ready_text(std::string_view title) {
    return "«" + std::string(title) + "» لسّا عم نشتغل عليها، قريباً بتقدر تلعبها";
}

void StubGame::ready() {
    if (!app) {
        // Stand-alone (a developer start): leaving quits the program.
        std::printf("zumro: %s is not built yet\n", std::string(_title).c_str());
        std::fflush(stdout);
        if (get_tree()) get_tree()->quit();
        return;
    }
    hand_back();
    app->toast(not_ready_text(_title), 3.0);
}

GameFactory StubGames::factory() {
    // Filled by position, so these four must keep the order of GameFactory's fields.
    return {make_game_node<StubCaveGame>, make_game_node<StubDigGame>, make_game_node<StubRunGame>,
            make_game_node<StubRaceGame>};
}

}  // namespace zumro
