// Fuzzes the text buffer reader with any bytes (NUL, lone CR, bytes of 128 and above):
// the lines must be those of a plain reference split, writing and reading back must give
// the same lines, and the line count must follow the line break rules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_sink.h"
#include "core/run_output.h"
#include "core/text_buffer.h"
#include "fuzz_support.h"

namespace {

// CR LF, a lone LF and a lone CR each end one line; a final break opens no further line.
std::vector<std::string> reference_lines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string current;
    bool open = false;  // a line has begun and not yet ended
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            current.push_back(c);
            open = true;
        }
    }
    if (open) lines.push_back(current);
    return lines;
}

// Line breaks, CR LF counted once, plus one when the text does not end in a break.
std::size_t counted_lines(std::string_view bytes) {
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') ++breaks;
        if (bytes[i] == '\r') {
            ++breaks;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        }
    }
    const bool ends_in_break = !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
    return breaks + (!bytes.empty() && !ends_in_break ? 1 : 0);
}

std::string with_tabs_replaced(std::string_view line, std::string_view with) {
    std::string result;
    for (const char c : line) {
        if (c == '\t')
            result.append(with);
        else
            result.push_back(c);
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::check;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const zanver::TextBuffer buffer = zanver::TextBuffer::from_bytes(bytes);

    const std::vector<std::string> expected = reference_lines(bytes);
    check(buffer.size() == counted_lines(bytes), "line count follows the line break rules");
    check(buffer.lines() == expected, "lines equal the reference split");
    check(buffer.empty() == expected.empty(), "empty() agrees with size()");
    for (std::size_t i = 0; i < expected.size(); ++i) check(buffer.line(i) == expected[i], "line(i) is line i");
    check(buffer.line(buffer.size()).empty() && buffer.line(buffer.size() + 7).empty(),
          "an index past the end gives an empty line");

    // Written out, every line is followed by CR LF, nothing before or after.
    const std::string written = buffer.to_bytes();
    std::string expected_written;
    for (const auto& line : expected) expected_written.append(line).append("\r\n");
    check(written == expected_written, "to_bytes writes each line and CR LF");
    check(written.size() == buffer.byte_size(), "byte_size() is the written size");
    const zanver::TextBuffer reread = zanver::TextBuffer::from_bytes(written);
    check(reread.lines() == expected, "written and read back gives the same lines");
    check(reread == buffer, "written and read back gives an equal buffer");

    // Appending the lines one by one builds the same buffer; an empty line counts too.
    zanver::TextBuffer appended;
    for (const auto& line : expected) appended.append(line);
    check(appended == buffer, "appending the lines builds an equal buffer");
    appended.append("");
    check(appended.size() == buffer.size() + 1 && appended.line(buffer.size()).empty(),
          "appending an empty line adds one line");

    // The run output widens TABs to two spaces each, line by line, and no line moves.
    zanver::TextBuffer expanded;
    zanver::TextBufferSink sink(expanded);
    zanver::RunOutput<zanver::TextBufferSink> output(sink, true);
    for (std::size_t i = 0; i < buffer.size(); ++i) output.append(buffer.line(i));
    check(expanded.size() == buffer.size(), "widening TABs keeps the line count");
    for (std::size_t i = 0; i < expected.size(); ++i)
        check(expanded.line(i) == with_tabs_replaced(expected[i], "  "), "widening TABs on each line");

    // Reading again replaces the whole content.
    zanver::TextBuffer reused = appended;
    reused.assign_bytes(bytes);
    check(reused == buffer, "assign_bytes replaces the whole content");
    return 0;
}
