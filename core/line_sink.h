#pragma once
// Where a run's output lines go: the interface, and a text buffer held whole (the window's
// end_main). io/block_line_sink.h writes a byte stream block by block (zanverc).
#include <cstddef>
#include <string>
#include <string_view>

#include "core/text_buffer.h"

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

}  // namespace zanver
