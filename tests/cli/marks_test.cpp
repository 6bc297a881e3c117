// --marks: one compiler-style line per marked output line on stderr, which editors read
// as a list of places to jump to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

// An ipp script with marks of both kinds, a line with both, and a "*???" of the author's
// own after a TAB (which the output turns into two spaces, so its column moves).
const std::string marks_source =
    "program marks;\r\n"
    "Var\r\n"
    "  x: integer;\r\n"
    "function go;\r\n"
    "begin\r\n"
    "  SetExportedVar(1);\r\n"
    "  plain := 1;\r\n"
    "  JHdr(2);\r\n"
    "  y := GetExportedvariable(3); JHdr(4);\r\n"
    "\tz := 5; // *??? later\r\n"
    "  done := 6;\r\n"
    "end;\r\n"
    "begin\r\n"
    "end.\r\n";
constexpr std::size_t marks_source_marked = 4;

// The problem pattern of VS Code's "$gcc" matcher, and the plain form every compiler-output
// reader takes.
const std::regex gcc_matcher(R"(^(.*?):(\d+):(\d*):?\s+(?:fatal\s+)?(warning|error):\s+(.*)$)");
const std::regex file_line_column(R"(^([^:]+):(\d+):(\d+): (warning|note): (.*)$)");

std::vector<std::string> split(const std::string& text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    if (from < text.size()) parts.push_back(text.substr(from));
    return parts;
}

struct Report {
    std::string file;
    std::size_t line = 0;
    std::size_t column = 0;
    std::string kind;
    std::string message;
};

// Every stderr line, read with the plain expression; a line it does not read fails the test.
std::vector<Report> read_reports(const std::string& err) {
    std::vector<Report> reports;
    for (const std::string& line : split(err, "\n")) {
        std::smatch match;
        if (!std::regex_match(line, match, file_line_column)) {
            ADD_FAILURE() << "not in file:line:col: form: " << line;
            continue;
        }
        reports.push_back({match[1], std::stoul(match[2]), std::stoul(match[3]), match[4], match[5]});
    }
    return reports;
}

std::vector<Report> warnings(const std::vector<Report>& reports) {
    std::vector<Report> result;
    for (const Report& report : reports)
        if (report.kind == "warning") result.push_back(report);
    return result;
}

// 1-based line numbers of the output lines that carry "*???".
std::set<std::size_t> marked_lines(const std::vector<std::string>& lines) {
    std::set<std::size_t> marked;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("*???") != std::string::npos) marked.insert(i + 1);
    return marked;
}

TEST(Marks, OneWarningPerMarkedOutputLinePointingAtTheMark) {
    Sandbox box;
    box.write("marks.ipp", marks_source);

    const ProcessResult result = box.run({"--ipp", "--marks", "marks.ipp"});

    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const std::vector<std::string> output = split(box.read("marks.ipp.ssl"), "\r\n");
    const std::vector<Report> found = warnings(read_reports(result.err));
    std::set<std::size_t> reported;
    for (const Report& warning : found) {
        EXPECT_EQ(warning.file, "marks.ipp.ssl");
        ASSERT_GE(warning.line, 1u);
        ASSERT_LE(warning.line, output.size());
        EXPECT_EQ(output[warning.line - 1].substr(warning.column - 1, 4), "*???") << warning.line;
        EXPECT_TRUE(reported.insert(warning.line).second) << "line " << warning.line << " reported twice";
    }
    EXPECT_EQ(reported, marked_lines(output));
    EXPECT_EQ(found.size(), marks_source_marked);

    // The text is the line without its marks, trimmed; the author's own mark is found
    // where the output has it, after the TAB became two spaces.
    std::vector<std::string> messages(found.size());
    std::transform(found.begin(), found.end(), messages.begin(), [](const Report& w) { return w.message; });
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "needs work by hand: SetExportedVar(1);",
                            "needs work by hand: JHdr(2);",
                            "needs work by hand: y := GetExportedvariable(3); JHdr(4);",
                            "needs work by hand: z := 5; // later",
                        }));
    EXPECT_EQ(found.back().column, 14u);
}

TEST(Marks, LinesParseWithTheGccProblemMatcher) {
    Sandbox box;
    box.write("marks.ipp", marks_source);
    std::filesystem::create_directory(box.at("out dir"));

    // A folder with a space and an absolute path with more colons than the form has.
    const std::string output = box.at("out dir/door:1.ssl").string();
    const ProcessResult result = box.run({"--ipp", "--marks", "-o", output, "marks.ipp"});

    ASSERT_EQ(result.exit_status, 0) << result.err;
    std::size_t matched = 0;
    for (const std::string& line : split(result.err, "\n")) {
        std::smatch match;
        if (!std::regex_match(line, match, gcc_matcher)) continue;
        ++matched;
        EXPECT_EQ(match[1], output);
        EXPECT_EQ(match[4], "warning");
        EXPECT_EQ(match[5].str().rfind("needs work by hand", 0), 0u) << line;
    }
    EXPECT_EQ(matched, marks_source_marked);
}

TEST(Marks, LongTextIsCutAndEachFilesMarksComeBeforeItsVerboseLine) {
    Sandbox box;
    box.write("marks.ipp", marks_source);
    const std::string long_call = "  SetExportedVar(" + std::string(300, 'a') + ");\r\n";
    box.write("long.ipp", "program long;\r\nVar\r\nfunction go;\r\nbegin\r\n" + long_call + "end;\r\n");

    const ProcessResult result = box.run({"--ipp", "--marks", "-v", "long.ipp", "marks.ipp"});

    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> lines = split(result.err, "\n");
    ASSERT_GE(lines.size(), 2u + marks_source_marked);
    EXPECT_EQ(lines[0].rfind("long.ipp.ssl:", 0), 0u) << lines[0];
    const std::string message = lines[0].substr(lines[0].find("needs work by hand: ") + 20);
    EXPECT_EQ(message, "SetExportedVar(" + std::string(120 - 15, 'a') + "...");
    std::size_t next = 1;
    while (next < lines.size() && lines[next].find(": note: ") != std::string::npos) ++next;
    ASSERT_LT(next, lines.size());
    EXPECT_EQ(lines[next].rfind("long.ipp -> long.ipp.ssl: ", 0), 0u) << lines[next];
    EXPECT_EQ(lines[next + 1].rfind("marks.ipp.ssl:", 0), 0u) << lines[next + 1];
}

// Where the output lines came from is named on a note line after each warning.
TEST(Marks, NoteNamesTheSourceLineTheOutputLineCameFrom) {
    Sandbox box;
    box.write("marks.ipp", marks_source);

    const ProcessResult result = box.run({"--ipp", "--marks", "marks.ipp"});

    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> source = split(marks_source, "\r\n");
    const std::vector<Report> reports = read_reports(result.err);
    ASSERT_EQ(reports.size(), 2 * marks_source_marked) << result.err;
    for (std::size_t i = 0; i < reports.size(); i += 2) {
        const Report& warning = reports[i];
        const Report& note = reports[i + 1];
        EXPECT_EQ(warning.kind, "warning");
        EXPECT_EQ(note.kind, "note");
        EXPECT_EQ(note.file, "marks.ipp");
        EXPECT_EQ(note.column, 1u);
        EXPECT_EQ(note.message, "from here");
        ASSERT_GE(note.line, 1u);
        ASSERT_LE(note.line, source.size());
        // The warning's text with its "needs work by hand: " taken off is on that source line,
        // apart from the author's mark and the TAB.
        const std::string text = warning.message.substr(20, 8);
        EXPECT_NE(source[note.line - 1].find(text), std::string::npos)
            << "source line " << note.line << " does not hold " << text;
    }
}

// vim's quickfix list, filled by :make with zanverc as makeprg, holds one valid entry per
// marked line at the mark and one per note at the source line.
TEST(Marks, VimQuickfixJumpsToEveryMark) {
    const std::filesystem::path vim = "/usr/bin/vim";
    if (!std::filesystem::exists(vim)) GTEST_SKIP() << "vim is not installed";
    Sandbox box;
    box.write("marks.ipp", marks_source);
    std::string escaped;
    for (char c : box.zanverc().string()) {
        if (c == ' ' || c == '\\') escaped += '\\';
        escaped += c;
    }
    box.write("quickfix.vim", "set makeprg=" + escaped +
                                  "\\ --ipp\\ --marks\\ %\n"
                                  "silent make!\n"
                                  "let found = []\n"
                                  "for e in getqflist()\n"
                                  "  call add(found, printf('%s|%d|%d|%d', bufname(e.bufnr), e.lnum, e.col, e.valid))\n"
                                  "endfor\n"
                                  "call writefile(found, 'quickfix.txt')\n"
                                  "qall!\n");

    const ProcessResult result = run_process(
        vim, {"-N", "-u", "NONE", "-i", "NONE", "-es", "-S", "quickfix.vim", "marks.ipp"}, box.work_folder());

    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> output = split(box.read("marks.ipp.ssl"), "\r\n");
    std::set<std::size_t> jumps;
    for (const std::string& entry : split(box.read("quickfix.txt"), "\n")) {
        const std::vector<std::string> fields = split(entry, "|");
        ASSERT_EQ(fields.size(), 4u) << entry;
        EXPECT_EQ(fields[3], "1") << entry;
        if (fields[0] != "marks.ipp.ssl") {
            EXPECT_EQ(fields[0], "marks.ipp") << entry;
            continue;
        }
        const std::size_t line = std::stoul(fields[1]);
        ASSERT_LE(line, output.size());
        EXPECT_EQ(output[line - 1].substr(std::stoul(fields[2]) - 1, 4), "*???") << entry;
        jumps.insert(line);
    }
    EXPECT_EQ(jumps, marked_lines(output));
}

}  // namespace
}  // namespace zanver::test
