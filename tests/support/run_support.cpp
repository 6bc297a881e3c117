/*
 * Runs one conversion end to end for the engine tests. convert_source writes the source bytes into
 * a fresh temporary folder, runs convert with the given entries as the list, and reads the output
 * file back. converted_body calls it, checks that the output opens with the header_bytes template
 * and ends in CR LF, then splits what follows into lines. The folder lives for one call only, so
 * every run starts with no files left from an earlier run. PrintTo is the hook gtest finds for
 * Entry, and prints it as {find -> replace}.
 */
#include "tests/support/run_support.h"

#include <gtest/gtest.h>

#include "core/run_frame.h"
#include "io/buffered_run.h"

namespace zanver {
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << '{' << testing::PrintToString(entry.find) << " -> " << testing::PrintToString(entry.replace) << '}';
}
}  // namespace zanver

namespace zanver::test {

std::string header_bytes() {
    // The trailing empty string adds a bare CR LF, so the header ends in a blank line.
    // converted_body skips all four lines by their byte length.
    return crlf_lines({R"(#include "..\headers\define.h")", R"(#include "..\headers\updatmap.h")",
                       R"(#include "..\headers\command.h")", ""});
}

std::string convert_source(Dialect dialect, std::string_view source_bytes, const std::vector<Entry>& entries,
                           bool debug) {
    TempFolder folder;
    const RunPaths paths{folder.file("script.src"), folder.file("script.src.ssl")};
    write_bytes(paths.source_path, source_bytes);
    Conversion conversion;
    conversion.Spisok_main.assign(entries);
    QuietHost host(debug);
    convert(dialect, conversion, paths, host);
    return read_bytes(paths.ssl_path);
}

std::vector<std::string> converted_body(Dialect dialect, const std::vector<std::string>& source,
                                        const std::vector<Entry>& entries, bool debug) {
    const std::string output = convert_source(dialect, crlf_lines(source), entries, debug);
    const std::string header = header_bytes();
    // An output shorter than the header also fails here, because compare only takes the bytes that
    // exist.
    if (output.compare(0, header.size(), header) != 0) {
        ADD_FAILURE() << "the output does not begin with the header template";
        return {};
    }
    // An output made of the header alone skips this check.
    if (output.size() > header.size() && !output.ends_with("\r\n")) ADD_FAILURE() << "the output does not end in CR LF";
    std::vector<std::string> lines;
    std::size_t at = header.size();
    while (at < output.size()) {
        const std::size_t end = output.find("\r\n", at);
        // A last line without CR LF is still returned, after the failure has been recorded above.
        if (end == std::string::npos) {
            lines.push_back(output.substr(at));
            break;
        }
        lines.push_back(output.substr(at, end - at));
        // Steps past the two bytes of CR LF. For example, a body "a\r\nb\r\n" gives {"a","b"} and
        // no trailing empty line, since the loop stops once `at` reaches the size.
        at = end + 2;
    }
    return lines;
}

void expect_same_counts(const RunCounts& got, const RunCounts& expected) {
    EXPECT_EQ(got.lines_read, expected.lines_read);
    EXPECT_EQ(got.lines_written, expected.lines_written);
    EXPECT_EQ(got.marked_lines, expected.marked_lines);
}

}  // namespace zanver::test
