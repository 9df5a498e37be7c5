// make_story_art: paints the story pictures, the chapter cards and the
// title background (tools/story_pictures) on our canvas, headless, and
// writes them as JPEG where the game looks for them.
//
//   SDL_VIDEODRIVER=offscreen build/tools/make_story_art                 # into the source tree
//   SDL_VIDEODRIVER=offscreen build/tools/make_story_art --out=/tmp/art  # somewhere else
//   ... --only=st_p1 --png                                               # one picture, also as PNG
//
// Each picture is drawn at twice its size and halved (smooth edges), then
// written whole. The same build writes the same pixels at every run.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/cmdline.h"
#include "engine/window.h"
#include "tools/story_pictures.h"

using namespace zumro;
using namespace zumro::art;

namespace {

constexpr int SUPERSAMPLE = 2;
constexpr int QUALITY = 90;

Image halve(const Image& big, int k) {
    Image out(big.width() / k, big.height() / k, 4);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            int sum[3] = {0, 0, 0};
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    const uint8_t* s = big.pixel(x * k + i, y * k + j);
                    for (int ch = 0; ch < 3; ++ch) sum[ch] += s[ch];
                }
            uint8_t* d = out.pixel(x, y);
            for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<uint8_t>((sum[ch] + k * k / 2) / (k * k));
            d[3] = 255;
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    CmdLine::set(argc, argv);
    std::string out = CmdLine::value("--out=").value_or(ZUMRO_SOURCE_DIR);
    std::string only = CmdLine::value("--only=").value_or("");
    bool png = CmdLine::has("--png");

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int w = static_cast<int>(StoryPainter::SIZE.x) * SUPERSAMPLE;
    const int h = static_cast<int>(StoryPainter::SIZE.y) * SUPERSAMPLE;
    std::string why;
    auto window = Window::open({.title = "story art", .width = w, .height = h, .vsync = false}, &why);
    if (!window) {
        std::fprintf(stderr, "make_story_art: cannot open a window: %s\n", why.c_str());
        return 1;
    }
    if (window->drawable_size() != glm::ivec2(w, h)) {
        std::fprintf(stderr, "make_story_art: the window is %d x %d, not %d x %d\n",
                     window->drawable_size().x, window->drawable_size().y, w, h);
        return 1;
    }
    Canvas canvas;
    canvas.begin_frame(StoryPainter::SIZE, static_cast<float>(SUPERSAMPLE));
    StoryPainter painter(canvas);
    int written = 0;
    for (const StoryPicture& pic : StoryPictures::all()) {
        std::string path(pic.path);
        std::string stem = std::filesystem::path(path).stem().string();
        if (!only.empty() && only != stem) continue;
        pic.paint(painter);
        window->begin_frame_target();
        window->backend().draw(canvas, {w, h}, Color(0, 0, 0, 1));
        Image small = halve(window->backend().read_pixels(w, h), SUPERSAMPLE);
        std::string dest = out + "/" + path;
        std::filesystem::create_directories(std::filesystem::path(dest).parent_path());
        ImageResult r = small.save_jpg(dest, QUALITY);
        if (!r.ok) {
            std::fprintf(stderr, "make_story_art: %s\n", r.reason.c_str());
            return 1;
        }
        if (png) small.save_png(out + "/" + stem + ".png");
        std::printf("%s\n", dest.c_str());
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "make_story_art: no picture named %s\n", only.c_str());
        return 1;
    }
    return 0;
}
