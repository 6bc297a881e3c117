#pragma once
// A source line as a pass steps it: its text and the byte classes it may hold.
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "core/byte_classes.h"

// Debug builds (and the fuzz builds, which define it) check at every step that a line holds
// no byte its classes leave out.
#if !defined(NDEBUG) && !defined(ZANVER_CHECK_CLASSES)
#define ZANVER_CHECK_CLASSES 1
#endif

namespace zanver {

// The text is the source's own bytes, viewed where they were read, until a rule changes
// it: only then is it copied into the line's own string. So the many lines no rule
// touches go from the source to the output without a copy of their own. Rules read the
// line through text() and ask for edit() only once they change it.
class Line {
public:
    // The line becomes `bytes`, which stay where they are while it is stepped.
    void view(std::string_view bytes) noexcept {
        view_ = bytes;
        edited_ = false;
    }
    // The line as it stands.
    std::string_view text() const noexcept { return edited_ ? std::string_view(own_) : view_; }
    // Whether the line is its own text now.
    bool edited() const noexcept { return edited_; }
    // The text to change in place, copied from the viewed bytes on the first call.
    std::string& edit() {
        if (!edited_) {
            own_.assign(view_);
            edited_ = true;
        }
        return own_;
    }
    // The line's own string, to build a new text in while the line still views its bytes
    // (it is the line's text when edited()); use_own_text() makes it the text.
    std::string& own_text() noexcept { return own_; }
    void use_own_text() noexcept { edited_ = true; }
    // The text, moved out.
    std::string take() {
        edit();
        return std::move(own_);
    }

    // Stops the program when the text holds a byte of `classes` that `holds` leaves out.
    void check_holds(const ByteClasses& classes) const {
#ifdef ZANVER_CHECK_CLASSES
        if ((classes.of(text()) & ~holds) != 0) std::abort();
#else
        (void)classes;
#endif
    }

    // A superset of the classes the text holds: whoever changes the text keeps it one, so
    // the output can skip looking for what the line cannot hold.
    ClassBits holds = all_classes;

private:
    std::string_view view_;
    std::string own_;  // kept from line to line, so a copy allocates nothing once warmed up
    bool edited_ = false;
};

// A rule written for a stepped line, run on a text of its own (the single rewrites): the
// line views the text, and the text takes the new one where the rule changed it.
template <class Result>
Result on_text(std::string& text, Result (*rule)(Line&)) {
    Line line;
    line.view(text);
    const Result result = rule(line);
    if (line.edited()) text = line.take();
    return result;
}

}  // namespace zanver
