#pragma once
// File names as the programs print them in report lines, so that no name can break a line
// or send a terminal control sequence.
#include <string>
#include <string_view>

namespace zanver {

// The name unchanged when every byte of it is printable text (ASCII from space to "~", or a
// well-formed UTF-8 sequence of a character outside the C1 controls). Otherwise it is quoted
// the way GNU coreutils quote such names for a shell: printable runs in single quotes (a
// quote inside as '\''), every other byte as $'\n', $'\t', ... or a three-digit octal
// escape ($'\033'), so "door\nx.ipp" reads 'door'$'\n''x.ipp'.
std::string quoted_name(std::string_view name);

}  // namespace zanver
