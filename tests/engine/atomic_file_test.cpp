#include "engine/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using zumro::write_file_atomic;

namespace {

// A fresh folder per test, removed afterwards.
class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        std::string tmpl = (fs::temp_directory_path() / "zumro-atomic-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const char* name) const { return (dir / name).string(); }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    size_t files_in_dir() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
        return n;
    }
    fs::path dir;
};

TEST_F(AtomicFile, WritesExactBytesAndReplacesWithoutLeftovers) {
    const std::string p = path("save.json");
    const std::string binary("a\0b\n\xff", 5);
    // New file, then a shorter file over a longer one, then empty content.
    for (const std::string& bytes : {std::string(1000, 'x'), binary, std::string()}) {
        const auto r = write_file_atomic(p, bytes);
        ASSERT_TRUE(r.ok) << r.reason;
        EXPECT_TRUE(r.reason.empty());
        EXPECT_EQ(read(p), bytes);
        EXPECT_EQ(files_in_dir(), 1u) << "a temporary file was left behind";
    }
}

TEST_F(AtomicFile, TemporaryFileIsCompleteInTheSameFolderBeforeTheRename) {
    const std::string p = path("save.json");
    ASSERT_TRUE(write_file_atomic(p, "old").ok);
    std::string seen_temp;
    const auto r = write_file_atomic(p, "new contents", [&](const std::string& temp) {
        seen_temp = temp;
        EXPECT_EQ(fs::path(temp).parent_path(), dir);
        EXPECT_EQ(read(temp), "new contents");
        EXPECT_EQ(read(p), "old");
    });
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_FALSE(seen_temp.empty());
    EXPECT_FALSE(fs::exists(seen_temp));
    EXPECT_EQ(read(p), "new contents");
}

TEST_F(AtomicFile, CrashBetweenWritingAndRenamingLeavesOldFileWhole) {
    const std::string p = path("save.json");
    const std::string old_bytes = "{\"coins\":120}";
    ASSERT_TRUE(write_file_atomic(p, old_bytes).ok);
    // The child process dies with the new text fully written to the
    // temporary file but not yet renamed, as a crash or power cut would.
    EXPECT_EXIT(write_file_atomic(p, std::string(5000, 'n'), [](const std::string&) { _exit(7); }),
                ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(read(p), old_bytes);
    // The leftover temporary file does not stand in the way of the next save.
    const auto r = write_file_atomic(p, "next");
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(read(p), "next");
}

TEST_F(AtomicFile, FailuresSayWhyAndLeaveNothingBehind) {
    // Folder missing.
    auto r = write_file_atomic(path("no-such-folder/save.json"), "x");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("no-such-folder"), std::string::npos) << r.reason;
    EXPECT_EQ(files_in_dir(), 0u);

    // The target is a folder: the rename fails, the folder and its content stay.
    const std::string sub = path("taken");
    fs::create_directory(sub);
    std::ofstream(fs::path(sub) / "inside") << "keep";
    r = write_file_atomic(sub, "x");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.reason.empty());
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_EQ(read((fs::path(sub) / "inside").string()), "keep");
    EXPECT_EQ(files_in_dir(), 1u) << "the temporary file was not removed";

    // No file name at all.
    EXPECT_FALSE(write_file_atomic("", "x").ok);
    EXPECT_FALSE(write_file_atomic(dir.string() + "/", "x").ok);
}

}  // namespace
