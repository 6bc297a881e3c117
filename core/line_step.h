#pragma once
// What a dialect pass's line step gets and what it tells the run frame, and the state both
// passes keep from line to line.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/byte_classes.h"
#include "core/line.h"
#include "core/replacement_list.h"

namespace zanver {

enum class StepResult {
    append_line,  // the frame appends the current line to the output
    drop_line,    // the line ends here: nothing more is appended for it
    stop_run,     // leave the loop over the source lines
};

// Where the lines a step adds of its own go: straight on to the run's output, so they come
// before the current line. A reference to the frame's callable, called only when a step
// adds a line, so a line that adds none costs nothing.
class StepLines {
public:
    template <class To>
    explicit StepLines(const To& to) noexcept
        : to_(&to),
          append_([](const void* target, std::string_view line) { (*static_cast<const To*>(target))(line); }) {}
    void append(std::string_view line) const { append_(to_, line); }

private:
    const void* to_;
    void (*append_)(const void*, std::string_view);
};

struct StepContext {
    std::string_view next_line;  // the source line after the current one, or empty after the last
    bool debug;                  // the debug switch as it is for this line
    const StepLines& output;     // where the step's own lines go
    const ReplacementList& list;
    ReplacementList::Scratch& scratch;  // the run's, for applying the list
    // The byte classes the list's replacement texts hold, as the pass counts them: what a
    // line the list changed may have gained.
    ClassBits list_brings = all_classes;
};

// How a pass looks at its lines. With `prefilter`, the byte classes a line holds decide
// which rules are tried on it at all; with `vectors`, the scans take sixteen bytes at a
// time where the processor can. Both off is the plain form the rules are written in: every
// rule looks at every line one byte at a time, and the fast forms give the same bytes.
struct Scans {
    bool prefilter = true;
    bool vectors = true;
};
inline constexpr Scans plain_scans{false, false};

// Where a pass is in the source, and whether its lines go to the output and take the list.
template <class Section>
class PassState {
public:
    // All a pass carries from one line to the next: a pass resumed at the position another
    // reached steps the lines after as that one would.
    struct Position {
        Section section{};
        bool emitting = false;
        bool substituting = false;
        friend bool operator==(const Position&, const Position&) = default;
    };

    explicit PassState(Scans scans = {}, Position from = {}) noexcept : scans_(scans), at_(from) {}
    Section section() const noexcept { return at_.section; }
    bool emitting() const noexcept { return at_.emitting; }
    bool substituting() const noexcept { return at_.substituting; }
    Position position() const noexcept { return at_; }

protected:
    Scans scans_;
    Position at_;
};

// Applies the list to the line, as apply_spisok does to a text: a line that still views
// the source's bytes is copied only when an entry changes it.
inline bool apply_spisok(Line& line, const ReplacementList& list, ReplacementList::Scratch& scratch, bool vectors) {
    if (line.edited()) return apply_spisok(line.edit(), list, scratch, vectors);
    if (!list.apply(line.text(), line.own_text(), scratch, vectors)) return false;
    line.use_own_text();
    return true;
}

// The end of both passes' line step. With the debug switch on, a line "begin" adds "begin"
// to the output and becomes "/*", and a line equal to `body_end` ("end;" for ipp, "end"
// for Ruby) adds "*/" before it. Then, when `substitute` is on, the list applies to a line
// that does not begin with '/' or '*'; the line is appended when `emitting` is on.
// `scans`: the pass's, for the list's search. Inline: it ends the step of every line.
inline StepResult finish_step(Line& line, const StepContext& context, std::string_view body_end, bool substitute,
                              bool emitting, Scans scans) {
    if (context.debug) {
        if (line.text() == "begin") {
            context.output.append("begin");
            line.view("/*");
        }
        if (line.text() == body_end) context.output.append("*/");
    }
    const std::string_view text = line.text();
    if (substitute && context.list.size() > 0 && (text.empty() || (text.front() != '/' && text.front() != '*'))) {
        // A line no entry changed holds what it held; a changed one may also hold the bytes
        // of the replacement texts.
        if (apply_spisok(line, context.list, context.scratch, scans.vectors)) line.holds |= context.list_brings;
    }
    return emitting ? StepResult::append_line : StepResult::drop_line;
}

}  // namespace zanver
