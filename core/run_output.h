#pragma once
// The output of a run as the frame and the line step append to it: every line goes on to
// the sink, tagged with the number of the source line being stepped; in ipp runs every TAB
// becomes two spaces on the way; the lines and the "*???" marks are counted.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "core/byte_classes.h"
#include "core/line_sink.h"

namespace zanver {

class RunOutput {
public:
    RunOutput(LineSink& sink, bool expand_tabs)
        : sink_(sink),
          buffer_(dynamic_cast<TextBufferSink*>(&sink)),
          expand_tabs_(expand_tabs) {}

    // `holds`: the byte classes the line may hold; without "?" and TAB no mark is counted
    // and nothing is widened, without looking.
    void append(std::string_view line, ClassBits holds = all_classes) {
        if (holds & (question_class | tab_class)) return append_looked_at(line, holds);
        ++lines_;
        deliver(line);
    }
    void set_source_line(std::size_t number) noexcept { source_line_ = number; }

    std::size_t lines() const noexcept { return lines_; }
    // Lines carrying the "*???" mark of a construct that needs work by hand.
    std::size_t marked_lines() const noexcept { return marked_; }

private:
    // Counts the line's mark and widens its TABs, for what it may hold.
    void append_looked_at(std::string_view line, ClassBits holds);
    // The window's sink is called directly, so the common path inlines.
    void deliver(std::string_view line) {
        if (buffer_ != nullptr)
            buffer_->append(line, source_line_);
        else
            sink_.append(line, source_line_);
    }

    LineSink& sink_;
    TextBufferSink* buffer_;
    bool expand_tabs_;
    std::size_t source_line_ = 0;
    std::size_t lines_ = 0;
    std::size_t marked_ = 0;
    std::string expanded_;  // scratch for a line whose TABs are widened
};

}  // namespace zanver
