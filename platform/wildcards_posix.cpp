/*
 * Returns each pattern unchanged, as the shell has already expanded its wildcards.
 */
#include "platform/wildcards.h"

namespace zanver::platform {

std::vector<std::string> names_matching(const std::string& pattern) { return {pattern}; }

}  // namespace zanver::platform
