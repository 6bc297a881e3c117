// --compile and --check: the real zanverc with a stand-in for the SSL compiler (our own
// test program, stand_in_compiler.cpp), and the real compiler when ZANVER_TEST_COMPILER
// names one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/sandbox.h"
#include "tests/support/temp_folder.h"

namespace zanver::test {
namespace {

namespace fs = std::filesystem;

// An environment variable set for the programs the test starts, and unset again.
class ScopedEnvironment {
public:
    // Sets the variable in this process, so every program started after construction inherits it;
    // name_ is kept as a pointer, so the name passed in must outlive the object.
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) { set(value.c_str()); }
    // Unsetting on destruction keeps the variable away from later tests' programs; on Windows
    // _putenv_s with an empty value removes it.
    ~ScopedEnvironment() { set(nullptr); }
    // Not copyable: a copy's destructor would unset the variable too, possibly while the original
    // still needs it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void set(const char* value) {
#ifdef _WIN32
        _putenv_s(name_, value ? value : "");
#else
        if (value)
            ::setenv(name_, value, 1);
        else
            ::unsetenv(name_);
#endif
    }
    const char* name_;
};

// The 1-based number of the first line holding `word`; 0 when none does.
std::size_t line_of(const std::string& text, std::string_view word) {
    const std::size_t at = text.find(word);
    if (at == std::string::npos) return 0;
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
}

// The pieces one after the other.
std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) text.append(piece);
    return text;
}

// An ipp script whose seventh line is `line`.
std::string ipp_source_with(std::string_view line) {
    return "program door;\r\n"
           "Var\r\n"
           "  x: integer;\r\n"
           "function start;\r\n"
           "begin\r\n"
           "  display_msg('Hi');\r\n" +
           std::string(line) +
           "\r\n"
           "end;\r\n"
           "begin\r\n"
           "end.\r\n";
}

// The mod's layout: scripts beside a headers folder, as the template's includes expect.
class CompileTest : public ::testing::Test {
protected:
    // Each header is one comment line naming itself, so a compiled .int shows which headers were
    // read and in what order.
    CompileTest() {
        fs::create_directories(box.at("scripts"));
        fs::create_directories(box.at("headers"));
        for (const char* header : {"define.h", "updatmap.h", "command.h"})
            box.write(fs::path("headers") / header, std::string("// ") + header + "\r\n");
        // Beside zanverc, named by its absolute path (under wine the build's path is on
        // another drive than the work folder).
        const fs::path copy = box.program_folder() / fs::path(STAND_IN_COMPILER).filename();
        fs::copy_file(STAND_IN_COMPILER, copy);
        // `compiler` holds the copy's absolute path as UTF-8 text; tests may replace it to try
        // other compilers through compile().
        compiler = utf8_text(copy);
    }

    ProcessResult compile(std::vector<std::string> arguments) const {
        // Prepends the dialect, the compile switch and the compiler, so each test passes only its
        // own options and sources, which thus always follow --compiler.
        arguments.insert(arguments.begin(), {"--ipp", "--compile", "--compiler", compiler});
        return box.run(arguments);
    }

    std::vector<std::string> files_in(const fs::path& folder) const {
        std::vector<std::string> names;
        // Only the folder's direct entries, sorted by name, so the comparisons with written-out
        // vectors never depend on directory order.
        for (const fs::directory_entry& entry : fs::directory_iterator(box.at(folder)))
            names.push_back(utf8_text(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    Sandbox box;
    std::string compiler;
};

TEST_F(CompileTest, ACleanSourceCompilesToItsIntBesideTheOutputAndSaysNothing) {
    box.write("scripts/door.ipp", ipp_source_with("  x := 1;"));
    const ProcessResult result = compile({"scripts/door.ipp"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");  // the CR LF warning and the banner lines are not passed on
    // door.int appears next to the output, and nothing else is left behind, such as a temporary
    // copy of the text.
    EXPECT_EQ(files_in("scripts"), (std::vector<std::string>{"door.int", "door.ipp", "door.ipp.ssl"}));
    // The compiler read the output, its includes in place.
    const std::string compiled = box.read("scripts/door.int");
    // rfind at position 0 tests for a prefix: the .int must begin with the compiler's first line
    // and then the three header comments in include order.
    EXPECT_EQ(compiled.rfind("INT\n// define.h\n// updatmap.h\n// command.h\n", 0), 0u) << compiled;
    EXPECT_NE(compiled.find("x := 1;"), std::string::npos);

    // -o names the output, and the .int after it; a Ruby output loses its ".rb".
    box.write("scripts/door.rb", ruby_source());
    // -o moves the output, and the .int then follows the output's name, other, not the source's
    // name.
    EXPECT_EQ(compile({"-o", "scripts/other.ssl", "scripts/door.ipp"}).exit_status, 0);
    EXPECT_TRUE(box.exists("scripts/other.int"));
    // box.run is called directly because compile() would always insert --ipp.
    const ProcessResult ruby = box.run({"--ruby", "--compile", "--compiler", compiler, "scripts/door.rb"});
    EXPECT_EQ(ruby.exit_status, 0) << ruby.err;
    EXPECT_TRUE(box.exists("scripts/door.int"));
}

TEST_F(CompileTest, AnErrorIsShownOnTheOutputLineAndTheSourceLineAndTheOldIntStays) {
    box.write("scripts/door.ipp", ipp_source_with("  x := 1;"));
    // A first good compile leaves a known door.int to compare with after the failing one.
    ASSERT_EQ(compile({"scripts/door.ipp"}).exit_status, 0);
    const std::string good = box.read("scripts/door.int");

    const std::string source = ipp_source_with("  y := BROKEN;");
    box.write("scripts/door.ipp", source);
    box.write("scripts/other.ipp", ipp_source_with("  z := 2;"));
    const ProcessResult result = compile({"-v", "scripts/door.ipp", "scripts/other.ipp"});
    EXPECT_EQ(result.exit_status, 1);
    const std::string output = box.read("scripts/door.ipp.ssl");
    const std::size_t output_line = line_of(output, "BROKEN");
    // Line and column are derived from where BROKEN lands in the written output, so the
    // expectation keeps holding if the header lines or indentation change.
    const std::size_t column = output.substr(output.rfind('\n', output.find("BROKEN")) + 1).find("BROKEN") + 1 + 7;
    ASSERT_GT(output_line, 4u);
    // Each error is reported twice: at the output's line and column, then as a note at the source
    // line, column 1.
    const std::string expected = "scripts/door.ipp.ssl:" + std::to_string(output_line) + ":" + std::to_string(column) +
                                 ": error: Expecting top-level statement near BROKEN\n"
                                 "scripts/door.ipp:" +
                                 std::to_string(line_of(source, "BROKEN")) + ":1: note: converted from here\n";
    EXPECT_NE(result.err.find(expected), std::string::npos) << result.err;
    // The whole output of the compiler with -v, a line per file, the totals.
    EXPECT_NE(result.err.find("*** THERE WERE ERRORS (1 of them) ***"), std::string::npos);
    EXPECT_NE(result.err.find("scripts/door.ipp.ssl: not compiled\n"), std::string::npos);
    EXPECT_NE(result.err.find("scripts/other.ipp.ssl: compiled\n"), std::string::npos);
    // Both sources are converted although one fails; the totals line counts conversions, compiles
    // and failures separately.
    EXPECT_NE(result.err.find("total: 2 converted, 1 compiled, 1 failed\n"), std::string::npos) << result.err;
    // The last good .int byte for byte, and no temporary file left.
    EXPECT_EQ(box.read("scripts/door.int"), good);
    EXPECT_EQ(files_in("scripts"), (std::vector<std::string>{"door.int", "door.ipp", "door.ipp.ssl", "other.int",
                                                             "other.ipp", "other.ipp.ssl"}));

    // Without -v only the reports.
    const ProcessResult quiet = compile({"scripts/door.ipp"});
    EXPECT_EQ(quiet.exit_status, 1);
    // Without -v stderr is exactly the two-line report, with no per-file lines, banner or totals.
    EXPECT_EQ(quiet.err, expected);
}

TEST_F(CompileTest, ReportsInAHeaderAndWithoutAPlace) {
    box.write("headers/define.h", "// BROKEN here\r\n");
    box.write("scripts/door.ipp", ipp_source_with("  x := 1;"));
    // An error inside a header is reported at the header's path joined to the output's folder as
    // the include spells it; off Windows the backslashes become slashes.
    const ProcessResult header = compile({"scripts/door.ipp"});
    EXPECT_EQ(header.exit_status, 1);
#ifdef _WIN32
    EXPECT_EQ(header.err, "scripts/..\\headers\\define.h:1:11: error: Expecting top-level statement near BROKEN\n");
#else
    EXPECT_EQ(header.err, "scripts/../headers/define.h:1:11: error: Expecting top-level statement near BROKEN\n");
#endif
    box.write("headers/define.h", "// fine\r\n");
    fs::remove(box.at("headers/command.h"));
    const ProcessResult missing = compile({"scripts/door.ipp"});
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.err, "scripts/door.ipp.ssl:3: error: Can't open include file \"..\\headers\\command.h\"\n");

    box.write("headers/command.h", "// fine\r\n");
    // A report with no place names only the output file, and no .int is written for the failed
    // compile.
    box.write("scripts/door.ipp", ipp_source_with("  NOPLACE_ERROR;"));
    const ProcessResult none = compile({"scripts/door.ipp"});
    EXPECT_EQ(none.exit_status, 1);
    EXPECT_EQ(none.err, "scripts/door.ipp.ssl: error: Error during code generation: nothing to generate\n");
    EXPECT_FALSE(box.exists("scripts/door.int"));
}

TEST_F(CompileTest, AMissingOrUnrunnableCompilerIsSaidOnceBeforeAnythingIsWritten) {
    box.write("scripts/a.ipp", ipp_source_with("  x := 1;"));
    box.write("scripts/b.ipp", ipp_source_with("  x := 2;"));
    box.write("not-a-program", "just text\n");
    // Each name is something that cannot run: a path that does not exist, a folder, and off
    // Windows a plain text file.
    for (const std::string& named : {box.at("no-such-compiler").string(), box.at("scripts").string()
#ifndef _WIN32
                                                                              ,
                                     box.at("not-a-program").string()
#endif
         }) {
        compiler = named;
        const ProcessResult result = compile({"scripts/a.ipp", "scripts/b.ipp"});
        EXPECT_EQ(result.exit_status, 1) << named;
        // One line for both sources: the failure is found before the first conversion and ends the
        // run.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find("cannot run the compiler"), std::string::npos) << result.err;
        // No .ssl for either source shows nothing was converted once the compiler proved unusable.
        EXPECT_EQ(files_in("scripts"), (std::vector<std::string>{"a.ipp", "b.ipp"}));
    }
}

#ifndef _WIN32
TEST_F(CompileTest, AScriptMayStandForTheCompilerWithOrWithoutItsFirstLine) {
    box.write("scripts/door.ipp", ipp_source_with("  x := 1;"));
    // The wrapper is tried with and without a #! line; both forms must end up running the compiler
    // with all the arguments.
    for (const std::string first_line : {"#!/bin/sh\n", ""}) {
        box.write("wrapper", first_line + "exec '" + compiler + "' \"$@\"\n");
        // owner_all includes execute permission, without which the script could not be started as
        // a program.
        fs::permissions(box.at("wrapper"), fs::perms::owner_all);
        const ProcessResult result = box.run({"--ipp", "--compile", "--compiler", "./wrapper", "scripts/door.ipp"});
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_TRUE(box.exists("scripts/door.int"));
        // Removed so the next pass must make door.int anew instead of finding the previous one.
        fs::remove(box.at("scripts/door.int"));
    }
    // A node module (the compiler's WebAssembly build) runs through node, when there is one.
    if (!std::system("node --version >/dev/null 2>&1")) {
        // The module runs the compiler with the arguments it got and exits with its status;
        // zanverc is given a .mjs file as compiler and must start it through node.
        box.write("compiler.mjs",
                  "import { spawnSync } from 'child_process';\n"
                  "const run = spawnSync('" +
                      compiler +
                      "', process.argv.slice(2), {stdio: 'inherit'});\n"
                      "process.exit(run.status);\n");
        const ProcessResult result = box.run({"--ipp", "--compile", "--compiler", "compiler.mjs", "scripts/door.ipp"});
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_TRUE(box.exists("scripts/door.int"));
    }
    // A script that starts a program of its own and hangs: both are stopped.
    box.write("wrapper", "#!/bin/sh\nsleep 600 &\nsleep 600\n");
    const auto started = std::chrono::steady_clock::now();
    const ProcessResult hung =
        box.run({"--ipp", "--compile", "--compiler", "./wrapper", "--compile-time-limit", "1", "scripts/door.ipp"});
    // The 30 s bound is far below either 600 s sleep, so finishing in time shows neither the
    // script nor its background child held the run.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(hung.exit_status, 1);
    EXPECT_NE(hung.err.find("time limit"), std::string::npos) << hung.err;
}
#endif

TEST_F(CompileTest, AHangingCompilerIsStoppedAtTheTimeLimit) {
    // HANG_HERE makes the compiler hang, so only the time limit can end this compile.
    box.write("scripts/door.ipp", ipp_source_with("  HANG_HERE;"));
    const auto started = std::chrono::steady_clock::now();
    const ProcessResult result = compile({"--compile-time-limit", "1", "scripts/door.ipp"});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "scripts/door.ipp.ssl: error: the compiler ran past its time limit of 1 s and was stopped\n");
    // The output stays, no .int is written, and only the file the killed compiler made is left
    // beside them.
    EXPECT_EQ(files_in("scripts"), (std::vector<std::string>{"door.ipp", "door.ipp.ssl", "stand-in.busy"}));
}

TEST_F(CompileTest, NamesWithSpacesAndNonAsciiLettersAndAnIntFolder) {
    fs::create_directories(box.at(utf8_path("my scripts")));
    fs::create_directories(box.at(utf8_path("my tools")));
    fs::create_directories(box.at(utf8_path("data/скрипты")));
    // The compiler itself lives under a folder name with a space, so its path must also reach the
    // system whole.
    const fs::path copy = box.at(utf8_path("my tools")) / fs::path(STAND_IN_COMPILER).filename();
    fs::copy_file(STAND_IN_COMPILER, copy);
    compiler = utf8_text(copy);
    box.write(utf8_path("my scripts/дверь 1.ipp"), ipp_source_with("  x := 1;"));
    // --int-dir sends the .int to another folder, named after the source's stem, and nothing of it
    // stays beside the source.
    const ProcessResult result = compile({"--int-dir", "data/скрипты", "my scripts/дверь 1.ipp"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_TRUE(box.exists(utf8_path("data/скрипты/дверь 1.int")));
    EXPECT_FALSE(box.exists(utf8_path("my scripts/дверь 1.int")));
    EXPECT_EQ(files_in(utf8_path("data/скрипты")), (std::vector<std::string>{"дверь 1.int"}));

    // A folder for the .int that is not there is said so, before the compiler runs.
    const ProcessResult nowhere = compile({"--int-dir", "nowhere", "my scripts/дверь 1.ipp"});
    EXPECT_EQ(nowhere.exit_status, 1);
    // The missing folder is spelled with the platform's separator, from make_preferred, directly
    // before the .int's file name.
    EXPECT_EQ(nowhere.err, "my scripts/дверь 1.ipp.ssl: error: cannot create " +
                               utf8_text(fs::path("nowhere/").make_preferred()) + "дверь 1.int: no such folder\n");

    box.write(utf8_path("my scripts/дверь 1.ipp"), ipp_source_with("  BROKEN;"));
    const ProcessResult broken = compile({"--int-dir", "data/скрипты", "my scripts/дверь 1.ipp"});
    EXPECT_EQ(broken.exit_status, 1);
    // Errors still start with the output's path while the .int goes elsewhere; the earlier .int in
    // the --int-dir folder is kept.
    EXPECT_EQ(broken.err.rfind("my scripts/дверь 1.ipp.ssl:", 0), 0u) << broken.err;
    EXPECT_NE(broken.err.find("my scripts/дверь 1.ipp:7:1: note: converted from here"), std::string::npos);
    EXPECT_TRUE(box.exists(utf8_path("data/скрипты/дверь 1.int")));
}

TEST_F(CompileTest, ManyFilesInOneFolderCompileOneAtATimeAndReportInOrder) {
    // The variable stays set for the whole test, so all twelve compiles inherit the same value.
    ScopedEnvironment slow("STAND_IN_DELAY_MS", "40");
    std::vector<std::string> names;
    // Names s10 to s21 sort in the order they are made; i 3 and 8 give the broken s13 and s18.
    for (int i = 0; i < 12; ++i) {
        const std::string name = joined({"s", std::to_string(10 + i), ".ipp"});
        box.write("scripts/" + name,
                  ipp_source_with(i == 3 || i == 8 ? "  BROKEN;" : joined({"  n := ", std::to_string(i), ";"})));
        names.push_back(name);
    }
    // -r walks the folder, converting and compiling every source found there.
    const ProcessResult result = compile({"-r", "scripts"});
    EXPECT_EQ(result.exit_status, 1);
    // Each .int holds its own source, and only the two broken ones failed.
    for (int i = 0; i < 12; ++i) {
        const std::string stem = joined({"scripts/s", std::to_string(10 + i)});
        if (i == 3 || i == 8) {
            EXPECT_FALSE(box.exists(stem + ".int"));
        } else {
            EXPECT_NE(box.read(stem + ".int").find(joined({"n := ", std::to_string(i), ";"})), std::string::npos)
                << stem;
        }
    }
    const std::size_t first = result.err.find("s13.ipp.ssl:");
    const std::size_t second = result.err.find("s18.ipp.ssl:");
    EXPECT_NE(first, std::string::npos) << result.err;
    EXPECT_NE(second, std::string::npos) << result.err;
    // The two broken files must be reported in name order, s13 before s18.
    EXPECT_LT(first, second);
    // Four lines in all: each broken file's error and its note, with nothing else.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 4) << result.err;
    EXPECT_EQ(result.err.find("another compile"), std::string::npos) << result.err;
}

// Separate runs of zanverc (a make -j, an editor's task beside a terminal) in one folder
// still compile one at a time there: the compiler's WebAssembly build gives its temporary
// file the same name in every run, so two at once would compile each other's text.
TEST_F(CompileTest, SeparateRunsInOneFolderCompileOneAtATime) {
    ScopedEnvironment slow("STAND_IN_DELAY_MS", "150");
    constexpr int runs = 4;
    for (int i = 0; i < runs; ++i)
        box.write(joined({"scripts/p", std::to_string(i), ".ipp"}),
                  ipp_source_with(joined({"  n := ", std::to_string(i), ";"})));
    std::vector<ProcessResult> results(runs);
    std::vector<std::thread> threads;
    threads.reserve(runs);
    // Four zanverc processes start at once from threads, each with its own source in one folder;
    // each writes only its own slot of results, so no lock is needed in the test.
    for (int i = 0; i < runs; ++i)
        threads.emplace_back([this, i, &results] {
            results[static_cast<std::size_t>(i)] = compile({joined({"scripts/p", std::to_string(i), ".ipp"})});
        });
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < runs; ++i) {
        const ProcessResult& result = results[static_cast<std::size_t>(i)];
        EXPECT_EQ(result.exit_status, 0) << i << ": " << result.err;
        EXPECT_EQ(result.err.find("another compile"), std::string::npos) << result.err;
        const std::string stem = joined({"scripts/p", std::to_string(i)});
        ASSERT_TRUE(box.exists(stem + ".int")) << stem;
        // Each .int must hold its own source's line, which fails if one run compiled another run's
        // text.
        EXPECT_NE(box.read(stem + ".int").find(joined({"n := ", std::to_string(i), ";"})), std::string::npos) << stem;
    }
    // Nothing of the lock is left in the folder.
    EXPECT_EQ(files_in("scripts").size(), runs * 3u);
}

TEST_F(CompileTest, CheckWritesNothingAndTellsWhatWouldChange) {
    box.write("scripts/a.ipp", ipp_source_with("  x := 1;"));
    box.write("scripts/b.ipp", ipp_source_with("  x := 2;"));
    // A plain conversion first, so the outputs --check compares against already exist.
    ASSERT_EQ(box.run({"--ipp", "scripts/a.ipp", "scripts/b.ipp"}).exit_status, 0);
    const auto before = files_in("scripts");
    // The output's write time is kept to show later that --check never rewrote it.
    const auto time = fs::last_write_time(box.at("scripts/a.ipp.ssl"));

    const ProcessResult fresh = box.run({"--ipp", "--check", "-r", "scripts"});
    EXPECT_EQ(fresh.exit_status, 0) << fresh.err;
    EXPECT_EQ(fresh.err, "");
    box.write("scripts/b.ipp", ipp_source_with("  x := 3;"));
    box.write("scripts/c.ipp", ipp_source_with("  x := 4;"));
    // b's source changed and c has no output yet; both are reported, in that order, and the status
    // is 1.
    const ProcessResult changed = box.run({"--ipp", "--check", "-r", "scripts"});
    EXPECT_EQ(changed.exit_status, 1);
    // The walk joins the folder with the platform's separator, so the expected paths are built the
    // same way.
    const std::string folder = utf8_text(fs::path("scripts/").make_preferred());  // as the walk names it
    EXPECT_EQ(changed.err, folder + "b.ipp.ssl: would change\n" + folder + "c.ipp.ssl: would change\n");
    // With -o naming the existing output, --check compares against that file, which matches.
    EXPECT_EQ(box.run({"--ipp", "--check", "-o", "scripts/a.ipp.ssl", "scripts/a.ipp"}).exit_status, 0);
    // Another form than the one written would change the output too.
    EXPECT_EQ(box.run({"--ipp", "--check", "--eol", "lf", "scripts/a.ipp"}).exit_status, 1);

    // The folder differs only by the new c.ipp: --check wrote no .ssl for b or for c.
    auto after = before;
    after.emplace_back("c.ipp");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(files_in("scripts"), after);
    EXPECT_EQ(fs::last_write_time(box.at("scripts/a.ipp.ssl")), time);
}

TEST_F(CompileTest, CheckWithCompileCompilesBesideTheOutputAndLeavesNoIntAnywhere) {
    box.write("scripts/a.ipp", ipp_source_with("  x := 1;"));
    ASSERT_EQ(box.run({"--ipp", "scripts/a.ipp"}).exit_status, 0);
    const auto before = files_in("scripts");
    // --check with compiling compiles the would-be text but leaves the folder as it was, with no
    // .int.
    const ProcessResult clean = compile({"--check", "scripts/a.ipp"});
    EXPECT_EQ(clean.exit_status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
    EXPECT_EQ(files_in("scripts"), before);

    // The text it would write, compiled, with its errors on the output's name.
    const std::string source = ipp_source_with("  BROKEN;");
    box.write("scripts/a.ipp", source);
    const ProcessResult broken = compile({"--check", "scripts/a.ipp"});
    EXPECT_EQ(broken.exit_status, 1);
    // The change notice comes first, then the compiler's report under the output's name, though
    // that text was never written to the file.
    EXPECT_EQ(broken.err.rfind("scripts/a.ipp.ssl: would change\nscripts/a.ipp.ssl:", 0), 0u) << broken.err;
    EXPECT_NE(broken.err.find("scripts/a.ipp:7:1: note: converted from here\n"), std::string::npos) << broken.err;
    EXPECT_EQ(broken.err.find("zanver-check"), std::string::npos) << broken.err;
    EXPECT_EQ(files_in("scripts"), before);
    // The file on disk still holds the old text, without the broken line.
    EXPECT_EQ(box.read("scripts/a.ipp.ssl").find("BROKEN"), std::string::npos);
}

TEST_F(CompileTest, GithubDiagnosticsEscapeTheirParts) {
    // The error word holds '%' and ','; in the message '%' must come out as %25 while the comma
    // stays.
    ScopedEnvironment word("STAND_IN_ERROR_WORD", "50%,");
    box.write("scripts/door.ipp", ipp_source_with("  x := 50%,; JHdr(1);"));
    const ProcessResult result = compile({"--marks", "--diagnostics", "github", "scripts/door.ipp"});
    EXPECT_EQ(result.exit_status, 1);
    // Each line must be one workflow command: its kind, a file without comma or colon, an optional
    // line and column, then a one-line message.
    const std::regex command(R"(^::(error|warning|notice) file=[^,:]*(,line=\d+(,col=\d+)?)?::[^\r\n]*$)");
    std::size_t lines = 0;
    for (std::size_t from = 0; from < result.err.size();) {
        const std::size_t end = result.err.find('\n', from);
        const std::string line = result.err.substr(from, end - from);
        EXPECT_TRUE(std::regex_match(line, command)) << line;
        from = end + 1;
        ++lines;
    }
    EXPECT_EQ(lines, 4u) << result.err;  // the mark and its note, the error and its note
    EXPECT_NE(result.err.find("::warning file=scripts/door.ipp.ssl,line="), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("::Expecting top-level statement near 50%25,\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("::notice file=scripts/door.ipp,line=7,col=1::converted from here\n"), std::string::npos);
}

TEST_F(CompileTest, LfLineEndsAndSlashIncludesChangeOnlyThoseBytes) {
    box.write("door.ipp", ipp_source());
    ASSERT_EQ(box.run({"--ipp", "--eol", "lf", "--include-style", "slash", "door.ipp"}).exit_status, 0);
    std::string expected = ipp_expected();
    // The LF form is the CRLF expectation with every CR removed and backslashes turned into
    // slashes only in the header, before the first blank line.
    expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
    const std::size_t header_end = expected.find("\n\n");
    std::replace(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(header_end), '\\', '/');
    EXPECT_EQ(box.read("door.ipp.ssl"), expected);
    EXPECT_EQ(box.read("door.ipp.ssl").rfind("#include \"../headers/define.h\"\n", 0), 0u);
    // Naming the default forms explicitly must bring back the CRLF, backslash output byte for
    // byte.
    ASSERT_EQ(box.run({"--ipp", "--eol", "crlf", "--include-style", "backslash", "door.ipp"}).exit_status, 0);
    EXPECT_EQ(box.read("door.ipp.ssl"), ipp_expected());
}

TEST_F(CompileTest, WrongCombinationsAreTheCommandLinesFault) {
    box.write("door.ipp", ipp_source());
    // Each set misuses the command line: compile options without --compile, a compile to "-",
    // --check with "-", unknown values, a zero limit or a missing value; each exits 2 and writes
    // nothing.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--ipp", "--compiler", "x", "door.ipp"},
             {"--ipp", "--int-dir", "x", "door.ipp"},
             {"--ipp", "--compile", "-o", "-", "door.ipp"},
             {"--ipp", "--check", "-"},
             {"--ipp", "--eol", "cr", "door.ipp"},
             {"--ipp", "--include-style", "x", "door.ipp"},
             {"--ipp", "--diagnostics", "msvc", "door.ipp"},
             {"--ipp", "--compile", "--compile-time-limit", "0", "door.ipp"},
             {"--ipp", "--compile", "--compiler"},
         }) {
        const ProcessResult result = box.run(arguments);
        // The failure message shows the second and third arguments, enough to tell the cases
        // apart.
        EXPECT_EQ(result.exit_status, 2) << arguments[1] << arguments[2];
        EXPECT_FALSE(box.exists("door.ipp.ssl"));
    }
}

#ifndef _WIN32
// `found` tells whether the file opened; the result is empty when it did not.
std::string read_file_bytes(const fs::path& path, bool& found) {
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The regular expression of a JSON file's "regexp" value, its escapes undone.
std::string matcher_expression(const std::string& json) {
    const std::size_t key = json.find(R"("regexp": ")");
    EXPECT_NE(key, std::string::npos);
    std::string expression;
    // 11 is the length of the key text `"regexp": "`, so reading starts at the value; a backslash
    // is skipped and the next character kept, up to the first unescaped quote.
    for (std::size_t at = key + 11; at < json.size() && json[at] != '"'; ++at) {
        if (json[at] == '\\') ++at;
        expression += json[at];
    }
    return expression;
}

TEST_F(CompileTest, TheProblemMatcherOfTheCiGuideReadsEveryErrorAndWarning) {
    bool found = false;
    const std::string json =
        read_file_bytes(fs::path(ZANVER_SOURCE_FOLDER) / "docs" / "zanverc-problem-matcher.json", found);
    ASSERT_TRUE(found);
    const std::regex pattern(matcher_expression(json));
    box.write("headers/define.h", "// fine\r\n");
    // With command.h removed both sources fail at the include; a's extra call also draws a mark
    // under --marks.
    box.write("scripts/a.ipp", ipp_source_with("  x := BROKEN; JHdr(1);"));
    box.write("scripts/b.ipp", ipp_source_with("  y := 1;"));
    fs::remove(box.at("headers/command.h"));
    const ProcessResult result = compile({"--marks", "scripts/a.ipp", "scripts/b.ipp"});
    EXPECT_EQ(result.exit_status, 1);
    std::size_t matched = 0;
    for (std::size_t from = 0; from < result.err.size();) {
        const std::size_t end = result.err.find('\n', from);
        const std::string line = result.err.substr(from, end - from);
        from = end + 1;
        std::smatch match;
        // A line is a problem exactly when it holds ": error: " or ": warning: "; the matcher must
        // accept those and reject every note and other line.
        const bool is_problem =
            line.find(": error: ") != std::string::npos || line.find(": warning: ") != std::string::npos;
        EXPECT_EQ(std::regex_match(line, match, pattern), is_problem) << line;
        if (!is_problem) continue;
        ++matched;
        EXPECT_TRUE(match[1] == "scripts/a.ipp.ssl" || match[1] == "scripts/b.ipp.ssl") << line;
        // The test takes group 2 as the line number, which must be positive.
        EXPECT_GT(std::stoul(match[2]), 0u) << line;
    }
    // The mark of a, the include error of each.
    EXPECT_EQ(matched, 3u) << result.err;
    // The guide's workflow names the file.
    const std::string guide = read_file_bytes(fs::path(ZANVER_SOURCE_FOLDER) / "docs" / "ci.md", found);
    EXPECT_NE(guide.find("::add-matcher::docs/zanverc-problem-matcher.json"), std::string::npos);
}
#endif

#ifdef _WIN32
TEST_F(CompileTest, ABatchFileCompilerGetsItsArgumentsQuotedSoNoNameRunsACommand) {
    // The batch file passes all its arguments on to the compiler, so the source name goes through
    // cmd.exe.
    box.write("compile.bat", "@echo off\r\n\"" + compiler + "\" %*\r\n");
    compiler = utf8_text(box.at("compile.bat"));
    // '&', '^' and '!' are special to cmd.exe; a successful run and a note naming the path whole
    // show the name was quoted.
    const std::string name = "scripts/a&b ^c !d.ipp";
    box.write(name, ipp_source_with("  x := 1;"));
    const ProcessResult result = compile({name});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_TRUE(box.exists("scripts/a&b ^c !d.int"));
    box.write(name, ipp_source_with("  BROKEN;"));
    const ProcessResult broken = compile({name});
    EXPECT_EQ(broken.exit_status, 1);
    EXPECT_NE(broken.err.find("scripts/a&b ^c !d.ipp:7:1: note: converted from here"), std::string::npos) << broken.err;
    // A name that cannot be quoted for cmd.exe is refused, never run.
    const std::string percent = "scripts/100%path%.ipp";
    box.write(percent, ipp_source_with("  x := 1;"));
    const ProcessResult refused = compile({percent});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_NE(refused.err.find("cannot be given the argument"), std::string::npos) << refused.err;
}
#endif

// The real compiler, when the environment names one (a program, or a script that runs its
// WebAssembly build under node).
TEST_F(CompileTest, TheRealCompilerWhenOneIsNamed) {
    const char* real = std::getenv("ZANVER_TEST_COMPILER");
    if (!real || !*real) GTEST_SKIP() << "ZANVER_TEST_COMPILER names no SSL compiler; the real compile is not tried";
    compiler = real;
    // The default list's rewrite the compiler needs ("function" is no SSL word).
    box.write("real.txt", "function\tprocedure\r\n");
    // Shadows compile so --list real.txt comes first; the fixture's compile still adds the
    // dialect, --compile and the compiler.
    const auto compile = [this](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--list", "real.txt"});
        return CompileTest::compile(std::move(arguments));
    };
    // A script the compiler takes: its sixth line is `line`.
    const auto script = [](std::string_view line) {
        return "program door;\r\nVar\r\n  x: integer;\r\nfunction start;\r\nbegin\r\n" + std::string(line) +
               "\r\nend\r\nbegin\r\nend.\r\n";
    };
    // Eight sources in one folder, each with its own message, are first compiled together through
    // -r.
    for (int i = 1; i <= 8; ++i)
        box.write(joined({"scripts/s", std::to_string(i), ".ipp"}),
                  script(joined({"  display_msg('s", std::to_string(i), "');"})));
    const ProcessResult clean = compile({"-r", "scripts"});
    EXPECT_EQ(clean.exit_status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
    // Eight in one folder give the .int files that one at a time give.
    for (int i = 1; i <= 8; ++i) {
        const std::string stem = joined({"scripts/s", std::to_string(i)});
        const std::string together = box.read(stem + ".int");
        // Compiling each source alone must give the same .int byte for byte as the run over the
        // whole folder.
        ASSERT_EQ(compile({stem + ".ipp"}).exit_status, 0);
        EXPECT_EQ(box.read(stem + ".int"), together) << stem;
    }
    const std::string good = box.read("scripts/s1.int");
    box.write("scripts/s1.ipp", script("  display_msg('s1' +);"));
    const ProcessResult broken = compile({"scripts/s1.ipp"});
    EXPECT_EQ(broken.exit_status, 1);
    EXPECT_NE(broken.err.find("scripts/s1.ipp:6:1: note: converted from here"), std::string::npos) << broken.err;
    // The failed compile leaves the earlier good .int untouched.
    EXPECT_EQ(box.read("scripts/s1.int"), good);
    // Still three files per source: the failed compile left nothing extra.
    EXPECT_EQ(files_in("scripts").size(), 8u * 3u);
    // The check compiles what it would write and leaves nothing.
    const ProcessResult check = compile({"--check", "scripts/s1.ipp"});
    EXPECT_EQ(check.exit_status, 1);
    EXPECT_NE(check.err.find("scripts/s1.ipp:6:1: note: converted from here"), std::string::npos) << check.err;
    // The check compiled and failed, yet added no file to the folder.
    EXPECT_EQ(files_in("scripts").size(), 8u * 3u);
}

}  // namespace
}  // namespace zanver::test
