#pragma once
// Where a run's source lines come from: the interface, and a text buffer held whole (the
// window's t_main). io/block_line_source.h reads a byte stream block by block. Lines follow the text buffer's rules: CR LF, a lone
// LF and a lone CR each end a line; a final line break opens no further line.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/text_buffer.h"

namespace zanver {

class LineSource {
public:
    virtual ~LineSource() = default;
    // Moves on to the next line and copies it into `line`; false at the end, `line` untouched.
    virtual bool read_line(std::string& line) = 0;
    // The line after the one read last, without moving on; empty after the last line. It
    // stays valid until the next call.
    virtual std::string_view peek() = 0;
    // How many lines there are, where that is known before reading them; 0 otherwise.
    virtual std::size_t known_line_count() const { return 0; }
};

class TextBufferSource final : public LineSource {
public:
    explicit TextBufferSource(const TextBuffer& lines) : lines_(lines) {}
    bool read_line(std::string& line) override;
    std::string_view peek() override { return lines_.line(next_); }
    std::size_t known_line_count() const override { return lines_.size(); }

private:
    const TextBuffer& lines_;
    std::size_t next_ = 0;
};

// Inline: the run frame calls this for every line.
inline bool TextBufferSource::read_line(std::string& line) {
    if (next_ >= lines_.size()) return false;
    line.assign(lines_.line(next_++));
    return true;
}

}  // namespace zanver
