// SoundTestPages: the menu pages that let the player hear every effect
// take, every music take and every recorded voice take one by one, each with
// the place it belongs to:
//   "sounds"        the effect groups
//   "sounds_group"  the effect families of the open group, takes played in turn
//   "music_test"    every music take, by the place where it plays
//   "voices"        the voice sections
//   "voices_group"  the lines of the open section, each titled by its caption
//
//   SoundTestPages pages(*menu, audio, app.sound_group, app.voice_section);
//   pages.install();            // registers the five page builders in menu->builders
//   menu->show_page("sounds");
//
// Enter (or a tap) on a family or line plays its takes one after the other
// and starts again after the last; Right stops at the last take and Left at
// the first; Left on a row never played plays the last take. The position
// of each family and line lives as long as this object (the shell's life)
// and is never saved. A take whose file is missing keeps its row and caption
// and plays nothing. Back steps are the menu's own (scripts/menu.h).
//
// Main thread only; the menu, the sound manager and the two shell fields
// must outlive it.
#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/menu_item.h"

namespace zumro {

class Audio;
class Menu;

class SoundTestPages {
public:
    struct Family {
        std::string_view name;  // the effect name, without "s_"
        std::string_view label;
    };
    struct SoundGroup {
        std::string_view title;
        std::span<const Family> families;
    };
    struct VoiceSection {
        std::string title;
        std::vector<std::string> ids;  // voice line ids, without "vo_"
    };
    struct MusicPlace {
        std::string_view key;  // the music key, with "m_"
        std::string_view place;
    };

    static const std::array<SoundGroup, 5> SOUND_TEST;
    static const std::array<MusicPlace, 21> MUSIC_PLACES;
    // The four voice sections (VOICE_TEST); the first is titled by the story's speakers.
    static const std::vector<VoiceSection>& voice_test();

    static constexpr size_t CAPTION_CHARS = 44;  // a caption's words are cut beyond this

    // audio may be null (no sound manager): every family and line then has no take.
    SoundTestPages(Menu& menu, Audio* audio, int& sound_group, int& voice_section);

    // Registers the builders of the five pages in the menu's table.
    void install();

    // The page builders.
    MenuPage sound_groups_items();
    MenuPage sound_items();
    MenuPage music_test_items();
    MenuPage voice_sections_items();
    MenuPage voice_items();

    // Moves d (+1 or -1) through the takes of a family or line, wrapping
    // after the last or not, plays the take reached and shows the page again.
    void sound_play(const std::string& fam, int d, bool wrap);
    void voice_play(const std::string& line, int d, bool wrap);

    // Takes sorted by take number: "s_" + fam's, "vo_" + line's.
    std::vector<std::string> takes_of(const std::string& fam);
    std::vector<std::string> voice_takes(const std::string& line);
    // The whole number after a key's last "_", else 0 (the plain key of a family).
    static int take_no(const std::string& key);
    // "<speaker>: <words>" for a take key with "vo_"; the key itself when it has no line.
    static std::string voice_caption(const std::string& take_key);
    // The text cut to its first CAPTION_CHARS characters followed by "…" when longer.
    static std::string cut_caption(std::string_view text);

    // Position of the take last played, from 1, by effect name and by line id.
    std::map<std::string, int> sound_take;
    std::map<std::string, int> voice_take;

private:
    // Moves through `takes` from the stored position, stores and returns the new one (0: none).
    static int _step(std::map<std::string, int>& positions, const std::string& name, size_t takes, int d,
                     bool wrap);
    void _show_again();

    Menu& _menu;
    Audio* _audio;
    int& _sound_group;
    int& _voice_section;
};

}  // namespace zumro
