#pragma once
// Where a run's output lines go: a text buffer held whole (the window's end_main), or a
// byte stream written block by block (zanverc), each line followed by CR LF.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/byte_stream.h"
#include "engine/text_buffer.h"

namespace zanver {

class LineSink {
public:
    virtual ~LineSink() = default;
    // One output line, without its line break. `source_line` is the 1-based number of the
    // source line being stepped when the line was appended; 0 for the header template.
    virtual void append(std::string_view line, std::size_t source_line) = 0;
};

class TextBufferSink final : public LineSink {
public:
    explicit TextBufferSink(TextBuffer& lines) : lines_(lines) {}
    void append(std::string_view line, std::size_t) override { lines_.append(line); }

private:
    TextBuffer& lines_;
};

// Collects lines into blocks and hands each full block to the writer, so the writer
// (and the file behind it) sees nothing until a block is full or finish() is called.
class BlockLineSink final : public LineSink {
public:
    static constexpr std::size_t block_size = std::size_t{1} << 18;

    // `expected_bytes`: about how much output will come, so a small one takes a small block.
    explicit BlockLineSink(ByteWriter& writer, std::size_t expected_bytes = block_size);
    void append(std::string_view line, std::size_t source_line) override;
    // Writes what is left and closes the writer.
    void finish();

private:
    void flush();

    ByteWriter& writer_;
    std::size_t capacity_;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
};

}  // namespace zanver
