#include "core/run_output.h"

namespace zanver {

void widen_tabs(std::string_view line, const char* tab, std::string& into) {
    // The text between TABs goes over in one piece each.
    const char* from = line.data();
    const char* const end = from + line.size();
    into.clear();
    while (tab != nullptr) {
        into.append(from, static_cast<std::size_t>(tab - from));
        into.append("  ");
        from = tab + 1;
        tab = static_cast<const char*>(std::memchr(from, '\t', static_cast<std::size_t>(end - from)));
    }
    into.append(from, static_cast<std::size_t>(end - from));
}

}  // namespace zanver
