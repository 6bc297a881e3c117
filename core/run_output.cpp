#include "core/run_output.h"

namespace zanver {

namespace {

// Whether "*???" occurs; its first "?" is looked up, as "?" is rare in scripts.
bool has_mark(std::string_view line) {
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    for (const char* at = begin + 1; end - at >= 3; ++at) {
        at = static_cast<const char*>(std::memchr(at, '?', static_cast<std::size_t>(end - at - 2)));
        if (at == nullptr) return false;
        if (at[-1] == '*' && at[1] == '?' && at[2] == '?') return true;
    }
    return false;
}

}  // namespace

void RunOutput::append_looked_at(std::string_view line, ClassBits holds) {
    ++lines_;
    if ((holds & question_class) && has_mark(line)) ++marked_;
    const char* tab = expand_tabs_ && (holds & tab_class) && !line.empty()
                          ? static_cast<const char*>(std::memchr(line.data(), '\t', line.size()))
                          : nullptr;
    if (tab != nullptr) {
        // The text between TABs goes over in one piece each.
        const char* from = line.data();
        const char* const end = from + line.size();
        expanded_.clear();
        while (tab != nullptr) {
            expanded_.append(from, static_cast<std::size_t>(tab - from));
            expanded_.append("  ");
            from = tab + 1;
            tab = static_cast<const char*>(std::memchr(from, '\t', static_cast<std::size_t>(end - from)));
        }
        expanded_.append(from, static_cast<std::size_t>(end - from));
        deliver(expanded_);
        return;
    }
    deliver(line);
}

}  // namespace zanver
