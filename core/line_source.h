#pragma once
// Where a run's source lines come from: what a source must offer the run frame, and a text
// buffer held whole (the window's t_main). io/block_line_source.h reads a byte stream block
// by block. Lines follow the text buffer's rules: CR LF, a lone LF and a lone CR each end a
// line; a final line break opens no further line.
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/text_buffer.h"

namespace zanver {

// read_line: moves on to the next line and copies it into `line`; false at the end, `line`
// untouched. peek: the line after the one read last, without moving on; empty after the
// last line, valid until the next call. known_line_count: how many lines there are, where
// that is known before reading them; 0 otherwise.
template <class Source>
concept SourceOfLines = requires(Source& source, std::string& line) {
    { source.read_line(line) } -> std::same_as<bool>;
    { source.peek() } -> std::convertible_to<std::string_view>;
    { source.known_line_count() } -> std::convertible_to<std::size_t>;
};

class TextBufferSource {
public:
    explicit TextBufferSource(const TextBuffer& lines) : lines_(lines) {}
    bool read_line(std::string& line) {
        if (next_ >= lines_.size()) return false;
        line.assign(lines_.line(next_++));
        return true;
    }
    std::string_view peek() const { return lines_.line(next_); }
    std::size_t known_line_count() const { return lines_.size(); }

private:
    const TextBuffer& lines_;
    std::size_t next_ = 0;
};

}  // namespace zanver
