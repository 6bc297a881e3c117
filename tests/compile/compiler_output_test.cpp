// The compiler's output, as its real builds print it, read and moved onto the files a
// user opens.
#include "compile/compiler_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compile/diagnostics.h"

namespace zanver {
namespace {

// Concatenates each diagnostic's printed line in the given style, gcc unless told otherwise, so a
// whole mapped report can be compared as one string; an empty list gives an empty string.
std::string lines_of(const std::vector<Diagnostic>& diagnostics, DiagnosticStyle style = DiagnosticStyle::gcc) {
    std::string text;
    for (const Diagnostic& diagnostic : diagnostics) text += diagnostic_line(diagnostic, style);
    return text;
}

// Output lines 1-4 are the header, 5 and 6 come from source lines 2 and 3, 7 from none.
const std::vector<std::uint32_t> source_lines = {0, 0, 0, 0, 2, 3, 0};

// compiled_name is the name the compiler prints in its reports. output_name and source_name are
// where mapped reports and their notes are placed. output_folder is what a relative header name is
// joined to, with backslashes turned into separator, so "..\\headers\\define.h" becomes
// "scripts/../headers/define.h". source_lines points at the table above, which lives for the whole
// test run.
CompiledFile door() {
    CompiledFile file;
    file.compiled_name = "door.ipp.ssl";
    file.output_name = "scripts/door.ipp.ssl";
    file.output_folder = "scripts/";
    file.source_name = "scripts/door.ipp";
    file.source_lines = &source_lines;
    file.separator = '/';
    return file;
}

// failed defaults to true, and the text "the compiler failed" is reported against the output file
// only when a failed run leaves no error of its own, as in the warning-only and empty-output
// cases.
std::string mapped(std::string_view output, bool failed = true) {
    return lines_of(map_compiler_output(read_compiler_output(output), door(), failed, "the compiler failed"));
}

TEST(CompilerOutput, ReportsArePlacedOnTheOutputAndOnTheSourceLineTheyCameFrom) {
    struct Case {
        const char* name;
        const char* output;
        const char* expected;
    };
    const Case cases[] = {
        {"syntax error on a converted line",
         "Compiling door.ipp.ssl\n[Error] <door.ipp.ssl>:5:12: Expecting ';'\n\n*** THERE WERE ERRORS (1 of them) "
         "***\n",
         "scripts/door.ipp.ssl:5:12: error: Expecting ';'\nscripts/door.ipp:2:1: note: converted from here\n"},
        {"semantic error", "[Error] <Semantic> <door.ipp.ssl>:6:3: Unknown name identifier x.\n",
         "scripts/door.ipp.ssl:6:3: error: Unknown name identifier x.\nscripts/door.ipp:3:1: note: converted from "
         "here\n"},
        {"a line of the header template comes from no source line", "[Error] <door.ipp.ssl>:2:1: bad\n",
         "scripts/door.ipp.ssl:2:1: error: bad\n"},
        {"a line past the map", "[Error] <door.ipp.ssl>:99:1: bad\n", "scripts/door.ipp.ssl:99:1: error: bad\n"},
        {"warning and message kinds, the CR LF warning left out",
         "[Warning] <door.ipp.ssl>:1: Converted [CR+LF] to [LF]\r\n[Warning] <door.ipp.ssl>:5:1: unused\n"
         "[Message] <door.ipp.ssl>:7:2: optimised\n",
         "scripts/door.ipp.ssl:5:1: warning: unused\nscripts/door.ipp:2:1: note: converted from here\n"
         "scripts/door.ipp.ssl:7:2: note: optimised\n"
         "scripts/door.ipp.ssl: error: the compiler failed\n"},
        {"no place", "[Error] <none>:-1: Error during code generation: x\n",
         "scripts/door.ipp.ssl: error: Error during code generation: x\n"},
        {"a place in a header stays on the header, named from the output's folder",
         "[Error] <..\\headers\\define.h>:10:4: Redefinition\n",
         "scripts/../headers/define.h:10:4: error: Redefinition\n"},
        {"an absolute header name stays as it is", "[Error] </mod/headers/x.h>:3:1: bad\n",
         "/mod/headers/x.h:3:1: error: bad\n"},
        {"preprocessor error with CR LF, its quoted line dropped, its includers as notes",
         "[Error] <..\\headers\\define.h>:3: Can't open include file \"y.h\"\r\n    #include \"y.h\"\r\n"
         "        from door.ipp.ssl: 6:    #include \"..\\headers\\define.h\"\r\n1 errors in preprocessor.\r\n"
         "*** An error occured during preprocessing of door.ipp.ssl ***\n",
         "scripts/../headers/define.h:3: error: Can't open include file \"y.h\"\n"
         "scripts/door.ipp.ssl:6: note: included from here\nscripts/door.ipp:3:1: note: converted from here\n"},
        {"a driver line says why when nothing else does", "Couldn't find file door.ipp.ssl\n",
         "scripts/door.ipp.ssl: error: Couldn't find file door.ipp.ssl\n"},
        {"nothing printed at all", "", "scripts/door.ipp.ssl: error: the compiler failed\n"},
        {"control bytes in a message become spaces", "[Error] <door.ipp.ssl>:7:1: a\x1b[31mb\n",
         "scripts/door.ipp.ssl:7:1: error: a [31mb\n"},
    };
    // The case name labels a failing comparison, since the cases share one test.
    for (const Case& c : cases) EXPECT_EQ(mapped(c.output), c.expected) << c.name;
}

// With failed false, driver lines, unrecognised lines and the CR LF conversion warning all yield
// no diagnostic, and no fallback error is added.
TEST(CompilerOutput, ASuccessSaysNothingOfTheDriverLines) {
    EXPECT_EQ(mapped("Compiling door.ipp.ssl\n[Warning] <door.ipp.ssl>:1: Converted [CR+LF] to [LF]\r\n"
                     "Set include directory: x\nsomething else\n",
                     false),
              "");
    // A line outside the bracketed "[Kind] <place>" form is kept in other_lines without its line
    // feed and never counts as an error, even when it starts with "Warning:". has_error is true
    // for "[Error]" lines, the <Semantic> ones included, and false for "[Warning]" lines.
    const CompilerOutput read = read_compiler_output("Warning: door.ipp.ssl not found\n");
    EXPECT_FALSE(has_error(read));
    ASSERT_EQ(read.other_lines.size(), 1u);
    EXPECT_EQ(read.other_lines[0], "Warning: door.ipp.ssl not found");
    EXPECT_TRUE(has_error(read_compiler_output("[Error] <Semantic> <a.ssl>:1:2: x\n")));
    EXPECT_FALSE(has_error(read_compiler_output("[Warning] <a.ssl>:1:2: x\n")));
}

// A report naming the temporary file, bare or behind a folder, is still mapped onto output_name
// and through the line table. The fallback text is empty here, and it does not appear because real
// errors are present.
TEST(CompilerOutput, TheCompiledNameMayBeATemporaryOneOrCarryItsFolder) {
    CompiledFile file = door();
    file.compiled_name = ".door.ipp.ssl.zanver-check-abc123";
    EXPECT_EQ(lines_of(map_compiler_output(
                  read_compiler_output("[Error] <.door.ipp.ssl.zanver-check-abc123>:5:1: x\n"
                                       "[Error] </tmp/w/.door.ipp.ssl.zanver-check-abc123>:6:1: y\n"),
                  file, true, "")),
              "scripts/door.ipp.ssl:5:1: error: x\nscripts/door.ipp:2:1: note: converted from here\n"
              "scripts/door.ipp.ssl:6:1: error: y\nscripts/door.ipp:3:1: note: converted from here\n");
}

// A trailing ".ssl" is dropped case-insensitively, then the dialect's own extension, so
// "DOOR.IPP.SSL" gives "DOOR.int". Another dialect's extension stays ("door.rb.int"), a name
// without ".ssl" keeps all of itself ("x.txt.int"), and ".ipp.ssl" keeps ".ipp" rather than
// becoming empty.
TEST(CompilerOutput, TheIntIsNamedAfterTheOutputWithoutItsExtensions) {
    EXPECT_EQ(int_file_name("door.ipp.ssl", ".ipp"), "door.int");
    EXPECT_EQ(int_file_name("DOOR.IPP.SSL", ".ipp"), "DOOR.int");
    EXPECT_EQ(int_file_name("door.rb.ssl", ".rb"), "door.int");
    EXPECT_EQ(int_file_name("door.rb.ssl", ".ipp"), "door.rb.int");
    EXPECT_EQ(int_file_name("x.ssl", ".ipp"), "x.int");
    EXPECT_EQ(int_file_name("x.txt", ".ipp"), "x.txt.int");
    EXPECT_EQ(int_file_name(".ipp.ssl", ".ipp"), ".ipp.int");
}

// In the file property ',', ':' and '%' become %2C, %3A and %25. In the message only '%', CR and
// LF are escaped. A zero line or column is left out, and a note is printed as "notice". The gcc
// style instead turns CR and LF into spaces.
TEST(Diagnostics, GithubCommandsEscapeWhatWouldEndTheirParts) {
    // Fields in order: file, line, column, severity, message.
    const Diagnostic diagnostic{"a,b:c%.ssl", 3, 4, Severity::error, "100% wrong\r\nnext: x, y"};
    EXPECT_EQ(diagnostic_line(diagnostic, DiagnosticStyle::github),
              "::error file=a%2Cb%3Ac%25.ssl,line=3,col=4::100%25 wrong%0D%0Anext: x, y\n");
    EXPECT_EQ(diagnostic_line({"a.ssl", 0, 0, Severity::warning, "w"}, DiagnosticStyle::github),
              "::warning file=a.ssl::w\n");
    EXPECT_EQ(diagnostic_line({"a.ssl", 2, 0, Severity::note, "n"}, DiagnosticStyle::github),
              "::notice file=a.ssl,line=2::n\n");
    EXPECT_EQ(diagnostic_line(diagnostic, DiagnosticStyle::gcc), "a,b:c%.ssl:3:4: error: 100% wrong  next: x, y\n");
}

}  // namespace
}  // namespace zanver
