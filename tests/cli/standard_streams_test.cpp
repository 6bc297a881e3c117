// "-" as SOURCE and as OUTPUT: zanverc as a filter in a pipeline. Standard input is a real
// file, output and errors real pipes, as a shell's redirections give them; on Windows too,
// where the long form's wildcard step once rebuilt each file and lost that it was a stream.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

using namespace std::string_literals;

#ifndef _WIN32
// Runs `command` with "$Z" standing for the sandbox's zanverc, in the work folder.
ProcessResult shell(const Sandbox& box, const std::string& command) {
    return run_process("/bin/sh", {"-c", "Z=\"$0\"; " + command, box.zanverc().string()}, box.work_folder());
}
#endif

TEST(StandardStreams, DashReadsStandardInputAndWritesStandardOutput) {
    Sandbox box;
    box.write("door.ipp", ipp_source());
    box.write("door.rb", ruby_source());

    const ProcessResult ipp = box.run_with_input({"--ipp", "-"}, "door.ipp");
    const ProcessResult ruby = box.run_with_input({"--ruby", "--debug", "-"}, "door.rb");

    EXPECT_EQ(ipp.exit_status, 0) << ipp.err;
    EXPECT_EQ(ipp.out, ipp_expected());
    EXPECT_EQ(ipp.err, "");
    EXPECT_EQ(ruby.exit_status, 0) << ruby.err;
    EXPECT_EQ(ruby.out, ruby_expected_debug());
    EXPECT_EQ(ruby.err, "");
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"door.ipp", "door.rb"}));
}

// Bytes in, bytes out: every kind of line end, NUL and high bytes give what the same
// bytes give from a file.
TEST(StandardStreams, GiveTheFileConversionsBytes) {
    Sandbox box;
    const std::string odd = ipp_source() + "  a\rb\n\r\n\0x\xE0\xFF\r\n  last without break"s;
    box.write("odd.ipp", odd);
    ASSERT_EQ(box.run({"--ipp", "odd.ipp"}).exit_status, 0);
    const std::string from_file = box.read("odd.ipp.ssl");

    const ProcessResult piped = box.run_with_input({"--ipp", "-"}, "odd.ipp");
    const ProcessResult to_stdout = box.run({"--ipp", "-o", "-", "odd.ipp"});
    const ProcessResult to_file = box.run_with_input({"--ipp", "-o", "from-stdin.ssl", "-"}, "odd.ipp");

    EXPECT_EQ(piped.out, from_file);
    EXPECT_EQ(to_stdout.out, from_file);
    EXPECT_EQ(to_stdout.err, "");
    EXPECT_EQ(to_file.exit_status, 0) << to_file.err;
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(box.read("from-stdin.ssl"), from_file);
}

TEST(StandardStreams, MessagesStayOnStandardError) {
    Sandbox box;
    box.write("door.ipp", ipp_source());
    box.write("other.ipp", ipp_source());

    const ProcessResult result =
        box.run_with_input({"--ipp", "-v", "--marks", "-", "other.ipp", "gone.ipp"}, "door.ipp");

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, ipp_expected());
    EXPECT_EQ(box.read("other.ipp.ssl"), ipp_expected());
    EXPECT_NE(result.err.find("<stdout>:"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("<stdin> -> <stdout>: read "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("zanverc: Cannot open file gone.ipp.\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("total: 2 of 3 files converted"), std::string::npos) << result.err;
}

#ifndef _WIN32
// A reader that goes away ends zanverc without a word, whether the pipe's end kills it
// (SIGPIPE at its default) or its writes fail (SIGPIPE ignored, as some shells and
// services leave it).
TEST(StandardStreams, AReaderThatGoesAwayEndsTheRunQuietly) {
    Sandbox box;
    std::string big = "program big;\r\nVar\r\nfunction f;\r\nbegin\r\n";
    for (int i = 0; i < 100000; ++i) big += "  SetExportedVar(1); display_msg('line');\r\n";
    box.write("big.ipp", big);

    for (const char* signal_setting : {"", "trap '' PIPE; "}) {
        const ProcessResult result =
            shell(box, std::string(signal_setting) + "\"$Z\" --ipp --marks - < big.ipp 2> err.txt | head -c 10; echo");

        EXPECT_EQ(result.exit_status, 0) << signal_setting;
        EXPECT_EQ(result.out, "#include \"\n") << signal_setting;
        EXPECT_EQ(box.read("err.txt"), "") << signal_setting;
    }
}
#endif

}  // namespace
}  // namespace zanver::test
