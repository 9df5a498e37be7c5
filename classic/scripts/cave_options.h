// CaveOptions: the cave game's developer options, read from the program's
// command-line words.
//
//   CaveOptions opt = CaveOptions::read(CmdLine::words());
//   opt.check(caves);                     // drops --world= / --story= / --result= naming no cave
//   for (auto& line : opt.notes) std::puts(line.c_str());
//   if (opt.developer_run()) ...
//
// Every word but --classic, --app and --fresh (the shell's own) makes the
// run a developer run and is kept in `dev_args`, also words the cave game
// does not know. Numbers are read as options read them (a non-number is 0).
// A value that cannot be used is ignored and explained in `notes`, which a
// developer run prints. Plain C++; nothing throws.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "classic/scripts/sim.h"
#include "classic/scripts/worlds.h"

namespace zumro::cave {

struct CaveOptions {
    std::vector<std::string> dev_args;
    bool show_menu_first = false;  // --menu, --world=
    bool dev_unlock = false;       // --unlock
    bool dev_no_save = false;      // --unlock, --story=, --result=
    bool dev_face_left = false;    // --face-left
    bool dev_replay = false;       // --replay
    bool demo = false;             // --demo
    bool touch_wanted = false;     // --touch
    bool no_rig = false;           // --no-rig
    std::optional<int> level;      // --level=N, as given (1-based)
    std::optional<int> dev_original;
    CellXY cam_cell;  // --cam=X,Y; (-1, -1) for none
    std::string shot_path;
    int shot_frame = -1;
    std::string rig_dev_dir;
    int dev_world = -1;
    int dev_story = -1;
    int dev_result = -1;
    // --mode=NAME: a play mode for a run the shell started without one
    // ("time", "dark", "endless", "daily"), so that every mode's screens can
    // be reached from the command line; "" for none.
    std::string dev_mode;
    std::vector<std::string> notes;

    static CaveOptions read(const std::vector<std::string>& words);

    bool developer_run() const { return !dev_args.empty(); }
    // A world, chapter or result cave must name a world with caves in the
    // list; one that does not is dropped with a note.
    void check(const CaveList& caves);
    // --level=N as an index of a list of `count` caves, clamped to it.
    int level_no(int count) const;
};

}  // namespace zumro::cave
