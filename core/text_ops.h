#pragma once
// Text helpers the passes and the programs share: prefixes, containment, ASCII lower
// case.
#include <string>
#include <string_view>

namespace zanver::text {

// Inline: the passes ask these of every line, mostly with texts known at compile time.
inline bool begins_with(std::string_view line, std::string_view prefix) { return line.starts_with(prefix); }
inline bool contains(std::string_view line, std::string_view what) { return line.find(what) != std::string_view::npos; }

// Turns A to Z into a to z; every other byte, Cyrillic letters included, stays.
std::string lower_case(std::string_view text);

}  // namespace zanver::text
