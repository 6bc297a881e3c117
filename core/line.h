#pragma once
// A source line as a pass steps it: its text and the byte classes it may hold.
#include <cstdlib>
#include <string>

#include "core/byte_classes.h"

// Debug builds (and the fuzz builds, which define it) check at every step that a line holds
// no byte its classes leave out.
#if !defined(NDEBUG) && !defined(ZANVER_CHECK_CLASSES)
#define ZANVER_CHECK_CLASSES 1
#endif

namespace zanver {

struct Line {
    std::string text;
    // A superset of the classes `text` holds: whoever changes the text keeps it one, so
    // the output can skip looking for what the line cannot hold.
    ClassBits holds = all_classes;

    // Stops the program when `text` holds a byte of `classes` that `holds` leaves out.
    void check_holds(const ByteClasses& classes) const {
#ifdef ZANVER_CHECK_CLASSES
        if ((classes.of(text) & ~holds) != 0) std::abort();
#else
        (void)classes;
#endif
    }
};

}  // namespace zanver
