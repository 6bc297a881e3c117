#pragma once
// A run's output lines written to a byte stream block by block (zanverc), each line
// followed by CR LF (or by LF alone, for tool chains that want it).
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/text_ops.h"
#include "io/block_size.h"
#include "io/byte_stream.h"

namespace zanver {

// Collects lines into blocks and hands each full block to the writer, so the writer
// (and the file behind it) sees nothing until a block is full or finish() is called.
class BlockLineSink {
public:
    static constexpr std::size_t block_size = stream_block_size;

    // `expected_bytes`: about how much output will come, so a small one takes a small block.
    explicit BlockLineSink(ByteWriter& writer, std::size_t expected_bytes = block_size, bool lf_line_ends = false);
    void append(std::string_view line, std::size_t source_line);
    // Writes what is left and closes the writer.
    void finish();

private:
    // A line that does not fit in the room left.
    void append_past_room(std::string_view line);
    void flush();

    ByteWriter& writer_;
    std::size_t capacity_;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
    bool lf_;
};

// Inline: the run output hands every line to it, and most fit in the room left.
inline void BlockLineSink::append(std::string_view line, std::size_t) {
    const std::size_t end = lf_ ? 1 : 2;
    if (line.size() + end > capacity_ - used_) return append_past_room(line);
    text::put_line(block_.get() + used_, line, lf_);
    used_ += line.size() + end;
}

}  // namespace zanver
