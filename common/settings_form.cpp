/*
 * Reads and rewrites INI-style settings on the lines of a text. parse classifies each line as a
 * heading, a key or other. locate walks the lines to find a key in a named section, or where a new
 * key would go. read_value and write_values are built on locate. write_values locates each setting
 * again against the lines as already changed, so each setting sees the insertions made before it.
 */
#include "common/settings_form.h"

#include <cstddef>

#include "core/text_buffer.h"
#include "core/text_ops.h"

namespace zanver::profile {

namespace {

constexpr std::size_t none = std::string_view::npos;

// Lines as every text file of the program is read.
std::vector<std::string> split_lines(std::string_view text) { return TextBuffer::from_bytes(text).lines(); }

std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && text::lower_case(a) == text::lower_case(b);
}

struct ParsedLine {
    enum class Kind { heading, key, other };
    Kind kind = Kind::other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key lines only, trimmed
};

ParsedLine parse(std::string_view line) {
    const std::string_view text = trim(line);
    ParsedLine parsed;
    // Blank lines and «;» comments come back as other, so locate passes over them.
    if (text.empty() || text.front() == ';') return parsed;
    if (text.front() == '[') {
        // A heading with no «]» takes the rest of the line as its name, so «[Main» names Main.
        // Text after «]» is ignored.
        const std::size_t close = text.find(']');
        parsed.kind = ParsedLine::Kind::heading;
        parsed.name = trim(text.substr(1, close == none ? none : close - 1));
        return parsed;
    }
    // The line splits at the first «=», so «a = b=c» gives the name a and the value «b=c». A line
    // with no «=» counts as other.
    const std::size_t equals = text.find('=');
    if (equals == none) return parsed;
    parsed.kind = ParsedLine::Kind::key;
    parsed.name = trim(text.substr(0, equals));
    parsed.value = trim(text.substr(equals + 1));
    return parsed;
}

std::string_view unquote(std::string_view value) {
    // Only a matching pair is removed: 'x' becomes x, while a value opened by a double quote and
    // closed by a single quote stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Where a key stands: its line, or else where a new line for it goes in the first section
// of that name (after the section's last non-blank line); `none` for both when the
// section is missing.
struct Place {
    std::size_t key_line = none;
    std::size_t insert_at = none;
};

// Keys are searched in every section of that name, and the first match in file order wins. Only
// the first section of that name sets insert_at.
Place locate(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    Place place;
    bool inside = false;        // in a section of that name
    bool inside_first = false;  // in the first one
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine line = parse(lines[i]);
        if (line.kind == ParsedLine::Kind::heading) {
            inside = same_name(line.name, section);
            inside_first = inside && place.insert_at == none;
            // insert_at moves past each non-blank line of the section, comments included. For the
            // lines «[A]», «x=1», «», «[B]», it ends at 2, so a new key goes in before the blank
            // line.
            if (inside_first) place.insert_at = i + 1;
            continue;
        }
        if (!inside) continue;
        if (line.kind == ParsedLine::Kind::key && same_name(line.name, key)) {
            place.key_line = i;
            return place;
        }
        if (inside_first && !trim(lines[i]).empty()) place.insert_at = i + 1;
    }
    return place;
}

}  // namespace

std::optional<std::string> read_value(std::string_view text, std::string_view section, std::string_view key) {
    const std::vector<std::string> lines = split_lines(text);
    const Place place = locate(lines, section, key);
    if (place.key_line == none) return std::nullopt;
    // A key written as «x=» gives an empty string, not nothing.
    return std::string(unquote(parse(lines[place.key_line]).value));
}

bool can_store(std::string_view value) { return value.find_first_of("\r\n") == std::string_view::npos; }

std::optional<std::string> write_values(std::string_view text, std::string_view section,
                                        const std::vector<Setting>& settings) {
    // Every value is checked before any line changes, so a refused write yields no text at all.
    for (const Setting& setting : settings)
        if (!can_store(setting.value)) return std::nullopt;
    std::vector<std::string> lines = split_lines(text);
    for (const Setting& setting : settings) {
        const Place place = locate(lines, section, setting.key);
        if (place.key_line != none) {
            // The name keeps its spelling as found, but the spaces around «=» are lost and the
            // value is written exactly as given.
            lines[place.key_line] = std::string(parse(lines[place.key_line]).name) + '=' + setting.value;
        } else {
            std::size_t at = place.insert_at;
            if (at == none) {
                // A missing section is appended at the end of the text with its key right after
                // it. Later settings then find this section.
                lines.push_back('[' + std::string(section) + ']');
                at = lines.size();
            }
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), setting.key + '=' + setting.value);
        }
    }
    std::string result;
    for (const std::string& line : lines) {
        result += line;
        // Every line gets CR LF, the last one included.
        result += "\r\n";
    }
    return result;
}

}  // namespace zanver::profile
