#pragma once
// Settings in the INI form the Windows profile functions read and write, worked on the
// file's bytes: "[Section]" heading lines and "key=value" lines. Section and key names
// match without regard to ASCII case; spaces and TABs around names and values are ignored;
// lines starting with ";" are comments. A write changes only the lines of the keys it sets,
// so other sections, keys and comments stay where they were.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zanver::profile {

// The value of `key` in `section`, or nothing when either is missing. A value enclosed
// in a pair of matching quote characters comes back without them.
std::optional<std::string> read_value(std::string_view text, std::string_view section, std::string_view key);

struct Setting {
    std::string key;
    std::string value;
};

// Whether a value can be stored as it stands: one holding a byte that ends a line in the
// file (CR or LF) cannot, since it would end its key's line and could start another key.
bool can_store(std::string_view value);

// The text with every setting stored in `section`: an existing key's line is replaced, a
// new key goes at the end of its section, a missing section at the end of the text. Every
// line of the result ends in CR LF. Nothing (and no text at all) when a value cannot be
// stored (can_store), so a value can never become a line or key of its own.
std::optional<std::string> write_values(std::string_view text, std::string_view section,
                                        const std::vector<Setting>& settings);

}  // namespace zanver::profile
