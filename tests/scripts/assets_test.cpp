// Resource paths and the font lookup, over temporary folders.
#include "scripts/assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/window.h"

namespace fs = std::filesystem;
using zumro::Assets;
using zumro::FontChoice;
using zumro::ResourceRoots;

namespace {

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zumro_assets_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "pkg");
        fs::create_directories(dir / "exe");
        roots = {(dir / "pkg").string(), (dir / "exe").string()};
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file that opens as a font (a TrueType header), or one that does not.
    void font(const std::string& where, const std::string& name, bool good = true) {
        fs::create_directories(dir / where / "fonts");
        std::ofstream f(dir / where / "fonts" / name, std::ios::binary);
        if (good)
            f.write("\x00\x01\x00\x00\x00\x03\x00\x20\x00\x01\x00\x00", 12);
        else
            f << "<html>not a font</html>";
    }
    std::string at(const std::string& where, const std::string& name) {
        return (dir / where / "fonts" / name).string();
    }
    // The lookup order, with the header check standing in for loading.
    FontChoice ui(int weight) { return Assets::resolve_arabic_font(weight, roots, Assets::looks_like_font); }
    FontChoice named(const std::string& n) {
        return Assets::resolve_font_named(n, roots, Assets::looks_like_font);
    }
    // A real face from the build's fonts folder, under any name.
    void real_font(const std::string& where, const std::string& name, const std::string& from) {
        fs::create_directories(dir / where / "fonts");
        fs::copy_file(fs::path(ZUMRO_TEST_BUILD_DIR) / "fonts" / from, dir / where / "fonts" / name,
                      fs::copy_options::overwrite_existing);
    }

    fs::path dir;
    ResourceRoots roots;
};

const std::vector<std::string> UI_SYSTEM = {"Segoe UI", "Tahoma", "Arial"};
const std::vector<std::string> SYMBOL_SYSTEM = {"Segoe UI Symbol", "Segoe UI", "Arial"};

}  // namespace

TEST_F(AssetsTest, FsPath) {
    fs::create_directories(dir / "pkg" / "audio" / "sfx");
    std::ofstream(dir / "pkg" / "data.txt") << "x";
    fs::create_directories(dir / "exe" / "fonts");
    std::ofstream(dir / "exe" / "fonts" / "Cairo.ttf") << "x";
    struct Case {
        std::string in, want;
    };
    for (const Case& c : std::vector<Case>{
             {"user://physics_progress.json", "user://physics_progress.json"},
             {"/home/someone/save.json", "/home/someone/save.json"},
             {"res://data.txt", (dir / "pkg" / "data.txt").string()},
             {"res://audio", (dir / "pkg" / "audio").string()},  // a folder counts
             {"res://audio/sfx", (dir / "pkg" / "audio" / "sfx").string()},
             {"res://fonts/Cairo.ttf", (dir / "exe" / "fonts" / "Cairo.ttf").string()},
             {"res://missing/x.png",
              (dir / "exe" / "missing" / "x.png").string()},  // whether or not it is there
         })
        EXPECT_EQ(Assets::fs_path(c.in, roots), c.want) << c.in;
}

TEST_F(AssetsTest, ThisRunIsADevelopmentRun) {
    // The test runs from the build tree, so resources come from the project folder.
    ResourceRoots r = ResourceRoots::detect();
    EXPECT_TRUE(fs::exists(fs::path(r.resource_dir) / "scripts" / "assets.h")) << r.resource_dir;
    EXPECT_TRUE(fs::exists(fs::path(r.exe_dir) / "test_scripts_assets")) << r.exe_dir;
    EXPECT_EQ(Assets::fs_path("res://scripts/assets.h"),
              (fs::path(r.resource_dir) / "scripts/assets.h").string());
}

TEST_F(AssetsTest, NoFontFilesGiveSystemFonts) {
    EXPECT_EQ(ui(700).system_families, UI_SYSTEM);
    EXPECT_TRUE(ui(700).file.empty());
    EXPECT_EQ(named("changa"), ui(600));
    EXPECT_EQ(named("rakkas"), ui(600));
    // A broken file is skipped just like a missing one.
    font("pkg", "Lalezar-Regular.ttf", false);
    font("exe", "Cairo.ttf", false);
    font("pkg", "DejaVuSans.ttf", false);
    EXPECT_EQ(ui(600).system_families, UI_SYSTEM);
}

TEST_F(AssetsTest, InterfaceFontOrder) {
    // A package without Cairo.ttf, the file beside the executable, no Lalezar: Cairo at the weight asked.
    font("exe", "Cairo.ttf");
    for (int w : {400, 600, 700}) {
        FontChoice c = ui(w);
        EXPECT_EQ(c.file, at("exe", "Cairo.ttf"));
        EXPECT_EQ(c.weight, w);
        EXPECT_EQ(c.fallback_families, SYMBOL_SYSTEM);  // no DejaVuSans.ttf
        EXPECT_TRUE(c.fallback_files.empty());
    }
    // Lalezar comes first and has one weight; a broken one is passed over.
    font("pkg", "Lalezar-Regular.ttf", false);
    EXPECT_EQ(ui(700).file, at("exe", "Cairo.ttf"));
    font("pkg", "Lalezar-Regular.ttf");
    EXPECT_EQ(ui(700).file, at("pkg", "Lalezar-Regular.ttf"));
    EXPECT_EQ(ui(700).weight, 0);
    EXPECT_EQ(ui(400), ui(700));
    // With DejaVuSans.ttf it is the only fallback.
    font("pkg", "DejaVuSans.ttf");
    EXPECT_EQ(ui(700).fallback_files, std::vector<std::string>{at("pkg", "DejaVuSans.ttf")});
    EXPECT_TRUE(ui(700).fallback_families.empty());
    EXPECT_EQ(named("lalezar"), ui(600));
    EXPECT_EQ(named("anything"), ui(600));
}

TEST_F(AssetsTest, StandInsComeAfterEveryNamedFace) {
    font("exe", "NotoSansArabic-Regular.ttf");
    EXPECT_EQ(ui(400).file, at("exe", "NotoSansArabic-Regular.ttf"));  // Cairo's light stand-in
    EXPECT_EQ(ui(400).weight, 0);
    EXPECT_EQ(ui(700).system_families, UI_SYSTEM);  // heavy weights want Noto Kufi Arabic Bold
    font("exe", "NotoKufiArabic-Bold.ttf");
    EXPECT_EQ(ui(700).file, at("exe", "NotoKufiArabic-Bold.ttf"));
    EXPECT_EQ(ui(400).file, at("exe", "NotoKufiArabic-Bold.ttf"));  // Lalezar's stand-in leads
    font("pkg", "Cairo.ttf");
    EXPECT_EQ(ui(400).file, at("pkg", "Cairo.ttf"));  // a named face beats every stand-in
    EXPECT_EQ(ui(400).weight, 400);
}

TEST_F(AssetsTest, TitleFonts) {
    font("pkg", "DejaVuSans.ttf");
    font("pkg", "Changa.ttf");
    font("pkg", "Rakkas-Regular.ttf", false);
    FontChoice changa = named("changa");
    EXPECT_EQ(changa.file, at("pkg", "Changa.ttf"));
    EXPECT_EQ(changa.weight, 700);
    EXPECT_EQ(changa.fallback_files, std::vector<std::string>{at("pkg", "DejaVuSans.ttf")});
    // Broken Rakkas and no stand-in: the interface font at 600.
    EXPECT_EQ(named("rakkas"), ui(600));
    font("exe", "NotoKufiArabic-Regular.ttf");
    EXPECT_EQ(named("rakkas").file, at("exe", "NotoKufiArabic-Regular.ttf"));
    // Title fonts fall back to DejaVuSans.ttf only, never to system families.
    fs::remove(dir / "pkg" / "fonts" / "DejaVuSans.ttf");
    EXPECT_TRUE(named("changa").fallback_files.empty());
    EXPECT_TRUE(named("changa").fallback_families.empty());
}

TEST_F(AssetsTest, TheBuildCopiesTheStandInsAndListsTheSounds) {
    ResourceRoots build{"/nonexistent", ZUMRO_TEST_BUILD_DIR};
    for (const char* face :
         {"Lalezar-Regular.ttf", "Cairo.ttf", "Rakkas-Regular.ttf", "Changa.ttf", "DejaVuSans.ttf"})
        for (int w : {400, 700}) {
            std::string file = Assets::stand_in(face, w);
            ASSERT_FALSE(file.empty()) << face;
            EXPECT_TRUE(Assets::looks_like_font(Assets::fs_path(std::string(Assets::FONTS) + file, build)))
                << file;
        }
    FontChoice c = Assets::resolve_arabic_font(700, build);
    EXPECT_EQ(fs::path(c.file).filename(), "NotoKufiArabic-Bold.ttf");
    EXPECT_EQ(c.fallback_files.size(), 1u);
    // The font itself: Arabic from the stand-in, symbols from DejaVu Sans.
    auto font = Assets::arabic_font(700, build);
    ASSERT_TRUE(font);
    ASSERT_EQ(font->face_count(), 2u);
    EXPECT_EQ(fs::path(font->face_path(0)).filename(), "NotoKufiArabic-Bold.ttf");
    EXPECT_EQ(fs::path(font->face_path(1)).filename(), "DejaVuSans.ttf");
    for (char32_t ch : {U'\u0632', U'\u0645', U'\u2605', U'\u25B6', U'7'})
        EXPECT_TRUE(font->has_char(ch)) << int(ch);

    std::ifstream in(fs::path(ZUMRO_TEST_BUILD_DIR) / "assets_index.json");
    ASSERT_TRUE(in);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.is_object() && j.contains("audio"));
    for (const char* sub : {"sfx", "music", "ambience", "vo"}) EXPECT_TRUE(j["audio"][sub].is_array()) << sub;
}

TEST_F(AssetsTest, FontsFromFiles) {
    // A file with a font's header but nothing behind it does not load and is passed over.
    font("pkg", "Lalezar-Regular.ttf");
    real_font("exe", "Cairo.ttf", "NotoSansArabic-Regular.ttf");
    real_font("pkg", "DejaVuSans.ttf", "DejaVuSans.ttf");
    EXPECT_FALSE(Assets::font_loads(at("pkg", "Lalezar-Regular.ttf")));
    auto f = Assets::arabic_font(700, roots);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->face_path(0), at("exe", "Cairo.ttf"));
    EXPECT_EQ(f->face_count(), 2u);
    // The title font "changa" has only its stand-in here; "lalezar" is the interface font.
    real_font("exe", "NotoKufiArabic-Bold.ttf", "NotoKufiArabic-Bold.ttf");
    auto changa = Assets::font_named("changa", roots);
    ASSERT_TRUE(changa);
    EXPECT_EQ(changa->face_path(0), at("exe", "NotoKufiArabic-Bold.ttf"));
    EXPECT_EQ(Assets::font_named("lalezar", roots)->face_path(0),
              Assets::arabic_font(600, roots)->face_path(0));
    // No font files at all: whatever the system gives for the interface families.
    fs::remove_all(dir / "pkg" / "fonts");
    fs::remove_all(dir / "exe" / "fonts");
    auto sys = Assets::arabic_font(700, roots);
    if (sys) {
        EXPECT_GE(sys->face_count(), 1u);
    }
}

TEST_F(AssetsTest, Pictures) {
    std::ofstream(dir / "pkg" / "broken.png") << "\x89PNG but not really";
    std::ofstream(dir / "pkg" / "broken.jpg") << "";
    // Missing or undecodable: none, and no picture context is needed to say so.
    EXPECT_FALSE(Assets::load_texture("res://art/story/st_p1.jpg", roots).ok());
    EXPECT_FALSE(Assets::load_texture("res://broken.png", roots).ok());
    EXPECT_FALSE(Assets::load_texture("res://broken.jpg", roots).ok());
    EXPECT_FALSE(Assets::load_texture("res://", roots).ok());  // a folder
    zumro::Image img(8, 4, 4);
    ASSERT_TRUE(img.save_png((dir / "exe" / "pic.png").string()).ok);
    auto win = zumro::Window::open({.width = 64, .height = 64, .vsync = false});
    if (!win) GTEST_SKIP() << "no GL context here";
    zumro::Texture t = Assets::load_texture("res://pic.png", roots);  // found beside the executable
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.width(), 8);
    EXPECT_EQ(t.height(), 4);
}
