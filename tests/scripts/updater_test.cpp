// The update check: reading an answer (a table), the two resource files,
// the checker's states and texts over a fake transport, and one check end
// to end over the real HTTPS client against a local TLS server.
#include "scripts/updater.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/tls_test_server.h"
#include "tests/scripts/fake_update_transport.h"

using namespace zumro;
using State = Updater::State;
using Reply = Updater::Transport::Reply;

namespace zumro {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace that
// holds Updater. With it a failed comparison of states prints the state's word, not a bare number.
void PrintTo(State s, std::ostream* os) {
    *os << Updater::word(s);
}
}  // namespace zumro

namespace {

const std::string ADDR = "https://dl.example.org/zumro/check.json";

// The host a link would reach: what lies between the scheme and the first
// "/", "?" or "#", after any "user@".
std::string host_of(const std::string& link) {
    std::string rest = link.substr(8);
    // The path goes before the "@" is looked for, because a path may hold one too. With no
    // delimiter at all find_first_of gives npos, and the whole rest is kept.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    return rest.substr(rest.rfind('@') == std::string::npos ? 0 : rest.rfind('@') + 1);
}

// Runs each row through Updater::parse. A good row must give the exact link and code. A bad one
// must fail and say why, and then nothing is asked of its answer.
TEST(UpdaterParse, Answers) {
    // Well-formed JSON with a code, so nothing but its length can make it fail.
    const std::string mib = "{\"code\":9,\"notes\":\"" + std::string(1 << 20, 'n') + "\"}";
    // The JSON around the notes takes 21 bytes, so this answer is MAX_ANSWER - 19 bytes long: as
    // large as the cap lets through, give or take a few bytes.
    const std::string near_cap =
        "{\"code\":9,\"notes\":\"" + std::string(Updater::MAX_ANSWER - 40, 'n') + "\"}";
    // One row of the table. The last two fields count only when `ok` is true, which is why failing
    // rows leave the code out.
    struct Case {
        const char* what;
        std::string addr, text;
        bool ok;
        std::string apk_url;  // when ok
        int64_t code = 0;
    };
    const Case cases[] = {
        {"a relative name", ADDR, R"({"code":5,"apk":"zumro-1.5.apk"})", true,
         "https://dl.example.org/zumro/zumro-1.5.apk", 5},
        {"no apk", ADDR, R"({"code":5})", true, "https://dl.example.org/zumro/zumro.apk", 5},
        {"a path with folders", ADDR, R"({"code":5,"apk":"builds/2/z.apk"})", true,
         "https://dl.example.org/zumro/builds/2/z.apk", 5},
        {"an address with no path", "https://dl.example.org", R"({"code":5})", true,
         "https://dl.example.org/zumro.apk", 5},
        {"an address of the root", "https://dl.example.org/", R"({"code":5})", true,
         "https://dl.example.org/zumro.apk", 5},
        {"a query string", "https://dl.example.org/u/check.json?v=2&from=a/b", R"({"code":5})", true,
         "https://dl.example.org/u/zumro.apk", 5},
        {"a query with no path", "https://dl.example.org?from=a/b", R"({"code":5})", true,
         "https://dl.example.org/zumro.apk", 5},
        {"a port and a fragment", "https://dl.example.org:8443/check#a/b", R"({"code":5})", true,
         "https://dl.example.org:8443/zumro.apk", 5},
        {"an http:// link is a name", ADDR, R"({"code":5,"apk":"http://evil.example/x.apk"})", true,
         "https://dl.example.org/zumro/http://evil.example/x.apk", 5},
        {"a link to another host", ADDR, R"({"code":5,"apk":"https://mirror.example.net/z.apk"})", true,
         "https://mirror.example.net/z.apk", 5},
        {"a name posing as a host", ADDR, R"({"code":5,"apk":"@evil.example/x.apk"})", true,
         "https://dl.example.org/zumro/@evil.example/x.apk", 5},
        {"a name posing as an address", ADDR, R"({"code":5,"apk":"//evil.example/x"})", true,
         "https://dl.example.org/zumro///evil.example/x", 5},
        {"apk not text", ADDR, R"({"code":5,"apk":7})", true, "https://dl.example.org/zumro/zumro.apk", 5},
        {"a real code", ADDR, R"({"code":7.9})", true, "https://dl.example.org/zumro/zumro.apk", 7},
        {"a negative code", ADDR, R"({"code":-3})", true, "https://dl.example.org/zumro/zumro.apk", -3},
        {"a huge code", ADDR, R"({"code":1e300})", true, "https://dl.example.org/zumro/zumro.apk",
         9007199254740992},
        {"an answer just under the cap", ADDR, near_cap, true, "https://dl.example.org/zumro/zumro.apk", 9},
        {"a blank in the name", ADDR, R"({"code":5,"apk":"my game.apk"})", false, ""},
        {"a line break in the name", ADDR, R"({"code":5,"apk":"z.apk\n--x"})", false, ""},
        {"a blank in the link", ADDR, R"({"code":5,"apk":"https://evil .example/z.apk"})", false, ""},
        {"a raw letter in the link", ADDR, R"({"code":5,"apk":"https://dl.example.org/زمرو.apk"})", false,
         ""},
        {"a code as text", ADDR, R"({"code":"7"})", false, ""},
        {"a code of null", ADDR, R"({"code":null})", false, ""},
        {"no code", ADDR, R"({"name":"1.2"})", false, ""},
        {"not JSON", ADDR, "<html>502 Bad Gateway</html>", false, ""},
        {"cut short", ADDR, R"({"code":5,"name":"1.)", false, ""},
        {"an array", ADDR, R"([{"code":5}])", false, ""},
        {"empty", ADDR, "", false, ""},
        {"bad UTF-8", ADDR, "{\"code\":5,\"name\":\"\xff\xfe\"}", false, ""},
        {"a 1 MiB answer", ADDR, mib, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UpdateParse p = Updater::parse(c.text, c.addr);
        EXPECT_EQ(p.ok, c.ok) << p.reason;
        if (!c.ok) {
            // A failure must carry a reason, as a bare false would tell a reader of the log
            // nothing.
            EXPECT_FALSE(p.reason.empty());
            continue;
        }
        EXPECT_EQ(p.answer.apk_url, c.apk_url);
        EXPECT_EQ(p.answer.code, c.code);
        // Looks for the exact spelling without a blank after the colon, so a new row with a full
        // link must be written the same way or it is held to the host rule for relative names.
        if (c.text.find("\"apk\":\"https://") == std::string::npos) {
            EXPECT_EQ(host_of(p.answer.apk_url), host_of(c.addr)) << "a relative apk never changes the host";
        }
    }
}

// Checks the clean-up of name and notes: both are cut to their limits, line breaks and tabs become
// blanks, and a name that is not text reads as empty without failing the answer.
TEST(UpdaterParse, TextsAreOneLineOfASaneLength) {
    const std::string long_name(200, 'v');
    std::string arabic;
    // This letter takes two bytes in UTF-8, so the 300 letters are 600 bytes. That tells a limit
    // counted in letters from one counted in bytes.
    for (int i = 0; i < 300; ++i) arabic += "ز";
    const UpdateParse p = Updater::parse(
        R"({"code":2,"name":")" + long_name + R"(","notes":")" + arabic + R"(\nsecond\u0007line"})", ADDR);
    ASSERT_TRUE(p.ok) << p.reason;
    EXPECT_EQ(p.answer.name, std::string(Updater::MAX_NAME, 'v'));
    std::string cut;
    // The expected text is MAX_NOTES whole letters, twice as many bytes. A cut by bytes would come
    // out half as long.
    for (size_t i = 0; i < Updater::MAX_NOTES; ++i) cut += "ز";
    EXPECT_EQ(p.answer.notes, cut) << "cut on a whole letter";

    const UpdateParse q = Updater::parse(R"({"code":2,"name":3,"notes":"one\ntwo\tthree"})", ADDR);
    ASSERT_TRUE(q.ok);
    EXPECT_EQ(q.answer.name, "");
    EXPECT_EQ(q.answer.notes, "one two three");
}

// The folder comes back without a closing slash, and user, port and host are kept as written. An
// address that is not https gives an empty string.
TEST(UpdaterParse, FolderOfTheAddress) {
    const std::pair<std::string, std::string> cases[] = {
        {"https://h.org/a/b/c.json", "https://h.org/a/b"},
        {"https://h.org/c.json", "https://h.org"},
        {"https://h.org", "https://h.org"},
        {"https://h.org?x=/y/z", "https://h.org"},
        {"https://u@h.org:1/a/?q#f/g", "https://u@h.org:1/a"},
        {"http://h.org/a/b", ""},
    };
    for (const auto& [addr, folder] : cases) EXPECT_EQ(Updater::folder_of(addr), folder) << addr;
}

// ---- the checker over a fake transport ----

class Checker : public ::testing::Test {
protected:
    // Gives each test a folder of its own, with a build of code 3 and a usable address. A test
    // that needs other files writes over these before it calls make().
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in several
        // processes out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("zumro_updater_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        write("build_info.json", R"({"code": 3, "name": "0.3"})");
        // The address is wrapped in blanks and a JSON line break, so each test that uses this file
        // depends on the checker trimming it.
        write("update_config.json", "{\"url\": \"  " + ADDR + "\\n\"}");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line can read it. A file of the same name is replaced.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    // Builds an updater over the fake transport and records its state at each `changed`. Both the
    // log and `seen` belong to the fixture, so the updater has to be gone before the fixture is.
    std::unique_ptr<Updater> make(bool headless = false) {
        auto u = test::make_fake_updater(log, (dir / "build_info.json").string(),
                                         (dir / "update_config.json").string(), headless);
        // Captures the raw pointer because `u` itself is a local that is moved out on return. The
        // object it points to stays where it is.
        u->changed = [this, raw = u.get()] { seen.push_back(raw->state); };
        return u;
    }

    std::filesystem::path dir;
    // The link between test and fake: the test reads the calls, polls and opened links here,
    // answers a call through its `done`, and sets `refuse` to make a start fail.
    test::FakeUpdateLog log;
    std::vector<State> seen;  // the state at every `changed`
};

// One check from the files to the request. The address, the time limit and the size cap must all
// reach the transport, and the state must be CHECKING before any reply.
TEST_F(Checker, ReadsItsFilesAndAsksTheAddress) {
    auto u = make();
    u->check();  // before entering the tree: the files are read first
    EXPECT_EQ(u->my_code, 3);
    EXPECT_EQ(u->my_name, "0.3");
    EXPECT_EQ(u->url, ADDR) << "surrounding blanks removed";
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].url, ADDR);
    EXPECT_EQ(log.calls[0].timeout_s, 12);
    EXPECT_EQ(log.calls[0].max_body, 64u * 1024);
    EXPECT_EQ(u->state, State::CHECKING);
    EXPECT_EQ(u->title_text(), "عم دوّر على نسخة جديدة…");
    EXPECT_EQ(u->sub_text(), "");
    // One frame polls the transport once. With no reply waiting the state stays, so `changed` is
    // not called a second time.
    u->process(1.0 / 60);
    EXPECT_EQ(log.polls, 1);
    EXPECT_EQ(seen, std::vector<State>{State::CHECKING});
}

// Each reply the transport may bring, and what the checker makes of it.
TEST_F(Checker, RepliesEndInAState) {
    struct Case {
        const char* what;
        Reply reply;
        State state;
    };
    // A reply holds whether it arrived, the HTTP status, the body and an error text. The build is
    // code 3, so 4 is an offer while 3 and 2 are not. The 304 and 404 rows carry a body with code
    // 4 to show that a body counts only with status 200.
    const Case cases[] = {
        {"newer", {true, 200, R"({"code":4,"name":"0.4","notes":"كهوف جديدة"})", ""}, State::AVAILABLE},
        {"the same", {true, 200, R"({"code":3,"name":"0.3"})", ""}, State::CURRENT},
        {"older", {true, 200, R"({"code":2})", ""}, State::CURRENT},
        {"not modified", {true, 304, R"({"code":4})", ""}, State::FAILED},
        {"not found", {true, 404, R"({"code":4})", ""}, State::FAILED},
        {"a redirect", {true, 302, "", ""}, State::FAILED},
        {"timed out", {false, 0, "", "Operation timed out"}, State::FAILED},
        {"no connection", {false, 0, "", "Could not connect"}, State::FAILED},
        {"not JSON", {true, 200, "<html></html>", ""}, State::FAILED},
        {"a bad link", {true, 200, R"({"code":4,"apk":"a b.apk"})", ""}, State::FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The updater of the pass before is already destroyed, so this also clears what its end
        // left in the log, and calls[0] below is the new updater's request.
        log = {};
        seen.clear();
        auto u = make();
        u->check();
        ASSERT_EQ(log.calls.size(), 1u);
        log.calls[0].done(c.reply);
        EXPECT_EQ(u->state, c.state);
        // Exactly two changes: the start of the check and its result, with no state between them.
        EXPECT_EQ(seen, (std::vector<State>{State::CHECKING, c.state}));
        EXPECT_EQ(u->available(), c.state == State::AVAILABLE);
    }
}

TEST_F(Checker, TextsByState) {
    auto u = make();
    EXPECT_EQ(u->title_text(), "التحديث");
    EXPECT_EQ(u->sub_text(), "");
    const std::string offer = "كبس لتنزّل التحديث، وبيتركّب فوق القديمة والتقدّم بيضل";

    u->check();
    log.calls[0].done({true, 200, R"({"code":4,"name":"0.4","notes":"كهوف جديدة"})", ""});
    EXPECT_EQ(u->title_text(), "نسخة جديدة جاهزة: 0.4");
    EXPECT_EQ(u->sub_text(), offer + "  —  كهوف جديدة");
    EXPECT_EQ(u->main_note(), "نسخة جديدة جاهزة للتنزيل");

    // read_answer is called directly here, so the texts change without a new request. It takes the
    // same path as a reply's body would.
    u->read_answer(R"({"code":5,"name":"%s%n"})");
    EXPECT_EQ(u->title_text(), "نسخة جديدة جاهزة: %s%n") << "the name is never a format";
    EXPECT_EQ(u->sub_text(), offer) << "no notes, no dash";

    // Code 3 equals the build's own, so the state is CURRENT. The answer has no name; the 0.3 in
    // the title comes from the build file.
    u->read_answer(R"({"code":3})");
    EXPECT_EQ(u->title_text(), "اللعبة محدّثة (0.3)") << "this build's name";
    EXPECT_EQ(u->main_note(), "");

    // Text that is no JSON ends in FAILED but leaves the fields of the answer before it alone.
    // latest_code is then 3, from the last good answer, and not the higher 5 read earlier.
    u->read_answer("nope");
    EXPECT_EQ(u->title_text(), "ما قدرت أتحقق من التحديث");
    EXPECT_EQ(u->sub_text(), "تأكد من الإنترنت، وبحاول مرة تانية لما تفتح اللعبة");
    EXPECT_EQ(u->latest_code, 3) << "a failure keeps the last good answer";
}

TEST_F(Checker, StaysOffWithoutAnHttpsAddressOrOnAHeadlessDisplay) {
    struct Case {
        const char* what;
        std::string config;
        bool headless;
        bool row;  // the settings row shows
    };
    // Two questions are kept apart: whether the settings row shows, and whether a check may start.
    // An address that is present but unusable still shows the row. The headless case has a good
    // address, so the display alone keeps it off.
    const Case cases[] = {
        {"headless", "{\"url\":\"" + ADDR + "\"}", true, true},
        {"no file", "", false, false},
        {"not JSON", "url=" + ADDR, false, false},
        {"an array", "[\"" + ADDR + "\"]", false, false},
        {"blank", R"({"url":"   "})", false, false},
        {"not text", R"({"url":5})", false, false},
        {"plain http", R"({"url":"http://dl.example.org/check.json"})", false, true},
        {"a blank inside", R"({"url":"https://dl.example.org/a b.json"})", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp wrote a working file, which has to go first. An empty `config` then means that no
        // file is there at all.
        std::filesystem::remove(dir / "update_config.json");
        if (!c.config.empty()) write("update_config.json", c.config);
        log = {};
        seen.clear();
        auto u = make(c.headless);
        u->check();
        EXPECT_TRUE(log.calls.empty());
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(u->state, State::OFF);
        EXPECT_EQ(u->has_address(), c.row);
        EXPECT_FALSE(u->open_download());
        EXPECT_TRUE(log.opened.empty());
    }
}

TEST_F(Checker, MissingOrBrokenBuildInfoReadsAsNothing) {
    // Each text lacks a usable code for a different reason: no content, no JSON, no object, wrong
    // types, null. A wrong type must not be converted, so "3" as text gives 0.
    for (const char* text : {"", "not json", "[3]", R"({"code":"3","name":7})", R"({"code":null})"}) {
        write("build_info.json", text);
        const BuildInfo b = Updater::read_build_info((dir / "build_info.json").string());
        EXPECT_EQ(b.code, 0) << text;
        EXPECT_EQ(b.name, "") << text;
    }
    EXPECT_EQ(Updater::read_build_info((dir / "none.json").string()).code, 0);
    // This is valid JSON with code 3, so a result of 0 can come only from its size of over 70000
    // bytes.
    write("build_info.json", "{\"code\":3,\"pad\":\"" + std::string(70000, 'p') + "\"}");
    EXPECT_EQ(Updater::read_build_info((dir / "build_info.json").string()).code, 0) << "not one of ours";
}

// When the transport refuses to start, FAILED is set inside check() itself. CHECKING is never
// reported, so a listener sees one change and not two.
TEST_F(Checker, ARequestThatCannotStartFailsAtOnce) {
    log.refuse = true;
    auto u = make();
    u->check();
    EXPECT_EQ(u->state, State::FAILED);
    EXPECT_EQ(seen, std::vector<State>{State::FAILED});
}

// A press while a check runs starts a second one; each reply sets the state
// as it comes, the later one last.
TEST_F(Checker, OverlappingChecksEndWithTheLaterReply) {
    auto u = make();
    u->check();
    u->check();
    ASSERT_EQ(log.calls.size(), 2u);
    // The second request is answered first. The failure that then comes for the first one still
    // takes over the state, but not the name 0.4 from the good answer.
    log.calls[1].done({true, 200, R"({"code":4,"name":"0.4"})", ""});
    EXPECT_EQ(u->state, State::AVAILABLE);
    log.calls[0].done({false, 0, "", "timed out"});
    EXPECT_EQ(u->state, State::FAILED);
    EXPECT_EQ(u->latest_name, "0.4");
    u->check();
    EXPECT_EQ(u->state, State::CHECKING) << "from any state a check goes back to checking";
}

// Only a press opens a link, only the answer's, and only through the
// system's handler; nothing before a good answer.
TEST_F(Checker, OpensOnlyTheOfferedLinkWhenAsked) {
    auto u = make();
    // There is no link before an answer, so the call reports false and must not reach the system's
    // handler.
    EXPECT_FALSE(u->open_download());
    u->check();
    log.calls[0].done({true, 200, R"({"code":9,"apk":"z-9.apk"})", ""});
    EXPECT_TRUE(log.opened.empty()) << "an answer alone opens nothing";
    EXPECT_TRUE(u->open_download());
    EXPECT_EQ(log.opened, std::vector<std::string>{"https://dl.example.org/zumro/z-9.apk"});
}

// Destroys the updater while its request is still open. The log belongs to the fixture and
// outlives it, so the mark left by the transport's end can still be read.
TEST_F(Checker, GoingAwayEndsTheTransport) {
    auto u = make();
    u->check();
    u.reset();
    EXPECT_TRUE(log.gone);
}

// The whole road: the checker, the engine's HTTPS client and a TLS server
// on 127.0.0.1 whose certificate the test trusts.
TEST_F(Checker, EndToEndAgainstALocalServer) {
    // A proxy named in the environment could take the request away from the loopback server.
    for (const char* v : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
    // The address names the host by its IP, so the certificate has to be issued for that IP and
    // not for a host name.
    const test::TestCert cert = test::TestCert::make("IP:127.0.0.1");
    test::TlsTestServer server(cert, {200, R"({"code":4,"name":"0.4","notes":"كهوف جديدة","apk":"z.apk"})"});
    ASSERT_TRUE(server.ok());
    // The address comes from the running server, so the file can be written only now. It replaces
    // the one from SetUp.
    write("update_config.json", "{\"url\":\"" + server.url("/zumro/check.json") + "\"}");
    Updater::Deps d;
    d.transport = Updater::https_transport(cert.cert_pem);
    d.headless = false;
    d.build_info_path = (dir / "build_info.json").string();
    d.config_path = (dir / "update_config.json").string();
    Updater u(std::move(d));
    u.check();
    // The limit keeps a lost reply from hanging the run. It uses the steady clock, which a change
    // of the system time does not move. On a timeout the state is still CHECKING and the first
    // expectation fails.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (u.state == State::CHECKING && std::chrono::steady_clock::now() < until) {
        // Stands in for the game's frames: the reply is picked up while the updater is being
        // processed, so merely sleeping here would not finish the check.
        u.process(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(u.state, State::AVAILABLE);
    // The relative name lands beside check.json, with the server's port kept.
    EXPECT_EQ(u.apk_url, server.url("/zumro/z.apk"));
    EXPECT_EQ(u.latest_notes, "كهوف جديدة");
    EXPECT_EQ(server.last_request(), "GET /zumro/check.json HTTP/1.1");
}

}  // namespace
