// VoiceText: the words of every voice line the game plays, and who says
// them. A line is named by its take key without "vo_": the line id
// ("ch1_intro1", "hero_dig") or, for a take with words of its own, the id
// followed by "_" and the take number ("hero_dig_2").
//
//   if (const VoiceLine* l = VoiceText::line("st_p2"))
//       caption = std::string(VoiceText::speaker_name(l->speaker)) + ": " + std::string(l->text);
//
// The story's picture scenes ("st_p1" to "st_f2"), the chapter pages
// ("ch<row + 1>_intro<k>", "_outro<k>") and the lessons ("les1" to "les6")
// say the texts shown with them, so those are taken from the story's and
// the cave catalogue's tables; every other line is written here. What a
// recording actually says is up to whoever records it: these are the words
// it was written from, shown as captions.
//
// Constant tables built once on first use; no state. Any thread once built
// (the first call builds them; make it on the main thread).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zumro {

struct VoiceLine {
    std::string_view speaker;  // a key of speakers()
    std::string_view text;
};

class VoiceText {
public:
    using Lines = std::map<std::string, VoiceLine, std::less<>>;
    using Speakers = std::map<std::string, std::string_view, std::less<>>;

    // Take key -> [speaker key, words]: the table LINES.
    static const Lines& lines();
    // Speaker key -> the name shown: the table SPEAKERS ("hero" is "زمرو").
    static const Speakers& speakers();

    // The line of a take key (without "vo_"); null when it has none.
    static const VoiceLine* line(std::string_view key);
    // The shown name of a speaker key; "" when there is no such speaker.
    static std::string_view speaker_name(std::string_view key);
};

}  // namespace zumro
