// The story pictures are made by tools/make_story_art and committed. Run
// again, the tool must paint the same pictures. On the machine that wrote
// them the files come out byte for byte the same; another GL driver may
// round a colour differently here and there, so the check is on the
// decoded pixels: nearly all within 3 steps, on average within 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/image.h"

namespace fs = std::filesystem;
using zumro::Image;

namespace {

// Where the game looks for each picture (every one the story names).
const std::vector<std::string> PICTURES = {
    "art/story/st_p1.jpg",
    "art/story/st_p2.jpg",
    "art/story/st_p3.jpg",
    "art/story/st_t1.jpg",
    "art/story/st_t2.jpg",
    "art/story/st_t3.jpg",
    "art/story/st_t4.jpg",
    "art/story/st_f1.jpg",
    "art/story/st_f2.jpg",
    "classic/art/ui/ui_title_bg.jpg",
    "classic/art/ice/ice_card.jpg",
    "classic/art/volcano/volcano_card.jpg",
    "classic/art/crystal/crystal_card.jpg",
    "classic/art/petra/petra_card.jpg",
};

struct Difference {
    double mean = 0;        // mean absolute difference per colour channel
    double share_over = 0;  // share of channel values more than 3 apart
};

Difference compare(const Image& a, const Image& b) {
    Difference d;
    size_t n = 0, over = 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                int k = std::abs(a.pixel(x, y)[c] - b.pixel(x, y)[c]);
                sum += k;
                over += k > 3;
                ++n;
            }
    d.mean = n ? sum / n : 0;
    d.share_over = n ? static_cast<double>(over) / n : 0;
    return d;
}

}  // namespace

TEST(StoryArt, ARerunPaintsTheCommittedPictures) {
    char tmpl[] = "/tmp/zumro_story_art_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string out = tmpl;
    std::string cmd =
        "SDL_VIDEODRIVER=offscreen '" + std::string(ZUMRO_ART_TOOL) + "' --out='" + out + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const std::string& rel : PICTURES) {
        SCOPED_TRACE(rel);
        Image committed = Image::load(std::string(ZUMRO_SOURCE_DIR_FOR_TESTS) + "/" + rel);
        Image again = Image::load(out + "/" + rel);
        ASSERT_FALSE(committed.empty());
        ASSERT_FALSE(again.empty());
        ASSERT_EQ(again.width(), committed.width());
        ASSERT_EQ(again.height(), committed.height());
        EXPECT_EQ(committed.width(), 1280);
        EXPECT_EQ(committed.height(), 720);
        Difference d = compare(again, committed);
        EXPECT_LE(d.mean, 1.0);
        EXPECT_LE(d.share_over, 0.01);
    }
    // Nothing else was written.
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) files += e.is_regular_file();
    EXPECT_EQ(files, PICTURES.size());
    fs::remove_all(out);
}
