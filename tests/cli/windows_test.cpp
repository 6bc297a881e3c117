// What only the Windows build of zanverc does: the program folder from GetModuleFileNameW,
// lower-cased batch sources, wide names end to end, Windows path forms, device names,
// wildcards it expands itself, and the batch form's own splitting of the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/sandbox.h"
#include "tests/support/split_cases.h"

namespace zanver::test {
namespace {

namespace fs = std::filesystem;

// Names no ANSI code page holds together: Cyrillic, Greek, CJK and a check mark.
constexpr const char* wide_name = "Дверь αβ 門 \xE2\x9C\x93";

std::vector<std::string> items_of(const std::string& out) {
    std::vector<std::string> items;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\0', at);
        items.push_back(out.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return items;
}

// The splitter's table, through the real GetCommandLineW of a started program.
TEST(WindowsCommandLine, SplitsTheLineTheSystemKeepsAsTheTableSays) {
    TempFolder folder;
    for (const SplitCase& c : split_cases()) {
        if (c.line.empty() || c.line.find('\0') != std::string::npos) continue;  // no such process line
        const ProcessResult result = run_command_line(COMMAND_LINE_PROBE, c.line, folder.path());
        EXPECT_EQ(result.exit_status, 0) << c.line;
        EXPECT_EQ(items_of(result.out), c.items) << c.line;
    }
}

// The batch form splits as the window program does; the long form keeps the system's rules.
TEST(WindowsCommandLine, BatchFormReadsItsLineAsTheWindowDoes) {
    Sandbox box;
    fs::create_directory(box.at("my scripts"));
    box.write("my scripts/a.ipp", ipp_source());
    box.write("b.ipp", ipp_source());

    // A pair of quotes standing alone is no argument.
    ProcessResult result = run_command_line(box.zanverc(), "zanverc \"\" /ipp b.ipp", box.work_folder());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(box.read("b.ipp.ssl"), ipp_expected());

    // A backslash before a quote escapes nothing.
    result = run_command_line(box.zanverc(), "zanverc /ipp \"my scripts\\\"a.ipp", box.work_folder());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(box.read("my scripts/a.ipp.ssl"), ipp_expected());

    // Quotes join the text around them into one argument.
    fs::remove(box.at("b.ipp.ssl"));
    result = run_command_line(box.zanverc(), "zanverc /i\"pp\" b\".\"ipp", box.work_folder());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(box.read("b.ipp.ssl"), ipp_expected());

    // The long form: the system's splitting, where "" is an empty source.
    result = run_command_line(box.zanverc(), "zanverc --ipp \"\" b.ipp", box.work_folder());
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err.rfind("zanverc: a source file name is empty\n", 0), 0u) << result.err;
}

TEST(WindowsProgramFolder, ListsComeFromBesideTheExeNamedInWindowsForm) {
    Sandbox box;
    fs::remove(box.program_folder() / "ippmain.txt");
    box.write("door.ipp", ipp_source());

    const ProcessResult result = box.run({"/ipp", "door.ipp"});

    const std::string list = utf8_text(box.program_folder()) + "\\ippmain.txt";
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Cannot open file " + list + ".\n");
    EXPECT_EQ(list.substr(1, 2), ":\\") << "a drive letter path";
    EXPECT_EQ(list.find('/'), std::string::npos) << list;
    EXPECT_FALSE(box.exists("door.ipp.ssl"));
}

// Program folder, source, output and list file all named outside the ANSI code page.
TEST(WindowsProgramFolder, WideNamesWorkEndToEnd) {
    Sandbox box;
    const fs::path folder = box.at(utf8_path(wide_name));
    fs::create_directory(folder);
    const fs::path zanverc = folder / "zanverc.exe";
    fs::copy_file(box.zanverc(), zanverc);
    write_bytes(folder / "rubymain.txt", ruby_program_list());
    fs::remove(box.program_folder() / "rubymain.txt");
    const std::string source = std::string(wide_name) + ".rb";
    box.write(utf8_path(source), ruby_source());

    ProcessResult result = run_process(zanverc, {"/ruby", source}, box.work_folder());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(box.read(utf8_path(source + ".ssl")), ruby_expected());

    const std::string list = std::string(wide_name) + " список.txt";
    box.write(utf8_path(list), ipp_program_list());
    box.write(utf8_path(source + ".ipp"), ipp_source());
    const std::string output = std::string(wide_name) + ".ssl";
    result = run_process(zanverc, {"--ipp", "--list", list, "-o", output, source + ".ipp"}, box.work_folder());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(box.read(utf8_path(output)), ipp_expected());

    fs::remove(folder / "rubymain.txt");
    result = run_process(zanverc, {"/ruby", source}, box.work_folder());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Cannot open file " + utf8_text(folder) + "\\rubymain.txt.\n");
}

// Windows file names ignore case: the batch source is lower-cased, A to Z only.
TEST(WindowsBatchForm, LowerCasesTheSourcePathLatinLettersOnly) {
    Sandbox box;
    fs::create_directory(box.at("Scripts"));
    box.write("Scripts/Door.IPP", ipp_source());
    box.write(utf8_path("ДВЕРЬ.RB"), ruby_source());

    EXPECT_EQ(box.run({"/ipp", "Scripts\\Door.IPP"}).exit_status, 0);
    EXPECT_EQ(box.run({"/RUBY", "ДВЕРЬ.RB"}).exit_status, 0);

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(box.at("Scripts")))
        names.push_back(utf8_text(entry.path().filename()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Door.IPP", "door.ipp.ssl"}));
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"Scripts", "ДВЕРЬ.RB", "ДВЕРЬ.rb.ssl"}));
    EXPECT_EQ(box.read("Scripts/door.ipp.ssl"), ipp_expected());
}

// Backslashes, forward slashes and drive-letter paths, in both forms.
TEST(WindowsPaths, BackslashForwardSlashAndDriveLetterPathsAllWork) {
    Sandbox box;
    fs::create_directory(box.at("sub"));
    box.write("sub/a.ipp", ipp_source());
    box.write("sub/b.ipp", ipp_source());
    box.write("sub/c.ipp", ipp_source());
    const std::string absolute = utf8_text(box.work_folder()) + "\\sub\\c.ipp";
    ASSERT_EQ(absolute.substr(1, 2), ":\\");

    const ProcessResult result = box.run({"--ipp", "sub\\a.ipp", "sub/b.ipp", absolute});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    for (const char* output : {"sub/a.ipp.ssl", "sub/b.ipp.ssl", "sub/c.ipp.ssl"})
        EXPECT_EQ(box.read(output), ipp_expected()) << output;

    fs::remove(box.at("sub/c.ipp.ssl"));
    EXPECT_EQ(box.run({"/ipp", absolute}).exit_status, 0);
    EXPECT_EQ(box.read("sub/c.ipp.ssl"), ipp_expected());
    EXPECT_EQ(box.run({"/ipp", "sub/b.ipp"}).exit_status, 0);
}

// The sources -v reports converted, in its order.
std::vector<std::string> sources_reported(const std::string& err) {
    std::vector<std::string> reported;
    for (std::size_t at = 0; at < err.size();) {
        const std::size_t end = err.find('\n', at);
        const std::string line = err.substr(at, end - at);
        if (line.find(" -> ") != std::string::npos) reported.push_back(line.substr(0, line.find(" -> ")));
        at = end == std::string::npos ? err.size() : end + 1;
    }
    return reported;
}

// -r on Windows: every folder below, sources in any case of the ending, in byte order of
// the names with the Windows separator, wide names included.
TEST(WindowsRecursive, ConvertsEveryIppSourceBelowTheFolderInOrder) {
    Sandbox box;
    fs::create_directories(box.at("t/sub/deep"));
    fs::create_directories(box.at("t/B"));
    fs::create_directories(box.at(fs::path(u8"t/") / fs::path(reinterpret_cast<const char8_t*>(wide_name))));
    box.write("t/a.ipp", ipp_source());
    box.write("t/sub/b.IPP", ipp_source());
    box.write("t/sub/deep/c.ipp", ipp_source());
    box.write("t/B/d.ipp", ipp_source());
    box.write(fs::path(u8"t/") / fs::path(reinterpret_cast<const char8_t*>(wide_name)) / "e.ipp", ipp_source());
    box.write("t/notes.txt", "ipp\r\n");
    box.write("t/old.ipp.ssl", "kept\r\n");

    const ProcessResult result = box.run({"--ipp", "-r", "-v", "t"});

    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> reported = sources_reported(result.err);
    EXPECT_EQ(reported, (std::vector<std::string>{"t\\B\\d.ipp", "t\\a.ipp", "t\\sub\\b.IPP", "t\\sub\\deep\\c.ipp",
                                                  std::string("t\\") + wide_name + "\\e.ipp"}))
        << result.err;
    for (const char* output : {"t/a.ipp.ssl", "t/sub/b.IPP.ssl", "t/sub/deep/c.ipp.ssl", "t/B/d.ipp.ssl"})
        EXPECT_EQ(box.read(output), ipp_expected()) << output;
    EXPECT_EQ(box.read("t/old.ipp.ssl"), "kept\r\n");
    EXPECT_FALSE(box.exists("t/notes.txt.ssl"));
}

// A tree deeper than the plain path length, named with "\\?\": every level is listed,
// its sources converted in order.
TEST(WindowsRecursive, ATreeNamedPastThePlainPathLengthIsWalkedWhole) {
    Sandbox box;
    const std::wstring top = L"\\\\?\\" + fs::absolute(box.at("t")).make_preferred().wstring();
    constexpr int depth = 150;
    std::wstring folder = top;
    std::vector<std::string> expected;
    for (int level = 0; level < depth; ++level) {
        fs::create_directory(folder);
        std::ofstream(fs::path(folder + L"\\a.ipp"), std::ios::binary) << ipp_source();
        expected.push_back(fs::path(folder + L"\\a.ipp").string());
        folder += L"\\d";
    }
    ASSERT_GT(folder.size(), std::size_t{260});

    const ProcessResult result = box.run({"--ipp", "-r", "-v", fs::path(top).string()});

    EXPECT_EQ(result.exit_status, 0) << result.err.substr(0, 2000);
    const std::vector<std::string> reported = sources_reported(result.err);
    EXPECT_EQ(reported, expected);
    std::ifstream last(fs::path(folder.substr(0, folder.size() - 2) + L"\\a.ipp.ssl"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(last), {}), ipp_expected());
}

// Reserved device names are no files: as a source or an output, in any folder and with any
// extension, they fail at once as a file that cannot be opened or created, never waiting
// for a device and never leaving a file behind.
TEST(WindowsPaths, DeviceNamesFailAtOnceAsNoFile) {
    Sandbox box;
    box.write("a.ipp", ipp_source());
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--ipp", "nul"}, "Cannot open file nul."},
        {{"--ipp", "con"}, "Cannot open file con."},
        {{"--ipp", "aux.ipp"}, "Cannot open file aux.ipp."},
        {{"--ipp", "sub\\COM1.txt"}, "Cannot open file sub\\COM1.txt."},
        {{"/ipp", "Con"}, "Cannot open file con."},
        {{"--ipp", "-o", "nul", "a.ipp"}, "Cannot create file nul."},
        {{"--ipp", "-o", "CON.ssl", "a.ipp"}, "Cannot create file CON.ssl."},
        {{"--ipp", "-o", "lpt1 .ssl", "a.ipp"}, "Cannot create file lpt1 .ssl."},
    };
    for (const auto& c : cases) {
        const ProcessResult result = box.run(c.arguments);
        EXPECT_EQ(result.exit_status, 1) << c.message;
        EXPECT_EQ(result.err, std::string("zanverc: ") + c.message + "\n");
        EXPECT_EQ(box.work_files(), (std::vector<std::string>{"a.ipp"})) << c.message;
    }
}

TEST(WindowsWildcards, StarAndQuestionMarkInTheLastComponentExpand) {
    Sandbox box;
    fs::create_directory(box.at("scripts"));
    box.write("scripts/door.rb", ruby_source());
    box.write("scripts/Gate.RB", ruby_source());
    box.write("scripts/notes.txt", "not a script");
    box.write("scripts/d1.rb", ruby_source());

    ProcessResult result = box.run({"--ruby", "-v", "scripts\\*.rb"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err,
              "scripts\\Gate.RB -> scripts\\Gate.RB.ssl: read 15, written 16, marked 0\n"
              "scripts\\d1.rb -> scripts\\d1.rb.ssl: read 15, written 16, marked 0\n"
              "scripts\\door.rb -> scripts\\door.rb.ssl: read 15, written 16, marked 0\n"
              "total: 3 of 3 files converted, read 45, written 48, marked 0\n");
    EXPECT_EQ(box.read("scripts/Gate.RB.ssl"), ruby_expected());
    EXPECT_FALSE(box.exists("scripts/notes.txt.ssl"));

    result = box.run({"--ruby", "-o", "one.ssl", "scripts/d?.rb"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(box.read("one.ssl"), ruby_expected());
}

TEST(WindowsWildcards, NoMatchFailsForThePatternAsTypedAndOutputNeedsOneSource) {
    Sandbox box;
    box.write("a.rb", ruby_source());
    box.write("b.rb", ruby_source());

    ProcessResult result = box.run({"--ruby", "*.ipp", "a.rb"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Cannot open file *.ipp.\n");
    EXPECT_EQ(box.read("a.rb.ssl"), ruby_expected());

    result = box.run({"--ruby", "-o", "out.ssl", "*.rb"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err.rfind("zanverc: -o names the output of one source only\n", 0), 0u) << result.err;
    EXPECT_FALSE(box.exists("out.ssl"));

    // The batch form takes its source as typed.
    result = box.run({"/ruby", "*.rb"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Cannot open file *.rb.\n");
}

// A Windows caller sees the three exit codes, and the message's bytes are UTF-8 (a console
// gets them as wide text).
TEST(WindowsConsole, ExitCodesAndTheWrongCommandLineMessageBytes) {
    Sandbox box;
    box.write("a.ipp", ipp_source());
    EXPECT_EQ(box.run({"/ipp", "a.ipp"}).exit_status, 0);
    EXPECT_EQ(box.run({"/ipp", "missing.ipp"}).exit_status, 1);
    const ProcessResult result = box.run({"/ipp"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err,
              "zanverc: \xD0\x9A\xD0\xBE\xD0\xBC\xD0\xB0\xD0\xBD\xD0\xB4\xD0\xBD\xD0\xB0\xD1\x8F "
              "\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0 \xD0\xB7\xD0\xB0\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xB0 "
              "\xD0\xBD\xD0\xB5\xD0\xB2\xD0\xB5\xD1\x80\xD0\xBD\xD0\xBE\n");
}

}  // namespace
}  // namespace zanver::test
