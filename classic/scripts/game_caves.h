// GameCaves: the cave list as the running game builds it.
//
//   CaveList caves = GameCaves::all();
//
// The shell (story chapters) and the cave game each build their own list and
// hand each other indexes into it, so both must look for the originals file
// in exactly the same folders: the executable's folder, the per-user data
// folder and the resource folder, as the engine reports them. Every caller in
// the game goes through here; Worlds::all_caves(folders) stays for tests and
// tools that name their own folders. Main thread or any thread; nothing throws.
#pragma once

#include "classic/scripts/originals.h"
#include "classic/scripts/worlds.h"

namespace zumro::cave {

class GameCaves {
public:
    static OriginalsFolders folders();
    static CaveList all();
};

}  // namespace zumro::cave
