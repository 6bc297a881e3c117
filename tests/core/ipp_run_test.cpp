// Whole ipp sources through the run frame: real files, the header, the sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_frame.h"
#include "io/buffered_run.h"
#include "io/file_error.h"
#include "tests/core/source_case.h"
#include "tests/support/run_support.h"

namespace zanver {
namespace {

using test::Lines;
using test::SourceCase;

// The four lines an ipp run writes between the commented variable lines and the first routine
// line, as every expected output with a Var block shows: the comment closer, an empty line, the
// export marker and another empty line.
const Lines routines_head = {"*/", "", "// export variable", ""};

// Joins the expected pieces in the order given, so each case can be written as the variable part,
// then routines_head, then the routine part; an empty list of parts gives no lines.
Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each case gives a name, the source lines and the expected lines, then optionally a replacement
// list and a debug flag. For example, in the forward-declaration case "function g;" is followed by
// "begin", so it comes out as "function g", while "function f;" followed by another routine line
// keeps its semicolon. "function k(x)" loses its ")" the same way, and the "begin"/"end." after it
// stops the run with the closing empty line.
TEST(IppRun, Sources) {
    const SourceCase cases[] = {
        {"empty source", {}, {}},
        {"one line is never examined", {"Var"}, {}},
        {"a first line \"Var\" opens nothing", {"Var", "x: integer;", "function f;", "x;"}, {}},
        {"no Var: only the final empty line",
         {"program p;", "function f;", "begin", "  x:=1;", "end;", "begin", "end."},
         {""}},
        {"no Var in debug mode: the debug lines and the closing empty line still go out",
         {"program p;", "function f;", "begin", "  x:=1;", "end;", "begin", "end."},
         {"begin", "*/", ""},
         {},
         true},
        {"\"Var\" with spaces opens nothing", {"p", " Var", "Var ", "  x;", "function f;", "begin", "end;"}, {}},
        {"begin/end. in the prologue stops the run", {"p", "begin", "end.", "Var", "x;", "function f;"}, {""}},
        {"variable lines are commented with \"variable\" glued on",
         {"program p;", "Var", "  x: integer;", "", "y:integer;", "\tz;", "function f;", "x"},
         concat({{"/*", "variable  x: integer;", "variabley:integer;", "variable  z;"},
                 routines_head,
                 {"function f;", "x"}})},
        {"inside the Var block every line is a variable line, begin/end. and a second Var included",
         {"p", "Var", "Var", " function f;", "begin", "end.", "function g;", "x"},
         concat({{"/*", "variableVar", "variable function f;", "variablebegin", "variableend."},
                 routines_head,
                 {"function g;", "x"}}),
         {},
         true},
        {"forward declarations keep their semicolon, definitions lose the last character",
         {"p", "Var", "a;", "function f;", "function g;", "begin", "  x;", "end;", "function f;", "begin", "end;",
          "function h;", "function k(x)", "begin", "end."},
         concat({{"/*", "variablea;"},
                 routines_head,
                 {"function f;", "function g", "begin", "  x;", "end;", "function f", "begin", "end;", "function h",
                  "function k(x", ""}})},
        {"a Var block after the first routine starts the definitions",
         {"p", "Var", "a;", "function f;", "Var", "  b: integer;", "begin", "end;", "begin", "end."},
         concat({{"/*", "variablea;"}, routines_head, {"function f", "Var", "  b: integer;", "begin", "end;", ""}})},
        {"a routine line before a non-begin line stays a declaration",
         {"p", "Var", "a;", "function f;", " begin", "function g;", "variable", "end."},
         concat({{"/*", "variablea;"}, routines_head, {"function f;", " begin", "function g;", "variable", "end."}})},
        {"the end of the source ends the run",
         {"p", "Var", "a", "function f;", "begin"},
         concat({{"/*", "variablea"}, routines_head, {"function f", "begin"}})},
        {"begin/end. mid-source stops the run",
         {"p", "Var", "a", "function f;", "x", "begin", "end.", "after"},
         concat({{"/*", "variablea"}, routines_head, {"function f;", "x", ""}})},
        {"empty lines are copied once emission is on",
         {"p", "Var", "", "a", "", "function f;", "", "", "x", ""},
         concat({{"/*", "variablea"}, routines_head, {"function f;", "", "", "x", ""}})},
        {"debug mode comments out unindented routine bodies",
         {"p", "Var", "a;", "function f;", "begin", "  x:=1;", "  begin", "  end;", "end;", "begin", "end."},
         concat({{"/*", "variablea;"},
                 routines_head,
                 {"function f", "begin", "/*", "  x:=1;", "  begin", "  end;", "*/", "end;", ""}}),
         {},
         true},
        {"the list acts on routine lines only, never on / or * lines",
         {"p", "Var", "  x;", "function fx;", "begin", "  x := 1;", "x;", "// x", "* x", "JHdr(x);", "end;", "begin",
          "end."},
         concat({{"/*", "variable  x;"},
                 routines_head,
                 {"function fY", "begin", "  Y := 1;", "Y;", "// x", "* x", "*??? call*JHdr(x);", "end;", ""}}),
         {{"x", "Y"}}},
        {"the list is not applied before the routines",
         {"p", "x", "Var", "x", "function f;", "x"},
         concat({{"/*", "variablex"}, routines_head, {"function f;", "Y"}}),
         {{"x", "Y"}}},
        {"TABs become two spaces, those from the list included",
         {"p", "Var", "\tv;", "function f;", "begin", "\tx\t:= Q;", "end;", "begin", "end."},
         concat({{"/*", "variable  v;"}, routines_head, {"function f", "begin", "  x  := '  ';", "end;", ""}}),
         {{"Q", "'\t'"}}},
    };
    // Runs every case with the ipp dialect; a case whose fourth field holds {"x", "Y"} shows the
    // list touching only the routine lines.
    test::expect_outputs(Dialect::ipp, cases);
}

// The expected bytes come from the CRLF form of the source, so LF-only and CR-only sources, with
// or without a break after the last line, must convert to exactly the same output.
TEST(IppRun, LineEndsOfTheSourceDoNotMatter) {
    const Lines source = {"p", "Var", "a", "function f;", "begin", "x", "end;", "begin", "end."};
    const std::string expected = test::convert_source(Dialect::ipp, test::crlf_lines(source));
    for (const char* end : {"\n", "\r"}) {
        std::string bytes;
        for (const auto& line : source) bytes += line + end;
        EXPECT_EQ(test::convert_source(Dialect::ipp, bytes), expected);
        // Each break here is one byte, so dropping one byte removes only the final break and
        // leaves "end." whole.
        bytes.resize(bytes.size() - 1);  // no final break
        EXPECT_EQ(test::convert_source(Dialect::ipp, bytes), expected);
    }
    // This pins the output itself: the header, then CRLF-ended lines. "function f;" loses its
    // semicolon because "begin" follows, and the "begin"/"end." pair ends the run with one empty
    // line.
    EXPECT_EQ(
        expected,
        test::header_bytes() +
            test::crlf_lines(concat({{"/*", "variablea"}, routines_head, {"function f", "begin", "x", "end;", ""}})));
}

// With no lines at all, nothing follows the header: three include lines and one empty line, all
// CRLF-ended.
TEST(IppRun, EmptySourceGivesTheHeaderTemplateOnly) {
    EXPECT_EQ(test::convert_source(Dialect::ipp, ""),
              "#include \"..\\headers\\define.h\"\r\n#include \"..\\headers\\updatmap.h\"\r\n"
              "#include \"..\\headers\\command.h\"\r\n\r\n");
}

// The old output is 100000 bytes, while the new one is only the header and the single empty line
// that "begin"/"end." produces. Equality therefore holds only if the file is cut to the new length
// rather than written over from its start.
TEST(IppRun, ExistingOutputIsReplacedWhole) {
    test::TempFolder folder;
    const RunPaths paths{folder.file("a.ipp"), folder.file("a.ipp.ssl")};
    test::write_bytes(paths.source_path, "p\r\nbegin\r\nend.\r\n");
    test::write_bytes(paths.ssl_path, std::string(100000, 'z'));
    Conversion conversion;
    QuietHost host;
    convert(Dialect::ipp, conversion, paths, host);
    EXPECT_EQ(test::read_bytes(paths.ssl_path), test::header_bytes() + "\r\n");
}

// One Conversion is used for two runs in a row, so anything the first run left behind would show
// in the second run's output or state.
TEST(IppRun, EachRunStartsAfresh) {
    test::TempFolder folder;
    const RunPaths first{folder.file("a.ipp"), folder.file("a.ipp.ssl")};
    const RunPaths second{folder.file("b.ipp"), folder.file("b.ipp.ssl")};
    test::write_bytes(first.source_path, test::crlf_lines({"p", "Var", "a", "function f;", "begin", "x"}));
    test::write_bytes(second.source_path, test::crlf_lines({"p", "x", "function g;", "begin", "y"}));
    Conversion conversion;
    QuietHost host;
    convert(Dialect::ipp, conversion, first, host);
    convert(Dialect::ipp, conversion, second, host);
    // The second source has no Var block, so nothing of it is copied.
    EXPECT_EQ(test::read_bytes(second.ssl_path), test::header_bytes());
    // t_main holds the second source's lines and none of the first's, so it is emptied before each
    // run is read.
    EXPECT_EQ(conversion.t_main.lines(), (Lines{"p", "x", "function g;", "begin", "y"}));
    // After a run with no Var block, end_main equals PredText, whatever the first run had put in
    // it.
    EXPECT_EQ(conversion.end_main, conversion.PredText);
}

// Two ways for the source to be missing: a file absent from an existing folder, and a path through
// folders that do not exist. Both must fail before the output or the conversion is touched.
TEST(IppRun, MissingSourceRaisesCannotOpenAndLeavesTheOutputAlone) {
    test::TempFolder folder;
    for (const std::string& source : {folder.file("missing.ipp"), std::string("no/such/folder/a.ipp")}) {
        SCOPED_TRACE(source);
        const RunPaths paths{source, folder.file("out.ssl")};
        test::write_bytes(paths.ssl_path, "old output\r\n");
        Conversion conversion;
        // Filling end_main in advance shows the conversion is not cleared before the source has
        // opened.
        conversion.end_main.append("kept");
        QuietHost host;
        try {
            convert(Dialect::ipp, conversion, paths, host);
            ADD_FAILURE() << "no FileError";
        } catch (const FileError& error) {
            EXPECT_EQ(error.failure(), FileFailure::cannot_open);
            EXPECT_EQ(error.file_name(), source);
        }
        EXPECT_EQ(test::read_bytes(paths.ssl_path), "old output\r\n");
        EXPECT_EQ(conversion.end_main.lines(), Lines{"kept"});
    }
    // Nor is a missing output created.
    const RunPaths paths{folder.file("missing.ipp"), folder.file("new.ssl")};
    Conversion conversion;
    QuietHost host;
    EXPECT_THROW(convert(Dialect::ipp, conversion, paths, host), FileError);
    EXPECT_FALSE(std::filesystem::exists(paths.ssl_path));
}

// Each case pairs an output path with the failure kind and the text of what(). The first path sits
// under a folder that was never made, so the output cannot be created. The second is a device that
// opens but rejects writes.
TEST(IppRun, OutputThatCannotBeCreatedOrWrittenRaisesItsFailure) {
    test::TempFolder folder;
    struct Case {
        std::string ssl_path;
        FileFailure failure;
        std::string message;
    };
    std::vector<Case> cases = {
        {folder.file("no-folder") + "/a.ipp.ssl", FileFailure::cannot_create, "Cannot create file "}};
    // A device that refuses every write, where the system has one.
    if (std::filesystem::exists("/dev/full"))
        cases.push_back({"/dev/full", FileFailure::unable_to_write, "Unable to write to "});
    const std::string source = folder.file("a.ipp");
    test::write_bytes(source, "p\r\nbegin\r\nend.\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ssl_path);
        Conversion conversion;
        QuietHost host;
        try {
            convert(Dialect::ipp, conversion, {source, c.ssl_path}, host);
            ADD_FAILURE() << "no FileError";
        } catch (const FileError& error) {
            EXPECT_EQ(error.failure(), c.failure);
            EXPECT_EQ(error.file_name(), c.ssl_path);
            // The message is the fixed prefix followed directly by the output path, with no quotes
            // or other text between them.
            EXPECT_EQ(std::string(error.what()), c.message + c.ssl_path);
        }
    }
}

}  // namespace
}  // namespace zanver
