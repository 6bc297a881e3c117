#include "core/ruby_pass.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/replacement_list.h"
#include "core/text_ops.h"

namespace zanver {

namespace {
constexpr std::string_view declaration = "procedure checkPartyMembersNearDoor;";
constexpr std::string_view definition = "procedure checkPartyMembersNearDoor";
}  // namespace

namespace ruby {

namespace {

// The scans below call `found(position)` for every "op_" of the line, in order (two never
// overlap). `found` may change bytes in front of the position it is given, never at or
// after it. They return false when the line holds neither "?" nor TAB, which they see on
// the way.

// One place at a time.
template <class Found>
bool each_prefix_plain(const char* text, std::size_t size, Found&& found) {
    bool marks_or_tabs = false;
    for (std::size_t at = 0; at < size; ++at) {
        const char c = text[at];
        marks_or_tabs |= c == '?' || c == '\t';
        if (c == 'o' && size - at > 2 && text[at + 1] == 'p' && text[at + 2] == '_') {
            found(at);
            at += 2;  // the rest of the prefix, which `found` may have written over
        }
    }
    return marks_or_tabs;
}

#ifdef __SSE2__
// Sixteen places at a time: the places holding "o", then "p" one on, then "_" two on, as
// bits. The last sixteen places are looked at where they end, so nothing past the line is
// read; a line too short for that is looked at in a padded copy. Every byte is in the
// first load of a step or in the third load of the last, before any change, so only the
// last step looks for "?" and TAB in both.
template <class Found>
bool each_prefix_sse2(const char* text, std::size_t size, Found&& found) {
    if (size < 3) return each_prefix_plain(text, size, found);
    const __m128i o = _mm_set1_epi8('o');
    const __m128i p = _mm_set1_epi8('p');
    const __m128i underscore = _mm_set1_epi8('_');
    const __m128i question = _mm_set1_epi8('?');
    const __m128i tab = _mm_set1_epi8('\t');
    __m128i seen = _mm_setzero_si128();
    const auto note = [&](__m128i bytes) {
        seen = _mm_or_si128(seen, _mm_or_si128(_mm_cmpeq_epi8(bytes, question), _mm_cmpeq_epi8(bytes, tab)));
    };
    const auto starts = [&](const char* at, bool last) {
        const auto load = [](const char* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)); };
        const __m128i first = load(at);
        const __m128i third = load(at + 2);
        note(first);
        if (last) note(third);
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, o)) &
                                     _mm_movemask_epi8(_mm_cmpeq_epi8(load(at + 1), p)) &
                                     _mm_movemask_epi8(_mm_cmpeq_epi8(third, underscore)));
    };
    const auto report = [&](unsigned bits, std::size_t first) {
        for (; bits != 0; bits &= bits - 1) found(first + static_cast<std::size_t>(__builtin_ctz(bits)));
    };
    if (size < 18) {
        char padded[18 + 16] = {};
        text::copy_bytes(padded, text, size);
        report(starts(padded, true) & ((1u << (size - 2)) - 1), 0);
    } else {
        std::size_t at = 0;
        for (; at + 18 <= size; at += 16) report(starts(text + at, false), at);
        // The last step sees the line's last two bytes even when no place is left.
        const unsigned last = starts(text + size - 18, true);
        if (at < size - 2) report(last >> (at - (size - 18)), at);
    }
    return _mm_movemask_epi8(seen) != 0;
}
#endif

// Deleting a prefix and searching on from where it stood is the same as skipping it while
// copying the line: the text in front of it stays as it is. So the line is built in one
// pass, and a line full of prefixes costs its length, not its length times their number.
// The kept text never runs ahead of the text still to be read, so it is built in the line
// itself. `scan` is one of the scans above.
template <class Scan>
ClassBits remove_in_place(std::string& line, Scan&& scan) {
    constexpr std::string_view prefix = "op_";
    char* const text = line.data();
    std::size_t kept = 0;  // the line's first bytes kept so far
    std::size_t done = 0;  // the bytes read so far
    const bool marks_or_tabs = scan(text, line.size(), [&](std::size_t found) {
        std::memmove(text + kept, text + done, found - done);
        kept += found - done;
        // A prefix that everything before has left at the front of the line goes, too.
        const bool dropped = kept == 0 || text[kept - 1] == ' ' || text[kept - 1] == '\t' || text[kept - 1] == '(';
        if (!dropped) {
            std::memcpy(text + kept, prefix.data(), prefix.size());
            kept += prefix.size();
        }
        done = found + prefix.size();
    });
    // Taking prefixes out brings in no byte.
    const ClassBits holds = marks_or_tabs ? question_class | tab_class : 0;
    if (done == 0) return holds;
    std::memmove(text + kept, text + done, line.size() - done);
    line.resize(kept + line.size() - done);
    return holds;
}

// The same on a line that views its bytes: the scan notes where the prefixes that go
// stand, and the new text is then built from the stretches between them, so a line no
// prefix leaves is not copied at all. A line with more such prefixes than are noted is
// copied and done in place.
template <class Scan>
ClassBits remove_with(Line& line, Scan&& scan) {
    constexpr std::string_view prefix = "op_";
    const std::string_view source = line.text();
    constexpr std::size_t noted = 32;
    std::uint32_t going[noted];  // where the prefixes that go stand
    std::size_t count = 0;
    // Where the next prefix directly follows one that went: the byte the kept text ends
    // in, where nothing kept counts as a space.
    char before_gone = ' ';
    std::size_t done = 0;  // past the last prefix that went
    const bool marks_or_tabs = scan(source.data(), source.size(), [&](std::size_t found) {
        // A prefix goes where the text kept in front of it ends in a space, TAB or '(', or
        // where nothing is kept in front of it: one that everything before has left at the
        // front of the line goes, too.
        const char before = found > done ? source[found - 1] : before_gone;
        if (before != ' ' && before != '\t' && before != '(') return;
        if (count < noted) going[count] = static_cast<std::uint32_t>(found);
        ++count;
        before_gone = before;
        done = found + prefix.size();
    });
    // Taking prefixes out brings in no byte.
    const ClassBits holds = marks_or_tabs ? question_class | tab_class : 0;
    if (count == 0) return holds;
    if (count > noted) {
        remove_in_place(line.edit(), scan);
        return holds;
    }
    std::string& built = line.own_text();
    built.resize(source.size() - count * prefix.size());
    char* to = built.data();
    std::size_t from = 0;
    for (std::size_t i = 0; i < count; ++i) {
        text::copy_bytes(to, source.data() + from, going[i] - from);
        to += going[i] - from;
        from = going[i] + prefix.size();
    }
    text::copy_bytes(to, source.data() + from, source.size() - from);
    line.use_own_text();
    return holds;
}

// The scans as the rule takes them.
ClassBits remove_plain(Line& line) {
    return remove_with(
        line, [](const char* text, std::size_t size, auto&& found) { return each_prefix_plain(text, size, found); });
}

#ifdef __SSE2__
ClassBits remove_sse2(Line& line) {
    return remove_with(
        line, [](const char* text, std::size_t size, auto&& found) { return each_prefix_sse2(text, size, found); });
}
#endif

}  // namespace

ClassBits remove_op_prefixes_plain(std::string& line) { return on_text(line, remove_plain); }

#ifdef __SSE2__
ClassBits remove_op_prefixes_sse2(std::string& line) { return on_text(line, remove_sse2); }
#endif

ClassBits remove_op_prefixes(std::string& line) { return on_text(line, remove_op_prefixes); }

ClassBits remove_op_prefixes(Line& line) {
#ifdef __SSE2__
    return remove_sse2(line);
#else
    return remove_plain(line);
#endif
}

ClassBits remove_op_prefixes_plain(Line& line) { return remove_plain(line); }

}  // namespace ruby

StepResult RubyPass::step(Line& current, const StepContext& context) {
    const std::string_view line = current.text();
    using text::begins_with;
    if (line.empty()) return at_.emitting ? StepResult::append_line : StepResult::drop_line;

    switch (at_.section) {
    case Section::before:
        if (line == declaration) {
            context.output.append("/*");
            at_.section = Section::header;
            return StepResult::drop_line;
        }
        break;
    case Section::header:
        if (begins_with(line, "export") || begins_with(line, "import") || begins_with(line, "procedure")) {
            context.output.append("*/");
            context.output.append("");
            context.output.append(line);
            at_.section = Section::middle;
            at_.emitting = true;
        } else {
            context.output.append(line);
        }
        return StepResult::drop_line;
    case Section::middle:
        if (line == definition) {
            at_.section = Section::skipping;
            at_.emitting = false;
            return StepResult::drop_line;
        }
        break;
    case Section::skipping:
        if (line == "end") {
            at_.emitting = at_.substituting = true;
            at_.section = Section::code;
        }
        return StepResult::drop_line;
    case Section::code: break;
    }

    // The one rule of the code, sixteen places at a time with vectors; what its scan sees of
    // "?" and TAB on the way is what the output's prefilter takes.
    const ClassBits seen = scans_.vectors ? ruby::remove_op_prefixes(current) : ruby::remove_op_prefixes_plain(current);
    current.holds = scans_.prefilter ? seen : all_classes;
    return finish_step(current, context, "end", at_.substituting, at_.emitting, scans_);
}

}  // namespace zanver
