#pragma once
// Where a run's output lines go: what a sink must offer the run frame, a text buffer held
// whole (the window's end_main), and two sinks as one. io/block_line_sink.h writes a byte
// stream block by block (zanverc).
#include <cstddef>
#include <string>
#include <string_view>

#include "core/text_buffer.h"

namespace zanver {

// append: one output line, without its line break. `source_line` is the 1-based number of
// the source line being stepped when the line was appended; 0 for the header template.
template <class Sink>
concept SinkOfLines = requires(Sink& sink, std::string_view line, std::size_t source_line) {
    sink.append(line, source_line);
};

// A sink chosen at run time, such as one that watches the lines go out.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void append(std::string_view line, std::size_t source_line) = 0;
};

class TextBufferSink {
public:
    explicit TextBufferSink(TextBuffer& lines) : lines_(lines) {}
    void append(std::string_view line, std::size_t) { lines_.append(line); }

private:
    TextBuffer& lines_;
};

// Hands every line to `first`, then to `second`.
template <SinkOfLines First, SinkOfLines Second>
class TeeSink {
public:
    TeeSink(First& first, Second& second) : first_(first), second_(second) {}
    void append(std::string_view line, std::size_t source_line) {
        first_.append(line, source_line);
        second_.append(line, source_line);
    }

private:
    First& first_;
    Second& second_;
};

}  // namespace zanver
