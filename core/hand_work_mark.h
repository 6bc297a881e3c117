#pragma once
// The mark the passes put in front of a construct that needs work by hand.
#include <string_view>

namespace zanver {

inline constexpr std::string_view hand_work_mark = "*???";

// Whether the mark occurs in the line.
bool has_hand_work_mark(std::string_view line);

}  // namespace zanver
