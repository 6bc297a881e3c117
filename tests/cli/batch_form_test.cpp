// The two-argument batch form: SWITCH SOURCE, as the window program takes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

// The whole stderr text a rejected batch command line must give, ending in one newline; it is
// compared byte for byte, so any change to the message fails every WrongBatchCommandLine case.
constexpr const char* wrong_command_line = "zanverc: Командная строка задана неверно\n";

// One spelling of the batch switch: `ruby` picks the Ruby source and its expectation, `debug` the
// debug form of that expectation.
struct SwitchCase {
    const char* name;
    const char* switch_text;
    bool ruby;
    bool debug;
};

// Test names and failure messages show the case by its name.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class BatchSwitch : public ::testing::TestWithParam<SwitchCase> {};

// Letters of the switch may be in any case; debugging comes only with "+ipp" / "+ruby"
// typed exactly so.
TEST_P(BatchSwitch, ConvertsWithTheSwitchesDialectAndDebugSetting) {
    const SwitchCase& c = GetParam();
    Sandbox box;
    // The source keeps its dialect's usual extension, and the output must appear under that exact
    // name followed by ".ssl".
    const std::string source = c.ruby ? "door.rb" : "demo.ipp";
    box.write(source, c.ruby ? ruby_source() : ipp_source());

    // No --list is given, so the list comes from zanverc's own folder, as the symlink test below
    // checks.
    const ProcessResult result = box.run({c.switch_text, source});

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    // Of the ten cases only "+ipp" and "+ruby" expect the debug output; "+IPP", "+Ipp" and "+rubY"
    // must convert exactly like the slash forms.
    const std::string& expected = c.ruby ? (c.debug ? ruby_expected_debug() : ruby_expected())
                                         : (c.debug ? ipp_expected_debug() : ipp_expected());
    EXPECT_EQ(box.read(source + ".ssl"), expected);
    // The work folder must hold exactly the source and its output, so a leftover temporary file or
    // a second output fails here.
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{source, source + ".ssl"}));
}

// The last argument names each instance after `name`, so the names must stay distinct and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Switches, BatchSwitch,
    ::testing::Values(SwitchCase{"Slashipp", "/ipp", false, false}, SwitchCase{"SlashIPP", "/IPP", false, false},
                      SwitchCase{"SlashiPp", "/iPp", false, false}, SwitchCase{"Plusipp", "+ipp", false, true},
                      SwitchCase{"PlusIPP", "+IPP", false, false}, SwitchCase{"PlusIpp", "+Ipp", false, false},
                      SwitchCase{"Slashruby", "/ruby", true, false}, SwitchCase{"SlashRUBY", "/RUBY", true, false},
                      SwitchCase{"Plusruby", "+ruby", true, true}, SwitchCase{"PlusrubY", "+rubY", true, false}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// The lists come from the folder zanverc really lives in, never from the current folder,
// also when it is started through a link from elsewhere.
TEST(BatchForm, TakesTheListFromTheProgramFolderNotTheCurrentOne) {
#ifdef _WIN32
    // GTEST_SKIP returns from the test body, so no symbolic link is made on Windows.
    GTEST_SKIP() << "symbolic links need rights a Windows user rarely has";
#endif
    Sandbox box;
    // Decoy lists in the work folder, the current folder of each run, must be ignored; outputs
    // equal to the plain expectations show they were.
    box.write("ippmain.txt", decoy_list());
    box.write("rubymain.txt", decoy_list());
    box.write("demo.ipp", ipp_source());
    box.write("door.rb", ruby_source());
    std::filesystem::create_directory(box.at("links"));
    // The link lives in another folder with a decoy list beside it, so the test only passes if
    // zanverc finds the folder of its real file rather than the folder of the path it was started
    // by.
    std::filesystem::create_symlink(box.zanverc(), box.at("links/zanverc"));
    box.write("links/ippmain.txt", decoy_list());

    EXPECT_EQ(box.run({"/ipp", "demo.ipp"}).exit_status, 0);
    EXPECT_EQ(box.read("demo.ipp.ssl"), ipp_expected());
    // No rubymain.txt lies beside the link and the work folder's copy is a decoy, so the expected
    // Ruby output can only come from the real folder's list.
    EXPECT_EQ(box.run_as(box.at("links/zanverc"), {"/ruby", "door.rb"}).exit_status, 0);
    EXPECT_EQ(box.read("door.rb.ssl"), ruby_expected());
    // Removing the first output makes sure the next read can only see what the linked run wrote.
    std::filesystem::remove(box.at("demo.ipp.ssl"));
    EXPECT_EQ(box.run_as(box.at("links/zanverc"), {"/ipp", "demo.ipp"}).exit_status, 0);
    EXPECT_EQ(box.read("demo.ipp.ssl"), ipp_expected());
}

// Paths name files exactly as typed where file names tell case apart.
TEST(BatchForm, KeepsTheSourcePathAsTypedAndAppendsSsl) {
#ifdef _WIN32
    GTEST_SKIP() << "file names ignore case here";
#endif
    // A run-time check as well, for case-insensitive file systems on platforms other than Windows.
    if (std::filesystem::path("A") == std::filesystem::path("a")) GTEST_SKIP() << "file names ignore case here";
    Sandbox box;
    std::filesystem::create_directory(box.at("Scripts"));
    box.write("Scripts/Demo.IPP", ipp_source());

    const ProcessResult result = box.run({"/ipp", "Scripts/Demo.IPP"});

    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(box.read("Scripts/Demo.IPP.ssl"), ipp_expected());
    // Only the path as typed may exist; a lower-cased copy of the output would show the name was
    // changed.
    EXPECT_FALSE(box.exists("scripts/demo.ipp.ssl"));
}

// A longer output left from before is replaced whole, not overwritten in place.
TEST(BatchForm, ReplacesAnExistingOutputWhole) {
    Sandbox box;
    box.write("demo.ipp", ipp_source());
    // An old output longer than the new one: writing in place without truncating would leave its
    // tail of 'x' bytes behind.
    box.write("demo.ipp.ssl", std::string(5000, 'x'));

    EXPECT_EQ(box.run({"/ipp", "demo.ipp"}).exit_status, 0);
    EXPECT_EQ(box.read("demo.ipp.ssl"), ipp_expected());
}

struct WrongBatch {
    const char* name;
    std::vector<std::string> arguments;
};

// Test names and failure messages show the case by its name.
void PrintTo(const WrongBatch& c, std::ostream* os) { *os << c.name; }

class WrongBatchCommandLine : public ::testing::TestWithParam<WrongBatch> {};

TEST_P(WrongBatchCommandLine, PrintsTheMessageAndConvertsNothing) {
#ifdef _WIN32
    if (std::find(GetParam().arguments.begin(), GetParam().arguments.end(), "") != GetParam().arguments.end())
        GTEST_SKIP() << "a Windows batch command line holds no empty argument: \"\" standing alone is none";
#endif
    Sandbox box;
    box.write("demo.ipp", ipp_source());

    const ProcessResult result = box.run(GetParam().arguments);

    // Status 2 marks a command-line fault, apart from 1, which the compile tests use for failed
    // conversions or compiles.
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, wrong_command_line);
    // Only the source remains: no output, not even an empty one, is made for any rejected form.
    EXPECT_EQ(box.work_files(), std::vector<std::string>{"demo.ipp"});
}

// EmptySecond and EmptyFirst cut the count below two arguments; the others give too few or too
// many arguments or a switch that is not '/' or '+' followed by the dialect word, with no trimming
// of spaces.
INSTANTIATE_TEST_SUITE_P(CommandLines, WrongBatchCommandLine,
                         ::testing::Values(WrongBatch{"NoArguments", {}}, WrongBatch{"SwitchOnly", {"/ipp"}},
                                           WrongBatch{"SourceOnly", {"demo.ipp"}},
                                           WrongBatch{"ThreeArguments", {"/ipp", "demo.ipp", "more"}},
                                           // counting stops at the first empty argument
                                           WrongBatch{"EmptySecond", {"/ipp", "", "demo.ipp"}},
                                           WrongBatch{"EmptyFirst", {"", "/ipp", "demo.ipp"}},
                                           WrongBatch{"UnknownSwitch", {"/bis", "demo.ipp"}},
                                           WrongBatch{"NoSlash", {"ipp", "demo.ipp"}},
                                           WrongBatch{"TrailingSpace", {"/ipp ", "demo.ipp"}},
                                           WrongBatch{"PlusAlone", {"+", "demo.ipp"}},
                                           WrongBatch{"DashAlone", {"-", "demo.ipp"}}),
                         [](const ::testing::TestParamInfo<WrongBatch>& info) { return std::string(info.param.name); });

// An empty third argument ends the count, so the first two still convert.
TEST(BatchForm, IgnoresArgumentsAfterAnEmptyOne) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows batch command line holds no empty argument: \"\" standing alone is none";
#endif
    Sandbox box;
    box.write("demo.ipp", ipp_source());

    // Counting stops at the empty third argument, so "extra" is never looked at and the line
    // counts as exactly two arguments.
    const ProcessResult result = box.run({"/ipp", "demo.ipp", "", "extra"});

    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(box.read("demo.ipp.ssl"), ipp_expected());
}

}  // namespace
}  // namespace zanver::test
