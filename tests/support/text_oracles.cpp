/*
 * Implements the 1-based text operations the tests check the engine against. Each function clamps
 * or ignores positions out of range instead of throwing.
 */
#include "tests/support/text_oracles.h"

#include <algorithm>

namespace zanver::text {

std::ptrdiff_t position_of(std::string_view what, std::string_view line) {
    if (what.empty() || line.empty() || what.size() > line.size()) return 0;
    const auto at = line.find(what);
    // The 0-based find result shifted by one, e.g. "b" in "abc" is found at 1 and returned as 2.
    return at == std::string_view::npos ? 0 : static_cast<std::ptrdiff_t>(at) + 1;
}

std::string copy(std::string_view line, std::ptrdiff_t from, std::ptrdiff_t count) {
    if (from < 1) from = 1;
    const auto size = static_cast<std::ptrdiff_t>(line.size());
    if (from > size || count <= 0) return {};
    const auto start = static_cast<std::size_t>(from - 1);
    const auto rest = static_cast<std::size_t>(size - (from - 1));
    // Worked example: copy("abc", 2, 5) gives start 1 and rest 2, so the count is clipped to 2 and
    // the result is "bc".
    return std::string(line.substr(start, std::min(rest, static_cast<std::size_t>(count))));
}

void erase(std::string& line, std::ptrdiff_t at, std::ptrdiff_t count) {
    const auto size = static_cast<std::ptrdiff_t>(line.size());
    if (at < 1 || at > size || count <= 0) return;
    // std::string::erase clips the count at the end itself, so erasing 10 at 2 from "abc" leaves
    // "a".
    line.erase(static_cast<std::size_t>(at - 1), static_cast<std::size_t>(count));
}

void insert(std::string& line, std::string_view what, std::ptrdiff_t at) {
    if (what.empty()) return;
    const auto size = static_cast<std::ptrdiff_t>(line.size());
    if (at < 1) at = 1;
    // Worked example: inserting into "ab" at 9 moves the position to 3, which appends.
    if (at > size + 1) at = size + 1;
    line.insert(static_cast<std::size_t>(at - 1), what);
}

}  // namespace zanver::text
