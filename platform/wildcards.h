#pragma once
// Wildcards in names. A Unix shell expands `*` and `?` before a program starts; Windows'
// cmd.exe hands them over as typed, so there the program expands them itself.
#include <string>
#include <vector>

namespace zanver::platform {

// Whether the program expands wildcards itself.
constexpr bool program_expands_wildcards =
#ifdef _WIN32
    true;
#else
    false;
#endif

// The names in its folder that a pattern's last part matches (`*` any run of characters,
// `?` one, letters in any case), sorted, each with the folder part as typed; the pattern
// alone when its last part holds no wildcard or matches nothing, and always where the
// program does not expand wildcards.
std::vector<std::string> names_matching(const std::string& pattern);

}  // namespace zanver::platform
