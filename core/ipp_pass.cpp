#include "core/ipp_pass.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/hand_work_mark.h"
#include "core/text_ops.h"

namespace zanver {

using text::begins_with;
using text::contains;

namespace {

// The bit of one of IppPass's class bytes.
constexpr ClassBits class_of(char byte) { return 1u << IppPass::class_bytes.find(byte); }
constexpr ClassBits x_class = class_of('x');
constexpr ClassBits j_class = class_of('J');
constexpr ClassBits v_class = class_of('V');
constexpr ClassBits f_class = class_of('f');
constexpr ClassBits quote_class = class_of('\'');
constexpr ClassBits equals_class = class_of('=');
static_assert(class_of('?') == question_class && class_of('\t') == tab_class);

// Puts the hand-work mark in front of the line: the mark, what it is for, "*".
void put_mark(std::string& line, std::string_view what) {
    std::string mark(hand_work_mark);
    mark += what;
    mark += '*';
    line.insert(0, mark);
}

// The variable writes, each a keyword ending in "VAR" and the call it becomes.
struct Rule {
    std::string_view keyword;
    std::string_view call;
};
constexpr std::array<Rule, 4> rules{{
    {"GVAR", "set_global_var("},
    {"MVAR", "set_map_var("},
    {"LVAR", "set_local_var("},
    {"SVAR", "set_local_var("},
}};

bool has_byte(std::string_view line, char byte) {
    return std::memchr(line.data(), byte, line.size()) != nullptr;
}

// Whether `second` follows `first` somewhere in the line; `second` is looked up, as the
// rarer of the two where that matters.
bool has_pair(std::string_view line, char first, char second) {
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    for (const char* at = begin + 1; at < end; ++at) {
        at = static_cast<const char*>(std::memchr(at, second, static_cast<std::size_t>(end - at)));
        if (at == nullptr) return false;
        if (at[-1] == first) return true;
    }
    return false;
}

// keywords_in finds them by their "VAR" and the one letter before it.
static_assert(std::all_of(rules.begin(), rules.end(), [](const Rule& rule) {
    return rule.keyword.size() == 4 && rule.keyword.ends_with("VAR");
}));

// Per byte: the bit of the rule whose keyword begins with it, if any.
constexpr std::array<std::uint8_t, 256> keyword_bits() {
    std::array<std::uint8_t, 256> bits{};
    for (std::size_t r = 0; r < rules.size(); ++r)
        bits[static_cast<unsigned char>(rules[r].keyword[0])] = static_cast<std::uint8_t>(1u << r);
    return bits;
}
constexpr std::array<std::uint8_t, 256> keyword_bit = keyword_bits();

// Which keywords of `rules` occur in the line, bit r for rule r: the "VAR" they end in is
// looked up, and the letter in front of it tells which.
unsigned keywords_in(std::string_view line) {
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    unsigned found = 0;
    for (const char* at = begin + 1; end - at >= 3; ++at) {
        at = static_cast<const char*>(std::memchr(at, 'V', static_cast<std::size_t>(end - at - 2)));
        if (at == nullptr) break;
        if (at[1] == 'A' && at[2] == 'R') found |= keyword_bit[static_cast<unsigned char>(at[-1])];
    }
    return found;
}

void double_equals_signs(std::string& line) {
    // Doubles every "=" not preceded by ">" or "<" in place: the line grows by the number
    // of doubled signs, and the bytes move back from the end, so each byte that still has
    // to be read is read before anything is written over it.
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    std::size_t doubled = 0;
    for (const char* at = begin;; ++at) {
        at = static_cast<const char*>(std::memchr(at, '=', static_cast<std::size_t>(end - at)));
        if (at == nullptr) break;
        if (at == begin || (at[-1] != '>' && at[-1] != '<')) ++doubled;
    }
    if (doubled == 0) return;
    std::size_t read = line.size();
    line.resize(line.size() + doubled);
    char* const text = line.data();
    std::size_t write = line.size();
    while (doubled > 0) {
        const char c = text[--read];
        text[--write] = c;
        if (c == '=' && (read == 0 || (text[read - 1] != '>' && text[read - 1] != '<'))) {
            text[--write] = '=';
            --doubled;
        }
    }
}

}  // namespace

namespace ipp {

void mark_unconvertible(std::string& line) {
    // Both export calls hold "Ex" and the call header holds "J", each a rare byte to look
    // up, so on most lines neither text has to be searched for.
    if (has_pair(line, 'E', 'x') && (contains(line, "SetExportedVar") || contains(line, "GetExportedvariable")))
        put_mark(line, "");
    if (has_byte(line, 'J') && contains(line, "JHdr")) put_mark(line, " call");
}

}  // namespace ipp

namespace {

// The variable writes of a line whose keywords are `holds` (as keywords_in gives them):
// they are found again only once a rule has changed the line.
void rewrite_variable_writes(std::string& line, unsigned holds) {
    constexpr auto npos = std::string::npos;
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const Rule& rule = rules[r];
        if (!(holds & (1u << r)) || contains(line, "if") || contains(line, "DebugPrint")) continue;
        // KEY[index]:=value;  ->  call(index,value);
        // A "," right after the first "=", or in front when there is none.
        const std::size_t equals = line.find('=');
        line.insert(equals == npos ? 0 : equals + 1, 1, ',');
        if (const std::size_t assign = line.find("]:="); assign != npos) line.erase(assign, 3);
        // The text in front of the keyword, then the call, then what follows the first "[",
        // or the whole line when it has none.
        std::size_t keyword = line.find(rule.keyword);
        if (keyword == npos) keyword = 0;
        const std::size_t bracket = line.find('[');
        if (bracket != npos && bracket >= keyword) {
            line.replace(keyword, bracket + 1 - keyword, rule.call);
        } else {
            const std::size_t rest = bracket == npos ? 0 : bracket + 1;
            std::string rebuilt(line, 0, keyword);
            rebuilt += rule.call;
            rebuilt.append(line, rest);
            line.swap(rebuilt);
        }
        // A ")" in front of the last character.
        line.insert(line.size() - 1, 1, ')');
        if (r + 1 < rules.size()) holds = keywords_in(line);
    }
}

}  // namespace

namespace ipp {

void rewrite_variable_writes(std::string& line) { zanver::rewrite_variable_writes(line, keywords_in(line)); }

void convert_quotes(std::string& line) {
    // Every position but the last; the one before the first counts as byte value 0. The
    // apostrophes are looked up, the bytes between them are never touched.
    if (line.size() < 2) return;
    char* const text = line.data();
    const std::size_t last = line.size() - 1;
    std::size_t i = 0;
    while (i < last) {
        const void* found = std::memchr(text + i, '\'', last - i);
        if (found == nullptr) return;
        i = static_cast<std::size_t>(static_cast<const char*>(found) - text);
        const auto before = i == 0 ? 0u : static_cast<unsigned char>(text[i - 1]);
        const auto after = static_cast<unsigned char>(text[i + 1]);
        if (before < 65 || after < 65) text[i] = '"';
        ++i;
    }
}

void double_comparison_signs(std::string& line) {
    if (has_pair(line, 'i', 'f')) double_equals_signs(line);
}

}  // namespace ipp

StepResult IppPass::step(Line& current, const StepContext& context) {
    std::string& line = current.text;
    if (line.empty()) return emit_ ? StepResult::append_line : StepResult::drop_line;

    if (section_ == Section::prologue && line == "Var") {
        context.output.append("/*");
        section_ = Section::variables;
        return StepResult::drop_line;
    }
    if (section_ == Section::variables) {
        if (!begins_with(line, "function")) {
            std::string commented = "variable";
            commented += line;
            context.output.append(commented);
            return StepResult::drop_line;
        }
        context.output.append("*/");
        context.output.append("");
        context.output.append("// export variable");
        context.output.append("");
        section_ = Section::declarations;
        emit_ = substitute_ = true;
    }
    // A routine line followed by its body (or its own Var block) starts the definitions;
    // one followed by anything else is a forward declaration.
    if (section_ == Section::declarations && begins_with(line, "function") &&
        (begins_with(context.next_line, "begin") || begins_with(context.next_line, "Var")))
        section_ = Section::bodies;
    if (section_ == Section::bodies && begins_with(line, "function")) line.pop_back();

    if (line == "begin" && context.next_line == "end.") {
        context.output.append("");
        return StepResult::stop_run;
    }
    // Each rule is looked at only when the line holds the bytes it needs. A mark in front
    // brings in "?" and nothing else the rules look for.
    ClassBits& holds = current.holds;
    if (holds & (x_class | j_class)) {
        const std::size_t size = line.size();
        ipp::mark_unconvertible(line);
        if (line.size() != size) holds |= question_class;
    }
    // No rule touches a line with "if" or "DebugPrint", and while no rule has rewritten
    // the line, it stays as it is: so without a keyword or with either text no rule applies.
    if ((holds & v_class) && !((holds & f_class) && has_pair(line, 'i', 'f')) && !contains(line, "DebugPrint")) {
        if (const unsigned keywords = keywords_in(line); keywords != 0) {
            rewrite_variable_writes(line, keywords);
            holds = classes.of(line);
        }
    }
    // Quotes and doubled signs bring in no byte that was not there.
    if (holds & quote_class) ipp::convert_quotes(line);
    if ((holds & (equals_class | f_class)) == (equals_class | f_class)) ipp::double_comparison_signs(line);
    return finish_step(current, context, "end;", substitute_, emit_);
}

}  // namespace zanver
