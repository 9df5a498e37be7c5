#include "engine/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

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

TEST_F(AtomicFile, WritesThroughSymbolicLinksAndKeepsThem) {
    fs::create_directory(dir / "elsewhere");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> links;  // link name -> what it points at
        const char* target;                                      // the file that gets the bytes
        bool existing;                                           // the target is there before the save
    };
    const std::string abs_real = path("elsewhere/real.json");
    const Case cases[] = {
        {"a link beside its file", {{"save.json", "real.json"}}, "real.json", true},
        {"a link to another folder", {{"save.json", abs_real}}, "elsewhere/real.json", true},
        {"a relative link into a folder",
         {{"save.json", "elsewhere/real.json"}},
         "elsewhere/real.json",
         true},
        {"a chain of links", {{"save.json", "hop.json"}, {"hop.json", "real.json"}}, "real.json", true},
        {"a link whose file is not there yet", {{"save.json", "new.json"}}, "new.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, to] : c.links) fs::create_symlink(to, dir / name);
        if (c.existing) std::ofstream(dir / c.target) << "old";
        std::string temp_folder;
        const auto r = write_file_atomic(path("save.json"), "new", [&](const std::string& temp) {
            temp_folder = fs::path(temp).parent_path().string();
        });
        ASSERT_TRUE(r.ok) << r.reason;
        for (const auto& [name, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir / name)) << name << " was replaced";
            EXPECT_EQ(fs::read_symlink(dir / name).string(), to);
        }
        EXPECT_EQ(read(path(c.target)), "new");
        EXPECT_EQ(read(path("save.json")), "new");
        EXPECT_EQ(fs::path(temp_folder), fs::path(path(c.target)).parent_path());
        for (const auto& [name, to] : c.links) fs::remove(dir / name);
        fs::remove(dir / c.target);
        EXPECT_EQ(files_in_dir(), 1u) << "something was left beside the file";  // the folder "elsewhere"
        EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
    }

    // Links that go round in a loop: refused, nothing written.
    fs::create_symlink("b.json", dir / "a.json");
    fs::create_symlink("a.json", dir / "b.json");
    const auto r = write_file_atomic(path("a.json"), "x");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("loop"), std::string::npos) << r.reason;
    EXPECT_TRUE(fs::is_symlink(dir / "a.json"));
    EXPECT_EQ(files_in_dir(), 3u);
}

TEST_F(AtomicFile, ASaveRemovesOnlyItsOwnLeftoverTemporaryFiles) {
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {"save.json.tmp-AbC123", true},    // what a crashed save of save.json leaves
        {"save.json.tmp-000000", true},    // digits only
        {"save.json.tmp-AbC12", false},    // too short
        {"save.json.tmp-AbC1234", false},  // too long
        {"save.json.tmp-AbC12!", false},   // not a letter or digit
        {"save.json.tmp-", false},         // no tail
        {"other.json.tmp-AbC123", false},  // another file's
        {"xsave.json.tmp-AbC123", false},  // another name ending the same way
        {"save.json.bad", false},          // a save set aside
        {"save.json", false},              // the save itself
    };
    auto lay_out = [&] {
        for (const Case& c : cases) std::ofstream(dir / c.name) << c.name;
        // Of the right name, but a folder and a link: left alone too.
        fs::create_directory(dir / "save.json.tmp-Folder");
        fs::create_symlink(dir / "save.json.bad", dir / "save.json.tmp-Link12");
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
        EXPECT_TRUE(fs::is_directory(dir / "save.json.tmp-Folder"));
        EXPECT_TRUE(fs::is_symlink(dir / "save.json.tmp-Link12"));
    };

    // One left by a save that really died before its rename, then the rest.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        write_file_atomic(path("save.json"), "lost", [](const std::string&) { _exit(0); });
        _exit(1);
    }
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    lay_out();
    EXPECT_EQ(files_in_dir(), std::size(cases) + 3);

    ASSERT_TRUE(write_file_atomic(path("save.json"), "new").ok);
    EXPECT_EQ(files_in_dir(), std::size(cases) + 3 - 3);
    check("by the next save");
    EXPECT_EQ(read(path("save.json")), "new");

    // The same at start-up, without a save.
    fs::remove_all(dir);
    fs::create_directory(dir);
    lay_out();
    EXPECT_EQ(zumro::remove_leftover_temps(path("save.json")), 2u);
    check("at start-up");
    EXPECT_EQ(read(path("save.json")), "save.json");

    // Through a link, beside the file it points at.
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real" / "data.json.tmp-Zz9Zz9") << "left";
    std::ofstream(dir / "real" / "save.json.tmp-Zz9Zz9") << "not ours";
    fs::create_symlink("real/data.json", dir / "linked.json");
    ASSERT_TRUE(write_file_atomic(path("linked.json"), "x").ok);
    EXPECT_FALSE(fs::exists(dir / "real" / "data.json.tmp-Zz9Zz9"));
    EXPECT_TRUE(fs::exists(dir / "real" / "save.json.tmp-Zz9Zz9"));
}

TEST_F(AtomicFile, SettingAsideTakesTheFirstFreeNameAndReplacesNothing) {
    const std::string p = path("save.json");
    struct Case {
        const char* what;
        std::vector<const char*> kept;  // older ones beside the file
        const char* want;               // where it goes; "" for nowhere
    };
    const Case cases[] = {
        {"the first", {}, "save.json.bad"},
        {"with an older one", {"save.json.bad"}, "save.json.bad.2"},
        {"with a gap", {"save.json.bad", "save.json.bad.3"}, "save.json.bad.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directory(dir);
        for (const char* k : c.kept) std::ofstream(dir / k) << k;
        std::ofstream(p) << "unreadable";
        std::string moved_to;
        const auto r = zumro::set_aside_file(p, moved_to);
        ASSERT_TRUE(r.ok) << r.reason;
        EXPECT_EQ(moved_to, path(c.want));
        EXPECT_EQ(read(moved_to), "unreadable");
        EXPECT_FALSE(fs::exists(p));
        for (const char* k : c.kept) EXPECT_EQ(read(path(k)), k);
    }

    // Nothing there: nothing to do.
    std::string moved_to = "x";
    EXPECT_TRUE(zumro::set_aside_file(path("none.json"), moved_to).ok);
    EXPECT_EQ(moved_to, "");

    // Every name taken: refused, the file stays.
    for (int n = 2; n <= zumro::MAX_SET_ASIDE; ++n) std::ofstream(p + ".bad." + std::to_string(n)) << n;
    std::ofstream(p) << "unreadable";
    const auto full = zumro::set_aside_file(p, moved_to);
    EXPECT_FALSE(full.ok);
    EXPECT_FALSE(full.reason.empty());
    EXPECT_EQ(read(p), "unreadable");

    // Through a link the file it points at moves; the link stays.
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real" / "data.json") << "unreadable";
    fs::create_symlink("real/data.json", dir / "linked.json");
    ASSERT_TRUE(zumro::set_aside_file(path("linked.json"), moved_to).ok);
    EXPECT_EQ(moved_to, path("real/data.json.bad"));
    EXPECT_TRUE(fs::is_symlink(dir / "linked.json"));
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
