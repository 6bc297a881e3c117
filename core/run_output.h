#pragma once
// The output of a run as the frame appends to it: every line goes on to the sink, tagged
// with the number of the source line being stepped; in ipp runs every TAB becomes two
// spaces on the way; the lines and the hand-work marks are counted.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "core/byte_classes.h"
#include "core/hand_work_mark.h"
#include "core/line_sink.h"

namespace zanver {

// The line with every TAB, the first at `tab`, written as two spaces into `into`.
void widen_tabs(std::string_view line, const char* tab, std::string& into);

template <SinkOfLines Sink>
class RunOutput {
public:
    RunOutput(Sink& sink, bool expand_tabs) : sink_(sink), expand_tabs_(expand_tabs) {}

    // `holds`: the byte classes the line may hold; without "?" and TAB no mark is counted
    // and nothing is widened, without looking.
    void append(std::string_view line, ClassBits holds = all_classes) {
        ++lines_;
        if (holds & (question_class | tab_class)) return append_looked_at(line, holds);
        sink_.append(line, source_line_);
    }
    void set_source_line(std::size_t number) noexcept { source_line_ = number; }

    std::size_t lines() const noexcept { return lines_; }
    // Lines carrying the mark of a construct that needs work by hand.
    std::size_t marked_lines() const noexcept { return marked_; }

private:
    // Counts the line's mark and widens its TABs, for what it may hold.
    void append_looked_at(std::string_view line, ClassBits holds) {
        if ((holds & question_class) && has_hand_work_mark(line)) ++marked_;
        const char* tab = expand_tabs_ && (holds & tab_class) && !line.empty()
                              ? static_cast<const char*>(std::memchr(line.data(), '\t', line.size()))
                              : nullptr;
        if (tab == nullptr) return sink_.append(line, source_line_);
        widen_tabs(line, tab, expanded_);
        sink_.append(expanded_, source_line_);
    }

    Sink& sink_;
    bool expand_tabs_;
    std::size_t source_line_ = 0;
    std::size_t lines_ = 0;
    std::size_t marked_ = 0;
    std::string expanded_;  // scratch for a line whose TABs are widened
};

}  // namespace zanver
