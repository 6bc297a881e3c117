#pragma once
// The output of a run as the frame and the line step append to it: every line goes on to
// the sink, tagged with the number of the source line being stepped; in ipp runs every TAB
// becomes two spaces on the way; the lines and the "*???" marks are counted.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/byte_classes.h"
#include "engine/line_sink.h"

namespace zanver {

class RunOutput {
public:
    RunOutput(LineSink& sink, bool expand_tabs) : sink_(sink), expand_tabs_(expand_tabs) {}

    // `holds`: the byte classes the line may hold; without "?" and TAB no mark is counted
    // and nothing is widened, without looking.
    void append(std::string_view line, ClassBits holds = all_classes);
    void set_source_line(std::size_t number) noexcept { source_line_ = number; }

    std::size_t lines() const noexcept { return lines_; }
    // Lines carrying the "*???" mark of a construct that needs work by hand.
    std::size_t marked_lines() const noexcept { return marked_; }

private:
    LineSink& sink_;
    bool expand_tabs_;
    std::size_t source_line_ = 0;
    std::size_t lines_ = 0;
    std::size_t marked_ = 0;
    std::string expanded_;  // scratch for a line whose TABs are widened
};

}  // namespace zanver
