// CutscenePage: one page of a picture scene, as the story hands it to the
// cutscene player. Every field may be empty.
//
//   CutscenePage p{.img = "st_p1", .who = "زمرو", .text = "...", .voice = "st_p1"};
//
// Plain data; any thread.
#pragma once

#include <string>

namespace zumro {

struct CutscenePage {
    std::string img{};    // picture id: art/story/<img>.jpg; "" for none
    std::string card{};   // chapter card file name ("ice_card.jpg"), used when there is no img picture
    std::string who{};    // the speaker's name as shown
    std::string text{};   // the page's words
    std::string voice{};  // voice line id, played as "vo_" + voice; "" for none
    bool operator==(const CutscenePage&) const = default;
};

}  // namespace zumro
