// StoryPictures: the pictures of the story journey, each painted by code
// with a StoryPainter: the nine story pictures (art/story/st_*.jpg), the
// chapter cards of the ice, volcano, crystal and petra chapters
// (classic/art/<world>/<world>_card.jpg) and the title background, which
// is also the mine chapter's card (classic/art/ui/ui_title_bg.jpg).
//
//   for (const StoryPicture& pic : StoryPictures::all()) { painter.begin(...); pic.paint(painter); }
//
// Each picture seeds its own generators, so it is the same at every run.
#pragma once

#include <string_view>
#include <vector>

#include "tools/story_painter.h"

namespace zumro::art {

struct StoryPicture {
    std::string_view path;  // in the resource folder
    void (*paint)(StoryPainter&);
};

class StoryPictures {
public:
    static const std::vector<StoryPicture>& all();
};

}  // namespace zumro::art
