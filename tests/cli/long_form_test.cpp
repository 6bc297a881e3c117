// The long form: --ipp|--ruby [--debug] [--list FILE] [-o OUTPUT] [-v] [--marks] [-r] SOURCE...
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

// Each source gets its own output, named by adding ".ssl" to its name and written beside it. A run
// where every file converts prints nothing to either stream and exits 0.
TEST(LongForm, ConvertsEverySourceIntoItsOwnSslFile) {
    Sandbox box;
    box.write("one.ipp", ipp_source());
    box.write("two.ipp", ipp_source());

    const ProcessResult result = box.run({"--ipp", "one.ipp", "two.ipp"});

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(box.read("one.ipp.ssl"), ipp_expected());
    EXPECT_EQ(box.read("two.ipp.ssl"), ipp_expected());
}

// Once the first argument is an option, options and sources may come in any order.
TEST(LongForm, OptionsMayFollowTheSources) {
    Sandbox box;
    box.write("door.rb", ruby_source());

    const ProcessResult result = box.run({"--debug", "door.rb", "--ruby"});

    // Streaming result.err into the failure message shows what zanverc complained of when the
    // status is not 0.
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(box.read("door.rb.ssl"), ruby_expected_debug());
}

// One file that fails does not stop the others; the exit status still tells.
TEST(LongForm, GoesOnAfterAFailingSourceAndExitsWithOne) {
    Sandbox box;
    box.write("one.rb", ruby_source());
    box.write("three.rb", ruby_source());

    // The missing file sits between two good ones, so the test shows that the source after the
    // failure is still converted, not just the one before it.
    const ProcessResult result = box.run({"--ruby", "one.rb", "missing.rb", "three.rb"});

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    // The open failure is the only line on stderr. Without -v no summary or per-file line is
    // printed.
    EXPECT_EQ(result.err, "zanverc: Cannot open file missing.rb.\n");
    EXPECT_EQ(box.read("one.rb.ssl"), ruby_expected());
    EXPECT_EQ(box.read("three.rb.ssl"), ruby_expected());
    EXPECT_FALSE(box.exists("missing.rb.ssl"));
}

// The output is named in three ways: "-o NAME" before the source, "--output NAME" after it, and
// "--output=NAME" ahead of the dialect. Each case runs in a fresh sandbox, so no output is carried
// over from the case before.
TEST(LongForm, OutputOptionNamesTheOutputFile) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--ipp", "-o", "out/result.ssl", "demo.ipp"},
          std::vector<std::string>{"--ipp", "demo.ipp", "--output", "out/result.ssl"},
          std::vector<std::string>{"--output=out/result.ssl", "--ipp", "demo.ipp"}}) {
        Sandbox box;
        box.write("demo.ipp", ipp_source());
        // The folder is made here, so the run only has to create the file inside it.
        std::filesystem::create_directory(box.at("out"));

        const ProcessResult result = box.run(arguments);

        // arguments[1] is "-o", "demo.ipp" or "--ipp" in the three cases, so the failure line
        // shows which spelling broke.
        EXPECT_EQ(result.exit_status, 0) << arguments[1] << ": " << result.err;
        EXPECT_EQ(box.read("out/result.ssl"), ipp_expected());
        // With an output named, no default "demo.ipp.ssl" may appear as well.
        EXPECT_FALSE(box.exists("demo.ipp.ssl"));
    }
}

// The list's one row maps display_msg to show, and the result is compared with the output the
// program folder's list gives.
TEST(LongForm, ListOptionReplacesTheProgramFoldersList) {
    Sandbox box;
    box.write("door.rb", ruby_source());
    box.write("mine.txt", "display_msg\tshow\r\n");

    const ProcessResult result = box.run({"--ruby", "--list", "mine.txt", "door.rb"});

    EXPECT_EQ(result.exit_status, 0) << result.err;
    std::string expected = ruby_expected();
    // The program folder's list would have made these "say" and "halt".
    expected.replace(expected.find("\tsay("), 5, "\tshow(");
    // The counts 5 and 7 are the lengths of "\tsay(" and "  halt ", so only those characters are
    // swapped. A name missing from the smaller list comes out as stop_x rather than halt.
    expected.replace(expected.find("  halt "), 7, "  stop_x ");
    EXPECT_EQ(box.read("door.rb.ssl"), expected);
}

// -v writes one line per converted file and the failure message in the same order as the sources,
// then a total. The missing file makes the status 1 even though two files converted.
TEST(LongForm, VerboseWritesOneLinePerConvertedFileOnStderr) {
    for (const char* verbose : {"-v", "--verbose"}) {
        SCOPED_TRACE(verbose);
        Sandbox box;
        box.write("demo.ipp", ipp_source());
        box.write("empty.ipp", "");

        // The verbose flag comes first, before the dialect, which the long form accepts.
        const ProcessResult result = box.run({verbose, "--ipp", "demo.ipp", "gone.ipp", "empty.ipp"});

        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, "");
        // An empty source still gives 4 written lines. So the total's written count is the demo
        // file's ipp_output_lines plus 4, while read and marked come only from the demo file.
        EXPECT_EQ(result.err, "demo.ipp -> demo.ipp.ssl: read " + std::to_string(ipp_source_lines) + ", written " +
                                  std::to_string(ipp_output_lines) + ", marked " + std::to_string(ipp_marked_lines) +
                                  "\n"
                                  "zanverc: Cannot open file gone.ipp.\n"
                                  "empty.ipp -> empty.ipp.ssl: read 0, written 4, marked 0\n"
                                  "total: 2 of 3 files converted, read " +
                                  std::to_string(ipp_source_lines) + ", written " +
                                  std::to_string(ipp_output_lines + 4) + ", marked " +
                                  std::to_string(ipp_marked_lines) + "\n");
    }
}

// Without "--", "-v.ipp" would be read as an option. An empty stderr also shows verbose output was
// not turned on by that name.
TEST(LongForm, DoubleDashEndsTheOptions) {
    Sandbox box;
    box.write("-v.ipp", ipp_source());

    const ProcessResult result = box.run({"--ipp", "--", "-v.ipp"});

    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(box.read("-v.ipp.ssl"), ipp_expected());
}

TEST(LongForm, HelpGoesToStdout) {
    Sandbox box;
    const ProcessResult result = box.run({"--help"});

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    // rfind with position 0 checks that the text starts with the usage line, not merely that it
    // contains it.
    EXPECT_EQ(result.out.rfind("Usage: zanverc ", 0), 0u) << result.out;
    for (const char* option :
         {"--ipp", "--ruby", "--debug", "--list", "-o", "--verbose", "--marks", "--recursive", "--version"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

// The version line is compared whole, and stderr must stay empty.
TEST(LongForm, VersionGoesToStdout) {
    Sandbox box;
    const ProcessResult result = box.run({"--version"});

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "zanverc 1.0\n");
    EXPECT_EQ(result.err, "");
}

// One wrong command line: a name for the test, the arguments, and the problem text that must
// follow "zanverc: " on the first line of stderr.
struct WrongOptions {
    const char* name;
    std::vector<std::string> arguments;
    const char* problem;
};

// Test names and failure messages show the case by its name.
void PrintTo(const WrongOptions& c, std::ostream* os) { *os << c.name; }

// This fixture has no members of its own; it only ties the cases below to the one parameterized
// test.
class WrongLongCommandLine : public ::testing::TestWithParam<WrongOptions> {};

// Every wrong command line must exit with 2, write nothing to stdout, and start stderr with the
// problem line and then the usage line. It must also point to "zanverc --help".
TEST_P(WrongLongCommandLine, NamesTheProblemWithAUsageHintAndConvertsNothing) {
    Sandbox box;
    box.write("a.ipp", ipp_source());
    box.write("b.ipp", ipp_source());

    const ProcessResult result = box.run(GetParam().arguments);

    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind(std::string("zanverc: ") + GetParam().problem + "\nUsage: zanverc ", 0), 0u)
        << result.err;
    EXPECT_NE(result.err.find("zanverc --help"), std::string::npos);
    // The work folder holding just the two sources shows nothing was written for either of them.
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"a.ipp", "b.ipp"}));
}

// The lambda names each test after its case, so every name here must be unique and use only
// letters, digits or underscores. The quoted cases show control bytes turned into $'...' with \e
// and \n escapes, while the Cyrillic bytes stay as they are.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, WrongLongCommandLine,
    ::testing::Values(
        WrongOptions{"OutputWithTwoSources",
                     {"--ipp", "-o", "x.ssl", "a.ipp", "b.ipp"},
                     "-o names the output of one source only"},
        WrongOptions{"NoSource", {"--ipp"}, "no source file given"},
        WrongOptions{"NoSourceAfterDoubleDash", {"--ipp", "--"}, "no source file given"},
        WrongOptions{"NoDialect", {"--debug", "a.ipp"}, "choose the dialect: --ipp or --ruby"},
        WrongOptions{"TwoDialects", {"--ipp", "--ruby", "a.ipp"}, "--ipp and --ruby exclude each other"},
        WrongOptions{"UnknownLongOption", {"--ipp", "--fast", "a.ipp"}, "unknown option '--fast'"},
        WrongOptions{"UnknownShortOption", {"-x", "--ipp", "a.ipp"}, "unknown option '-x'"},
        WrongOptions{"CapitalO", {"--ipp", "/ipp", "-O", "a.ipp"}, "unknown option '-O'"},
        // Repeated quoted where it holds a control byte, so it can forge no line and send the
        // terminal nothing; a letter stays as it is.
        WrongOptions{
            "UnknownOptionWithEscape", {"--ipp", "--x\x1b[31mforged", "a.ipp"}, "unknown option $'--x\\e[31mforged'"},
        WrongOptions{"UnknownOptionWithLineBreak",
                     {"--ipp", "-\nzanverc: a.ipp: done", "a.ipp"},
                     "unknown option $'-\\nzanverc: a.ipp: done'"},
        WrongOptions{"UnknownOptionInCyrillic", {"--ipp", "--\xd0\x81", "a.ipp"}, "unknown option '--\xd0\x81'"},
        WrongOptions{"OutputWithoutName", {"--ipp", "a.ipp", "-o"}, "option '-o' needs a file name"},
        WrongOptions{"ListWithoutName", {"--ipp", "a.ipp", "--list"}, "option '--list' needs a file name"},
        WrongOptions{"ListWithEmptyName", {"--ipp", "--list=", "a.ipp"}, "option '--list' needs a file name"},
        WrongOptions{"SwitchWithValue", {"--ipp=yes", "a.ipp"}, "option '--ipp' takes no value"},
        WrongOptions{"EmptySource", {"--ipp", ""}, "a source file name is empty"},
        WrongOptions{"StandardInputTwice", {"--ipp", "-", "a.ipp", "-"}, "standard input ('-') can be read only once"},
        WrongOptions{
            "OutputWithRecursive", {"--ipp", "-r", "-o", "x.ssl", "a.ipp"}, "-o and --recursive exclude each other"},
        WrongOptions{"MarksWithValue", {"--ipp", "--marks=all", "a.ipp"}, "option '--marks' takes no value"}),
    [](const ::testing::TestParamInfo<WrongOptions>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zanver::test
