// What zanverc does where a write meets a limit of the system or an output name that is not
// what it seems, through the real binary: a file-size limit set by the shell, the list in use
// as standard output, a link loop as the output.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/process.h"
#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

namespace fs = std::filesystem;

// zanverc started by a shell whose file-size limit is `blocks` of 512 bytes, the signal of
// that limit at its default (the shell's own, as a user's shell has it).
ProcessResult run_under_file_limit(const Sandbox& box, int blocks, const std::vector<std::string>& arguments) {
    std::vector<std::string> line{"-c", "ulimit -f " + std::to_string(blocks) + R"( && exec "$0" "$@")",
                                  box.zanverc().string()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    const auto before = std::signal(SIGXFSZ, SIG_DFL);
    ProcessResult result = run_process("/bin/sh", line, box.work_folder());
    std::signal(SIGXFSZ, before);
    return result;
}

TEST(SystemLimits, AFileSizeLimitIsAFailedWriteAndLeavesTheOldOutput) {
    Sandbox box;
    box.write("big.ipp", ipp_source_of(200000));
    const std::string old_output = "old output\r\n";
    struct Case {
        const char* what;
        bool linked;
    };
    for (const Case c : {Case{"replaced by rename", false}, Case{"written in place", true}}) {
        SCOPED_TRACE(c.what);
        box.write("out.ssl", old_output);
        if (c.linked) fs::create_hard_link(box.at("out.ssl"), box.at("link.ssl"));
        const ProcessResult result = run_under_file_limit(box, 40, {"--ipp", "-o", "out.ssl", "big.ipp"});
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, "zanverc: Unable to write to out.ssl.\n");
        EXPECT_EQ(box.read("out.ssl"), old_output);
        std::vector<std::string> expected{"big.ipp", "out.ssl"};
        if (c.linked) expected.insert(expected.begin() + 1, "link.ssl");
        EXPECT_EQ(box.work_files(), expected);
        if (c.linked) fs::remove(box.at("link.ssl"));
    }
    // A new output is not left part way either.
    const ProcessResult result = run_under_file_limit(box, 40, {"--ipp", "-o", "new.ssl", "big.ipp"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Unable to write to new.ssl.\n");
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"big.ipp", "out.ssl"}));
}

// zanverc started by a shell with its standard output sent as `redirection` says.
ProcessResult run_redirected(const Sandbox& box, const std::string& redirection,
                             const std::vector<std::string>& arguments) {
    std::vector<std::string> line{"-c", R"(exec "$0" "$@" )" + redirection, box.zanverc().string()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return run_process("/bin/sh", line, box.work_folder());
}

// Standard output that is the list in use (appended to, or opened for reading and writing)
// is refused by identity before anything is written, as it is when it is the source.
TEST(SystemLimits, StandardOutputIntoTheListInUseIsRefused) {
    Sandbox box;
    box.write("door.ipp", ipp_source());
    box.write("L", ipp_program_list());
    const std::string program_list = (box.program_folder() / "ippmain.txt").string();
    const std::string program_list_before = box.read(program_list);
    struct Case {
        std::string redirection;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {">> L", {"--ipp", "--list", "L", "-o", "-", "door.ipp"}},
        {"1<> L", {"--ipp", "--list", "L", "-o", "-", "door.ipp"}},
        {">> L", {"--ipp", "--list", "L", "door.ipp", "-o", "-"}},
        {">> '" + program_list + "'", {"--ipp", "-o", "-", "door.ipp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redirection);
        const ProcessResult result = run_redirected(box, c.redirection, c.arguments);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, "zanverc: <stdout> is the list in use; nothing written.\n");
        EXPECT_EQ(box.read("L"), ipp_program_list());
        EXPECT_EQ(box.read(program_list), program_list_before);
    }
    // Another file there takes the output as ever.
    const ProcessResult result = run_redirected(box, ">> other.ssl", {"--ipp", "--list", "L", "-o", "-", "door.ipp"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_FALSE(box.read("other.ssl").empty());
}

// A loop of symbolic links at the output name is refused and left as it is; a link that
// leads nowhere still gives the file it would create.
TEST(SystemLimits, ALinkLoopAtTheOutputNameIsRefusedAndKept) {
    Sandbox box;
    box.write("door.ipp", ipp_source());
    fs::create_symlink("out.ssl", box.at("out.ssl"));
    fs::create_symlink("loop2", box.at("loop1"));
    fs::create_symlink("loop1", box.at("loop2"));
    for (const std::string name : {"out.ssl", "loop1"}) {
        SCOPED_TRACE(name);
        const ProcessResult result = box.run({"--ipp", "-o", name, "door.ipp"});
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, "zanverc: Cannot create file " + name + ".\n");
    }
    EXPECT_EQ(fs::read_symlink(box.at("out.ssl")), "out.ssl");
    EXPECT_EQ(fs::read_symlink(box.at("loop1")), "loop2");
    EXPECT_EQ(fs::read_symlink(box.at("loop2")), "loop1");
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"door.ipp", "loop1", "loop2", "out.ssl"}));
    fs::create_symlink("made.ssl", box.at("dangling"));
    EXPECT_EQ(box.run({"--ipp", "-o", "dangling", "door.ipp"}).exit_status, 0);
    EXPECT_EQ(box.read("made.ssl"), ipp_expected());
    EXPECT_TRUE(fs::is_symlink(box.at("dangling")));
}

// Single bytes 0x80-0x9F are letters in Windows-1251 (the code page of most mod sources):
// an unknown option holding them is repeated as it is, one holding ESC quoted.
TEST(SystemLimits, AnUnknownOptionIsRepeatedQuotedOnlyForControlBytes) {
    Sandbox box;
    box.write("a.ipp", ipp_source());
    const ProcessResult letters = box.run({"--ipp", "--\x80\x9f\xe0", "a.ipp"});
    EXPECT_EQ(letters.exit_status, 2);
    EXPECT_EQ(letters.err.rfind("zanverc: unknown option '--\x80\x9f\xe0'\n", 0), 0u) << letters.err;
    const ProcessResult escape = box.run({"--ipp", "--\x80\x1b]0;x\x07", "a.ipp"});
    EXPECT_EQ(escape.exit_status, 2);
    EXPECT_EQ(escape.err.rfind("zanverc: unknown option $'--\x80\\e]0;x\\a'\n", 0), 0u) << escape.err;
}

// zanverc under strace, a signal sent to it at its `when`th write; empty when strace cannot
// trace here (not installed, or tracing refused).
std::optional<ProcessResult> run_with_signal_at_write(const Sandbox& box, const std::string& signal, int when,
                                                      const std::vector<std::string>& arguments) {
    if (!fs::exists("/usr/bin/strace")) return std::nullopt;
    std::vector<std::string> line{"-f", "-o", "/dev/null", "-e", "trace=write"};
    if (when > 0) line.insert(line.end(), {"-e", "inject=write:signal=" + signal + ":when=" + std::to_string(when)});
    line.push_back(box.zanverc().string());
    line.insert(line.end(), arguments.begin(), arguments.end());
    ProcessResult result = run_process("/usr/bin/strace", line, box.work_folder());
    if (result.err.find("strace:") != std::string::npos) return std::nullopt;
    return result;
}

// A hard-linked output is written in place: a signal that asks zanverc to stop during that
// copy is acted on once the output is whole; a kill leaves the old bytes whole beside it,
// and the next run puts them back and writes the output whole.
TEST(SystemLimits, ASignalDuringACopyInPlaceLeavesTheOutputWholeOrRecoverable) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the leak checker of the sanitizer build ends a program traced by strace";
#endif
    Sandbox box;
    box.write("big.ipp", ipp_source_of(2 << 20));
    ASSERT_EQ(box.run({"--ipp", "-o", "whole.ssl", "big.ipp"}).exit_status, 0);
    const std::string whole = box.read("whole.ssl");
    const std::string old_output = "old output\r\n";
    const auto fresh_output = [&] {
        box.write("out.ssl", old_output);
        fs::remove(box.at("link.ssl"));
        fs::create_hard_link(box.at("out.ssl"), box.at("link.ssl"));
    };
    // How many writes the whole run makes: the copy in place is among the last of them.
    fresh_output();
    const std::vector<std::string> arguments{"--ipp", "-o", "out.ssl", "big.ipp"};
    const std::optional<ProcessResult> counted = run_with_signal_at_write(box, "", 0, arguments);
    if (!counted) GTEST_SKIP() << "strace cannot trace zanverc here";
    ASSERT_EQ(counted->exit_status, 0);
    const auto writes_of_run = [&] {
        // strace -c would need its own output; the write count comes from a second trace.
        std::vector<std::string> line{"-f", "-c", "-e", "trace=write", box.zanverc().string()};
        line.insert(line.end(), arguments.begin(), arguments.end());
        const ProcessResult result = run_process("/usr/bin/strace", line, box.work_folder());
        const std::size_t row = result.err.find(" write");
        const std::size_t start = result.err.rfind('\n', row);
        std::istringstream fields(result.err.substr(start + 1, row - start - 1));
        double seconds = 0, percent = 0, per_call = 0;
        int calls = 0;
        fields >> percent >> seconds >> per_call >> calls;
        return calls;
    };
    fresh_output();
    const int writes = writes_of_run();
    ASSERT_GT(writes, 6);
    for (const auto& [signal, number] : std::vector<std::pair<std::string, int>>{
             {"TERM", SIGTERM}, {"INT", SIGINT}, {"HUP", SIGHUP}, {"QUIT", SIGQUIT}}) {
        SCOPED_TRACE(signal);
        fresh_output();
        const std::optional<ProcessResult> result = run_with_signal_at_write(box, signal, writes - 2, arguments);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->exit_status, 128 + number);
        EXPECT_TRUE(box.read("out.ssl") == whole);
        EXPECT_TRUE(box.read("link.ssl") == whole);
        EXPECT_EQ(box.work_files(), (std::vector<std::string>{"big.ipp", "link.ssl", "out.ssl", "whole.ssl"}));
    }
    fresh_output();
    const std::optional<ProcessResult> killed = run_with_signal_at_write(box, "KILL", writes - 2, arguments);
    ASSERT_TRUE(killed);
    EXPECT_EQ(killed->exit_status, 128 + SIGKILL);
    std::vector<std::string> left;
    for (const std::string& name : box.work_files())
        if (name.starts_with(".out.ssl.zanver-old-")) left.push_back(name);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(box.read(left[0]), old_output);
    EXPECT_EQ(box.run(arguments).exit_status, 0);
    EXPECT_TRUE(box.read("out.ssl") == whole);
    EXPECT_TRUE(box.read("link.ssl") == whole);
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"big.ipp", "link.ssl", "out.ssl", "whole.ssl"}));

    // The same copy cut short, met again by a walk of the folder (-r), which writes the
    // output from what it saw there: the old bytes go back first all the same.
    fs::remove(box.at("out.ssl"));
    fs::remove(box.at("link.ssl"));
    box.write("big.ipp.ssl", old_output);
    fs::create_hard_link(box.at("big.ipp.ssl"), box.at("link.ssl"));
    const std::optional<ProcessResult> walked_kill =
        run_with_signal_at_write(box, "KILL", writes - 2, {"--ipp", "big.ipp"});
    ASSERT_TRUE(walked_kill);
    EXPECT_EQ(walked_kill->exit_status, 128 + SIGKILL);
    left.clear();
    for (const std::string& name : box.work_files())
        if (name.starts_with(".big.ipp.ssl.zanver-old-")) left.push_back(name);
    ASSERT_EQ(left.size(), 1u);
    // Cut short as late as can be, for a source whose output is small enough to be found
    // unchanged: every new byte in place, the copy still there.
    box.write("small.ipp", ipp_source());
    ASSERT_EQ(box.run({"--ipp", "-o", "small.ssl", "small.ipp"}).exit_status, 0);
    const std::string small = box.read("small.ssl");
    fs::remove(box.at("small.ipp"));
    fs::remove(box.at("small.ssl"));
    box.write("big.ipp", ipp_source());
    {
        std::ofstream in_place(box.at("big.ipp.ssl"), std::ios::binary | std::ios::trunc);
        in_place << small;
    }
    ASSERT_EQ(box.read("link.ssl"), small);
    EXPECT_EQ(box.run({"--ipp", "-r", "."}).exit_status, 0);
    EXPECT_EQ(box.read("big.ipp.ssl"), small);
    EXPECT_EQ(box.read("link.ssl"), small);
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"big.ipp", "big.ipp.ssl", "link.ssl", "whole.ssl"}));
}

}  // namespace
}  // namespace zanver::test
