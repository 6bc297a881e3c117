#include "core/hand_work_mark.h"

#include <cstring>

namespace zanver {

// The mark's first "?" is looked up, as "?" is rare in scripts.
static_assert(hand_work_mark.size() == 4 && hand_work_mark[0] == '*' && hand_work_mark.substr(1) == "???");

bool has_hand_work_mark(std::string_view line) {
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    for (const char* at = begin + 1; end - at >= 3; ++at) {
        at = static_cast<const char*>(std::memchr(at, '?', static_cast<std::size_t>(end - at - 2)));
        if (at == nullptr) return false;
        if (at[-1] == '*' && at[1] == '?' && at[2] == '?') return true;
    }
    return false;
}

}  // namespace zanver
