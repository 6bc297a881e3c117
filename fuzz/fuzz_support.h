#pragma once
// Small helpers shared by the fuzz targets: splitting one input into parts, a failed
// property that stops the fuzzer, and a bound on how far a list can grow a line.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/replacement_list.h"

namespace fuzz {

// Stops the fuzzer with a message; libFuzzer saves the input that got here.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what) {
    if (!holds) fail(what);
}

// The two parts of an input: what comes before the first `separator` and what comes
// after it; without a separator the whole input is the second part.
struct Parts {
    std::string_view first;
    std::string_view second;
};

// Between the list file and the text it is applied to.
inline constexpr std::string_view part_separator = "\n#@#\n";

inline Parts split(std::string_view input) {
    const auto at = input.find(part_separator);
    if (at == std::string_view::npos) return {{}, input};
    return {input.substr(0, at), input.substr(at + part_separator.size())};
}

// How many times longer a line can get at most when the entries are applied to it:
// each entry can at most turn every |find| bytes into |replace| bytes.
inline double growth_bound(const std::vector<zanver::Entry>& entries) {
    double factor = 1;
    for (const auto& entry : entries) {
        const auto find = zanver::entry_text(entry.find).size();
        const auto with = zanver::entry_text(entry.replace).size();
        if (find == 0 || with <= find) continue;
        factor *= static_cast<double>(with) / static_cast<double>(find);
        if (factor > 1e12) return factor;
    }
    return factor;
}

// Lines longer than this after substitution only make the fuzzer slow, not smarter.
inline constexpr double output_budget = 2e6;

}  // namespace fuzz
