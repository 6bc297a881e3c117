#pragma once
// Where a run's source lines come from: a text buffer held whole (the window's t_main), or
// a byte stream read block by block (zanverc), which never holds more than a block and the
// line being read and the one after it. Lines follow the text buffer's rules: CR LF, a lone
// LF and a lone CR each end a line; a final line break opens no further line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/byte_stream.h"
#include "engine/guards.h"
#include "engine/text_buffer.h"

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

// Reads `reader` in blocks. "too big" (naming the reader) past the limits; a failing read
// raises the reader's "Cannot open file".
class BlockLineSource final : public LineSource {
public:
    static constexpr std::size_t block_size = std::size_t{1} << 18;

    // `block`: how many bytes one read asks for.
    explicit BlockLineSource(ByteReader& reader, ReadLimits limits = {}, std::size_t block = block_size);
    bool read_line(std::string& line) override;
    std::string_view peek() override;

private:
    // Where the next LF (or CR) is: at `at` when `found`, else none before `at`.
    struct BreakSearch {
        std::size_t at = 0;
        bool found = false;
    };

    // The next line out of the block, reading on as needed; false at the end.
    bool next_line(std::string_view& line);
    // Brings more bytes in behind the unread ones; false at the end of the stream.
    bool fill();
    // Position of the first CR or LF at or after begin_, or end_.
    std::size_t next_break();
    std::size_t locate(BreakSearch& search, char byte);

    ByteReader& reader_;
    ReadLimits limits_;
    std::size_t read_size_;
    std::unique_ptr<char[]> block_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;  // the unread bytes are block_[begin_, end_)
    std::size_t end_ = 0;
    BreakSearch lf_;
    BreakSearch cr_;
    bool at_end_ = false;    // the stream has no more bytes
    bool after_cr_ = false;  // a line ended in CR at the end of the bytes: an LF next belongs to it
    std::uint64_t total_ = 0;
    std::string_view peeked_;
    bool has_peeked_ = false;  // peeked_ holds the next line
    bool peeked_end_ = false;  // peeking found the end
};

}  // namespace zanver
