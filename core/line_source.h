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

// advance: moves on to the next line; false at the end. current: the line moved to last,
// viewed where the source holds it, valid until the next advance or peek (a source that
// reads on to peek may move it: ask again after peeking). peek: the line after it, without
// moving on; empty after the last line, valid until the next advance or peek.
// known_line_count: how many lines there are, where that is known before reading them; 0
// otherwise.
template <class Source>
concept SourceOfLines = requires(Source& source) {
    { source.advance() } -> std::same_as<bool>;
    { source.current() } -> std::convertible_to<std::string_view>;
    { source.peek() } -> std::convertible_to<std::string_view>;
    { source.known_line_count() } -> std::convertible_to<std::size_t>;
};

// The lines are views into the buffer, which stays as it is for the whole run. A source
// over lines [begin, end) of it peeks past its last line at the buffer's next one.
class TextBufferSource {
public:
    explicit TextBufferSource(const TextBuffer& lines) : lines_(lines), end_(lines.size()) {}
    TextBufferSource(const TextBuffer& lines, std::size_t begin, std::size_t end)
        : lines_(lines), next_(begin), end_(end) {}
    bool advance() {
        if (next_ >= end_) return false;
        ++next_;
        return true;
    }
    std::string_view current() const { return lines_.line(next_ - 1); }
    std::string_view peek() const { return lines_.line(next_); }
    std::size_t known_line_count() const { return lines_.size(); }

private:
    const TextBuffer& lines_;
    std::size_t next_ = 0;
    std::size_t end_;
};

}  // namespace zanver
