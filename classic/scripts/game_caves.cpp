/*
 * Asks the engine for its executable, data and resource folders and builds the cave list from
 * those three.
 */
#include "classic/scripts/game_caves.h"

#include "engine/files.h"

namespace zumro::cave {

OriginalsFolders GameCaves::folders() {
    OriginalsFolders f;
    f.exe_dir = Files::executable_dir();
    f.user_dir = Files::data_dir();
    f.res_dir = Files::resource_dir();
    return f;
}

CaveList GameCaves::all() {
    return Worlds::all_caves(folders());
}

}  // namespace zumro::cave
