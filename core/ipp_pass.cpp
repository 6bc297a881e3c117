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

// What the prefilter knows of a rule: the rule changes no line that lacks a byte of
// `all_of`, nor one that holds none of `any_of` (where that is given); a change brings in
// the class bytes of `brings`, or, with `recount`, any byte. Each rule declares this beside
// its code, in the bytes of IppPass::class_bytes.
struct IppPass::Rule {
    bool (*apply)(Line& line);
    ClassBits all_of = 0;
    ClassBits any_of = 0;
    ClassBits brings = 0;
    bool recount = false;
};

namespace {

// The bits of bytes of IppPass's classes; a byte outside them does not compile.
constexpr ClassBits bits_of(std::string_view bytes) {
    ClassBits bits = 0;
    for (const char byte : bytes) {
        const std::size_t at = IppPass::class_bytes.find(byte);
        if (at == std::string_view::npos) throw "a rule needs a byte the classes leave out";
        bits |= 1u << at;
    }
    return bits;
}
static_assert(bits_of("?") == question_class && bits_of("\t") == tab_class);

// Puts the hand-work mark in front of the line: the mark, what it is for, "*".
void put_mark(std::string& line, std::string_view what) {
    std::string mark(hand_work_mark);
    mark += what;
    mark += '*';
    line.insert(0, mark);
}

// The variable writes, each a keyword ending in "VAR" and the call it becomes.
struct VariableWrite {
    std::string_view keyword;
    std::string_view call;
};
constexpr std::array<VariableWrite, 4> writes{{
    {"GVAR", "set_global_var("},
    {"MVAR", "set_map_var("},
    {"LVAR", "set_local_var("},
    {"SVAR", "set_local_var("},
}};

bool has_byte(std::string_view line, char byte) { return std::memchr(line.data(), byte, line.size()) != nullptr; }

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
static_assert(std::all_of(writes.begin(), writes.end(), [](const VariableWrite& write) {
    return write.keyword.size() == 4 && write.keyword.ends_with("VAR");
}));

// Per byte: the bit of the write whose keyword begins with it, if any.
constexpr std::array<std::uint8_t, 256> keyword_bits() {
    std::array<std::uint8_t, 256> bits{};
    for (std::size_t w = 0; w < writes.size(); ++w)
        bits[static_cast<unsigned char>(writes[w].keyword[0])] = static_cast<std::uint8_t>(1u << w);
    return bits;
}
constexpr std::array<std::uint8_t, 256> keyword_bit = keyword_bits();

// Which keywords of `writes` occur in the line, bit w for write w: the "VAR" they end in is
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

bool double_equals_signs(Line& line) {
    // Doubles every "=" not preceded by ">" or "<" in place: the line grows by the number
    // of doubled signs, and the stretches from each such sign on move back from the end,
    // each by one more than the signs in front of it, so each byte that still has to be
    // moved is moved before anything is written over it. Lines of more signs than there
    // are places kept for go a byte at a time.
    const std::string_view looked_at = line.text();
    const char* const begin = looked_at.data();
    const char* const end = begin + looked_at.size();
    constexpr std::size_t kept = 16;
    std::size_t signs[kept];
    std::size_t doubled = 0;
    for (const char* at = begin;; ++at) {
        at = static_cast<const char*>(std::memchr(at, '=', static_cast<std::size_t>(end - at)));
        if (at == nullptr) break;
        if (at == begin || (at[-1] != '>' && at[-1] != '<')) {
            if (doubled < kept) signs[doubled] = static_cast<std::size_t>(at - begin);
            ++doubled;
        }
    }
    if (doubled == 0) return false;
    std::string& changed = line.edit();
    std::size_t read = changed.size();
    changed.resize(changed.size() + doubled);
    char* const text = changed.data();
    if (doubled <= kept) {
        for (std::size_t k = doubled; k-- > 0;) {
            std::memmove(text + signs[k] + k + 1, text + signs[k], read - signs[k]);
            text[signs[k] + k] = '=';
            read = signs[k];
        }
        return true;
    }
    std::size_t write = changed.size();
    while (doubled > 0) {
        const char c = text[--read];
        text[--write] = c;
        if (c == '=' && (read == 0 || (text[read - 1] != '>' && text[read - 1] != '<'))) {
            text[--write] = '=';
            --doubled;
        }
    }
    return true;
}

}  // namespace

namespace ipp {}  // namespace ipp

namespace {

bool mark_unconvertible(Line& line) {
    // Both export calls hold "Ex" and the call header holds "J", each a rare byte to look
    // up, so on most lines neither text has to be searched for.
    bool marked = false;
    const auto export_call = [](std::string_view text) {
        return has_pair(text, 'E', 'x') && (contains(text, "SetExportedVar") || contains(text, "GetExportedvariable"));
    };
    if (export_call(line.text())) {
        put_mark(line.edit(), "");
        marked = true;
    }
    if (has_byte(line.text(), 'J') && contains(line.text(), "JHdr")) {
        put_mark(line.edit(), " call");
        marked = true;
    }
    return marked;
}

}  // namespace

namespace ipp {

bool mark_unconvertible(std::string& line) { return on_text(line, zanver::mark_unconvertible); }

}  // namespace ipp

namespace {

// The marks bring in "?" and nothing else the rules look for.
constexpr IppPass::Rule mark_rule{
    .apply = mark_unconvertible,
    .any_of = bits_of("xJ"),
    .brings = bits_of("?"),
};

// One variable write as the rule states it, step by step on the line: a "," right after
// the first "=" (in front when there is none), the first "]:=" out, then the text in
// front of the keyword, the call and what follows the first "[" (the whole line when it
// has none), and a ")" in front of the last character.
void rewrite_step_by_step(std::string& line, const VariableWrite& write) {
    constexpr auto npos = std::string::npos;
    const std::size_t equals = line.find('=');
    line.insert(equals == npos ? 0 : equals + 1, 1, ',');
    if (const std::size_t assign = line.find("]:="); assign != npos) line.erase(assign, 3);
    std::size_t keyword = line.find(write.keyword);
    if (keyword == npos) keyword = 0;
    const std::size_t bracket = line.find('[');
    const std::size_t rest = bracket == npos ? 0 : bracket + 1;
    std::string rebuilt(line, 0, keyword);
    rebuilt += write.call;
    rebuilt.append(line, rest);
    line.swap(rebuilt);
    line.insert(line.size() - 1, 1, ')');
}

// The usual write, KEY[index]:=value, in one pass over the line in place: the first "="
// ends the first "]:=", the first "[" comes after the keyword and before it, and the call
// is longer than the keyword and what follows it up to the "[". Then the text in front of
// the keyword stays, the call takes the keyword's place, the index follows it, the ","
// takes the place of "]:=", and the ")" goes in front of the last byte: the line's bytes
// only move right, the last ones first. False, with nothing done, for any other line.
bool rewrite_in_place(std::string& line, const VariableWrite& write) {
    const std::size_t size = line.size();
    const char* const text = line.data();
    const auto* const equals_at = static_cast<const char*>(std::memchr(text, '=', size));
    if (equals_at == nullptr) return false;
    const auto equals = static_cast<std::size_t>(equals_at - text);
    if (equals < 2 || text[equals - 2] != ']' || text[equals - 1] != ':' || equals + 2 > size) return false;
    const std::size_t assign = equals - 2;
    const std::size_t keyword = line.find(write.keyword);
    const auto* const bracket_at = static_cast<const char*>(std::memchr(text, '[', size));
    if (keyword == std::string::npos || bracket_at == nullptr) return false;
    const auto bracket = static_cast<std::size_t>(bracket_at - text);
    if (bracket < keyword || bracket >= assign || keyword + write.call.size() < bracket + 3) return false;
    const std::size_t shift = keyword + write.call.size() - (bracket + 1);  // the index's, at least 2
    const char last = text[size - 1];
    line.resize(size + shift - 1);
    char* const out = line.data();
    std::memmove(out + assign + 1 + shift, out + assign + 3, size - 1 - (assign + 3));   // the value
    std::memmove(out + bracket + 1 + shift, out + bracket + 1, assign - (bracket + 1));  // the index
    std::memcpy(out + keyword, write.call.data(), write.call.size());
    out[assign + shift] = ',';
    out[line.size() - 2] = ')';
    out[line.size() - 1] = last;
    return true;
}

// Whether `what` occurs in the line, looked up by its byte at `key`, one that is rare in
// scripts, and compared around each place that byte is found.
bool contains_by(std::string_view line, std::string_view what, std::size_t key) {
    if (line.size() < what.size()) return false;
    const char* const begin = line.data();
    const char* const end = begin + line.size() - (what.size() - key - 1);  // past the last place of the key
    for (const char* at = begin + key; at < end; ++at) {
        at = static_cast<const char*>(std::memchr(at, what[key], static_cast<std::size_t>(end - at)));
        if (at == nullptr) return false;
        if (std::memcmp(at - key, what.data(), what.size()) == 0) return true;
    }
    return false;
}

// No variable write touches a line with "if" or "DebugPrint" in it.
bool holds_if_or_debug_print(std::string_view line) {
    return has_pair(line, 'i', 'f') || contains_by(line, "DebugPrint", 5);
}

// The variable writes of a line, each rule once, on what the rules before it left: no
// rule touches a line with "if" or "DebugPrint" in it, nor one without its keyword. A
// rewrite may join text into either, so the line is looked at again after each.
bool rewrite_writes(Line& source_line) {
    unsigned holds = keywords_in(source_line.text());
    if (holds == 0 || holds_if_or_debug_print(source_line.text())) return false;
    std::string& line = source_line.edit();
    for (std::size_t w = 0; w < writes.size(); ++w) {
        if (!(holds & (1u << w))) continue;
        if (!rewrite_in_place(line, writes[w])) rewrite_step_by_step(line, writes[w]);
        holds = keywords_in(line) & ~((2u << w) - 1);  // the writes still to come
        if (holds == 0 || holds_if_or_debug_print(line)) break;
    }
    return true;
}

// A write may bring in any byte: the rest of the line joins the call in new places.
constexpr IppPass::Rule variable_writes_rule{
    .apply = rewrite_writes,
    .all_of = bits_of("V"),
    .recount = true,
};

}  // namespace

namespace ipp {

bool rewrite_variable_writes(std::string& line) { return on_text(line, rewrite_writes); }

}  // namespace ipp

namespace {

bool convert_quotes(Line& line) {
    // Every position but the last; the one before the first counts as byte value 0. The
    // apostrophes are looked up, the bytes between them are never touched. The line is
    // read where it is until the first quote changes.
    const char* text = line.text().data();
    char* changed = nullptr;  // the line's own text, once a quote has changed
    const std::size_t size = line.text().size();
    if (size < 2) return false;
    const std::size_t last = size - 1;
    std::size_t i = 0;
    while (i < last) {
        const void* found = std::memchr(text + i, '\'', last - i);
        if (found == nullptr) break;
        i = static_cast<std::size_t>(static_cast<const char*>(found) - text);
        const auto before = i == 0 ? 0u : static_cast<unsigned char>(text[i - 1]);
        const auto after = static_cast<unsigned char>(text[i + 1]);
        if (before < 65 || after < 65) {
            if (changed == nullptr) text = changed = line.edit().data();
            changed[i] = '"';
        }
        ++i;
    }
    return changed != nullptr;
}

bool double_comparison_signs(Line& line) { return has_pair(line.text(), 'i', 'f') && double_equals_signs(line); }

}  // namespace

namespace ipp {

bool convert_quotes(std::string& line) { return on_text(line, zanver::convert_quotes); }

bool double_comparison_signs(std::string& line) { return on_text(line, zanver::double_comparison_signs); }

}  // namespace ipp

namespace {

// Quotes bring in no byte the classes hold.
constexpr IppPass::Rule quotes_rule{
    .apply = convert_quotes,
    .all_of = bits_of("'"),
};

// Doubled signs bring in no byte that was not there.
constexpr IppPass::Rule comparison_signs_rule{
    .apply = double_comparison_signs,
    .all_of = bits_of("f="),
};

// Every class byte past "?" and TAB is there for a rule that needs it.
static_assert((question_class | tab_class | mark_rule.all_of | mark_rule.any_of | variable_writes_rule.all_of |
               variable_writes_rule.any_of | quotes_rule.all_of | quotes_rule.any_of | comparison_signs_rule.all_of |
               comparison_signs_rule.any_of) == (1u << IppPass::class_bytes.size()) - 1);

}  // namespace

[[gnu::always_inline]] inline bool IppPass::step_sections(Line& current, const StepContext& context,
                                                          StepResult& ended) {
    const std::string_view line = current.text();
    if (line.empty()) {
        ended = at_.emitting ? StepResult::append_line : StepResult::drop_line;
        return true;
    }
    if (at_.section == Section::prologue && line == "Var") {
        context.output.append("/*");
        at_.section = Section::variables;
        ended = StepResult::drop_line;
        return true;
    }
    if (at_.section == Section::variables) {
        if (!begins_with(line, "function")) {
            std::string commented = "variable";
            commented.append(line);
            context.output.append(commented);
            ended = StepResult::drop_line;
            return true;
        }
        context.output.append("*/");
        context.output.append("");
        context.output.append("// export variable");
        context.output.append("");
        at_.section = Section::declarations;
        at_.emitting = at_.substituting = true;
    }
    // A routine line followed by its body (or its own Var block) starts the definitions;
    // one followed by anything else is a forward declaration.
    if (at_.section == Section::declarations && begins_with(line, "function") &&
        (begins_with(context.next_line, "begin") || begins_with(context.next_line, "Var")))
        at_.section = Section::bodies;
    if (at_.section == Section::bodies && begins_with(line, "function")) current.edit().pop_back();
    if (current.text() == "begin" && context.next_line == "end.") {
        context.output.append("");
        ended = StepResult::stop_run;
        return true;
    }
    return false;
}

// The prefilter: a rule is tried only on a line that may hold what it needs, and what a
// change brings in joins what the line may hold. Without it, every rule sees every line.
[[gnu::always_inline]] inline void IppPass::apply(const Rule& rule, Line& line) {
    if (!scans_.prefilter) {
        rule.apply(line);
        return;
    }
    const ClassBits holds = line.holds;
    if ((holds & rule.all_of) != rule.all_of || (rule.any_of != 0 && (holds & rule.any_of) == 0)) return;
    if (rule.apply(line)) line.holds = rule.recount ? holds_of(line.text()) : holds | rule.brings;
}

StepResult IppPass::step(Line& line, const StepContext& context) {
    if (StepResult ended; step_sections(line, context, ended)) return ended;
    // The rules in order, each on what the ones before it left.
    apply(mark_rule, line);
    apply(variable_writes_rule, line);
    apply(quotes_rule, line);
    apply(comparison_signs_rule, line);
    return finish_step(line, context, "end;", at_.substituting, at_.emitting, scans_);
}

}  // namespace zanver
