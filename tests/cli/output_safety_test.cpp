// Outputs are there whole or not changed at all, through the real zanverc: an output
// replaced, a read-only output, the list in use as the output, a source failing part way;
// and where POSIX systems allow it, a kill part way, two runs on one output, a full disk, a
// dangling link as the output, a device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/process.h"
#include "tests/cli/sandbox.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace zanver::test {
namespace {

namespace fs = std::filesystem;

// An ipp source of about `bytes` bytes, with a text of its own in every line.
std::string ipp_source_of(std::size_t bytes, const std::string& text) {
    std::string source = "program big;\r\nVar\r\nfunction f;\r\n";
    for (std::size_t i = 0; source.size() < bytes; ++i)
        source += "  display_msg('" + text + " " + std::to_string(i) + "');\r\n";
    return source;
}

// An existing output is replaced by the whole new one, and nothing else is left in its folder.
TEST(OutputSafety, AnExistingOutputIsReplacedWholeAndNothingIsLeftBeside) {
    Sandbox box;
    box.write("door.ipp", ipp_source());
    const std::string old_output = ipp_source_of(200 << 10, "old");  // longer than the new one
    box.write("out.ssl", old_output);
    box.write("door.ipp.ssl", old_output);
    ASSERT_EQ(box.run({"--ipp", "-o", "out.ssl", "door.ipp"}).exit_status, 0);
    EXPECT_EQ(box.read("out.ssl"), ipp_expected());
    ASSERT_EQ(box.run({"--ipp", "door.ipp"}).exit_status, 0);
    EXPECT_EQ(box.read("door.ipp.ssl"), ipp_expected());
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"door.ipp", "door.ipp.ssl", "out.ssl"}));
}

// A read-only output is refused, also for root, and stays as it was.
TEST(OutputSafety, AReadOnlyOutputIsRefused) {
    Sandbox box;
    box.write("door.ipp", ipp_source_of(1000, "x"));
    box.write("out.ssl", "kept\r\n");
    fs::permissions(box.at("out.ssl"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const ProcessResult result = box.run({"--ipp", "-o", "out.ssl", "door.ipp"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Cannot create file out.ssl.\n");
    EXPECT_EQ(box.read("out.ssl"), "kept\r\n");
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"door.ipp", "out.ssl"}));
    // Windows deletes no read-only file, the sandbox's own included.
    fs::permissions(box.at("out.ssl"), fs::perms::owner_write, fs::perm_options::add);
}

// The list in use as the output, under another spelling too, is refused before anything is
// written; the list stays as it was.
TEST(OutputSafety, TheListInUseAsTheOutputIsRefused) {
    Sandbox box;
    box.write("door.ipp", ipp_source());
    box.write("L", ipp_program_list());
    const std::string program_list = utf8_text(box.program_folder() / "ippmain.txt");
    const std::string program_list_before = box.read(program_list);
    struct Case {
        std::vector<std::string> arguments;
        std::string refused;
    };
    std::vector<Case> cases = {
        {{"--ipp", "--list", "L", "-o", "L", "door.ipp"}, "L"},
        {{"--ipp", "--list", "./L", "-o", "L", "door.ipp"}, "L"},
        {{"--ipp", "-o", program_list, "door.ipp"}, program_list},
    };
#ifdef _WIN32
    // Windows names ignore case, and a backslash separates as a slash does.
    cases.push_back({{"--ipp", "--list", ".\\L", "-o", "l", "door.ipp"}, "l"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        const ProcessResult result = box.run(c.arguments);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, "zanverc: " + c.refused + " is the list in use; nothing written.\n");
        EXPECT_EQ(box.read("L"), ipp_program_list());
        EXPECT_EQ(box.read(program_list), program_list_before);
    }
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"L", "door.ipp"}));
}

// A source that fails part way (here a line past the limit, after the first output blocks
// have gone out) leaves an old output byte for byte as it was, and no output where there
// was none.
TEST(OutputSafety, ASourceFailingPartWayLeavesTheOldOutputAsItWas) {
    Sandbox box;
    std::string big = ipp_source_of(600 << 10, "a line of text");
    big.append((std::size_t{65} << 20), 'x');
    box.write("big.ipp", big);
    const std::string old_output = ipp_source_of(100 << 10, "old");
    box.write("out.ssl", old_output);
    const std::string message = "zanverc: big.ipp is too big to read: the limit is 1 GiB, and 64 MiB for one line.\n";
    const ProcessResult replacing = box.run({"--ipp", "-o", "out.ssl", "big.ipp"});
    EXPECT_EQ(replacing.exit_status, 1);
    EXPECT_EQ(replacing.err, message);
    EXPECT_EQ(box.read("out.ssl"), old_output);
    const ProcessResult making = box.run({"--ipp", "big.ipp"});
    EXPECT_EQ(making.exit_status, 1);
    EXPECT_EQ(making.err, message);
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"big.ipp", "out.ssl"}));
}

#ifndef _WIN32

bool is_temporary(const std::string& name) {
    return name.size() > 19 && name.front() == '.' && name.find(".zanver-tmp-") == name.size() - 18;
}

// Starts zanverc in the work folder, its output streams thrown away; the caller waits.
pid_t start(const Sandbox& box, const std::vector<std::string>& arguments) {
    const std::string program = box.zanverc().string();
    const std::string folder = box.work_folder().string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        if (chdir(folder.c_str()) != 0) _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return child;
}

int wait_for(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Killed while its source still comes in (a pipe that the test feeds, so the run is part
// way for sure): the old output is there as it was, and at most the file beside it that
// says what it is; with no old output, nothing is under the output's name.
TEST(OutputSafety, AKillPartWayLeavesTheOldOutputAndAtMostANamedTemporaryFile) {
    for (const bool had_output : {true, false}) {
        SCOPED_TRACE(had_output ? "over an old output" : "a first conversion");
        Sandbox box;
        if (had_output) box.write("out.ssl", "old output\r\n");
        ASSERT_EQ(mkfifo(box.at("feed.ipp").c_str(), 0600), 0);
        const pid_t child = start(box, {"--ipp", "-o", "out.ssl", "feed.ipp"});
        std::FILE* feed = std::fopen(box.at("feed.ipp").c_str(), "wb");
        ASSERT_NE(feed, nullptr);
        const std::string part = ipp_source_of(2 << 20, "a line of text");  // several output blocks
        ASSERT_EQ(std::fwrite(part.data(), 1, part.size(), feed), part.size());
        std::fflush(feed);
        // The blocks went out: something beside the output holds them. A first output
        // may wait in a file of no name, which no listing shows, so then the run gets a while.
        bool temporary_seen = false;
        for (int i = 0; i < (had_output ? 500 : 30) && !temporary_seen; ++i) {
            for (const std::string& name : box.work_files()) temporary_seen = temporary_seen || is_temporary(name);
            if (!temporary_seen) usleep(10000);
        }
        kill(child, SIGKILL);
        EXPECT_EQ(wait_for(child), 128 + SIGKILL);
        std::fclose(feed);
        if (had_output) {
            EXPECT_TRUE(temporary_seen);
            EXPECT_EQ(box.read("out.ssl"), "old output\r\n");
        } else {
            EXPECT_FALSE(box.exists("out.ssl"));
        }
        for (const std::string& name : box.work_files())
            EXPECT_TRUE(name == "out.ssl" || name == "feed.ipp" || is_temporary(name)) << name;
    }
}

// Two runs writing one output at once leave one of their two outputs, whole: through the
// rename, and in place where the output has a second name (a hard link).
TEST(OutputSafety, TwoRunsOnOneOutputLeaveOneOfTheTwoWholeOutputs) {
    Sandbox box;
    box.write("a.ipp", ipp_source_of(1 << 20, "first"));
    box.write("b.ipp", ipp_source_of(1 << 20, "second"));
    ASSERT_EQ(box.run({"--ipp", "-o", "a.ssl", "a.ipp"}).exit_status, 0);
    ASSERT_EQ(box.run({"--ipp", "-o", "b.ssl", "b.ipp"}).exit_status, 0);
    const std::string a = box.read("a.ssl");
    const std::string b = box.read("b.ssl");
    for (const bool hard_linked : {false, true}) {
        SCOPED_TRACE(hard_linked ? "hard-linked output" : "output with one name");
        if (hard_linked) {
            box.write("out.ssl", "old\r\n");
            fs::create_hard_link(box.at("out.ssl"), box.at("second name.ssl"));
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int attempt = 0; attempt < 40 && std::chrono::steady_clock::now() < until; ++attempt) {
            SCOPED_TRACE(attempt);
            const pid_t first = start(box, {"--ipp", "-o", "out.ssl", "a.ipp"});
            const pid_t second = start(box, {"--ipp", "-o", "out.ssl", "b.ipp"});
            EXPECT_EQ(wait_for(first), 0);
            EXPECT_EQ(wait_for(second), 0);
            const std::string out = box.read("out.ssl");
            EXPECT_TRUE(out == a || out == b) << out.size() << " bytes, neither output";
            if (hard_linked) {
                EXPECT_EQ(fs::hard_link_count(box.at("out.ssl")), 2u);
            }
        }
    }
    EXPECT_EQ(box.work_files(),
              (std::vector<std::string>{"a.ipp", "a.ssl", "b.ipp", "b.ssl", "out.ssl", "second name.ssl"}));
}

// A full disk (here a cap on file sizes) leaves the old output as it was, with the same
// message as ever, and nothing beside it.
TEST(OutputSafety, AFullDiskLeavesTheOldOutputAsItWas) {
    Sandbox box;
    box.write("big.ipp", ipp_source_of(3 << 20, "a line of text"));
    const std::string old_output = ipp_source_of(500 << 10, "old");
    box.write("out.ssl", old_output);
    const ProcessResult result =
        run_process(box.zanverc(), {"--ipp", "-o", "out.ssl", "big.ipp"}, box.work_folder(), 0, 2 << 20);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Unable to write to out.ssl.\n");
    EXPECT_EQ(box.read("out.ssl"), old_output);
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"big.ipp", "out.ssl"}));
}

// A dangling link as the output: the file it names is made and the link stays. The old
// output's permissions stay too.
TEST(OutputSafety, ALinkAsTheOutputStaysAndPermissionsAreKept) {
    Sandbox box;
    box.write("door.ipp", ipp_source_of(1000, "x"));
    fs::create_directory(box.at("real"));
    fs::create_symlink("real/door.ssl", box.at("link.ssl"));
    ASSERT_EQ(box.run({"--ipp", "-o", "link.ssl", "door.ipp"}).exit_status, 0);
    EXPECT_TRUE(fs::is_symlink(box.at("link.ssl")));
    ASSERT_TRUE(box.exists("real/door.ssl"));
    const std::string whole = box.read("real/door.ssl");
    EXPECT_NE(whole.find("function f;"), std::string::npos);
    fs::permissions(box.at("real/door.ssl"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    box.write("door.ipp", ipp_source_of(2000, "y"));
    ASSERT_EQ(box.run({"--ipp", "-o", "link.ssl", "door.ipp"}).exit_status, 0);
    EXPECT_TRUE(fs::is_symlink(box.at("link.ssl")));
    EXPECT_NE(box.read("real/door.ssl"), whole);
    EXPECT_EQ(fs::status(box.at("real/door.ssl")).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"door.ipp", "link.ssl", "real"}));
}

// Devices and pipes are written directly; a full one keeps its message.
TEST(OutputSafety, DevicesAreWrittenDirectly) {
    Sandbox box;
    box.write("door.ipp", ipp_source_of(400 << 10, "x"));
    EXPECT_EQ(box.run({"--ipp", "-o", "/dev/null", "door.ipp"}).exit_status, 0);
    const ProcessResult full = box.run({"--ipp", "-o", "/dev/full", "door.ipp"});
    EXPECT_EQ(full.exit_status, 1);
    EXPECT_EQ(full.err, "zanverc: Unable to write to /dev/full.\n");
    EXPECT_EQ(box.work_files(), std::vector<std::string>{"door.ipp"});
}

#endif  // !_WIN32

}  // namespace
}  // namespace zanver::test
