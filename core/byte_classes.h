#pragma once
// Which of up to eight bytes of interest a line holds, found in one pass over it. A line
// step looks at these bits first and searches a line only for the bytes it holds, so the
// many lines that no rule touches are read once instead of once per rule.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zanver {

// Bit i stands for the i-th byte of the set; a set of bits is a superset of what a line
// holds ("may hold"), and `all_classes` says nothing is known.
using ClassBits = unsigned;
inline constexpr ClassBits all_classes = 0xFF;

// The bytes every dialect's set starts with, as the run output needs them: "?" for the
// "*???" marks it counts and TAB for the TABs it widens.
inline constexpr ClassBits question_class = 1u << 0;
inline constexpr ClassBits tab_class = 1u << 1;

// A line within a block of bytes, and the classes it holds.
struct LineSpan {
    std::uint32_t start;
    std::uint32_t size;
    ClassBits holds;
};

class ByteClasses {
public:
    // Byte i of `bytes` (at most eight, no byte twice) gets bit i.
    constexpr explicit ByteClasses(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            const auto bit = static_cast<std::uint8_t>(1u << i);
            // A byte's bits are those its low half and its high half both have: bit i is
            // in both only for byte i itself.
            low_[byte & 15] |= bit;
            high_[byte >> 4] |= bit;
        }
    }

    // The bits of the set's bytes that occur in `line`.
    ClassBits of(std::string_view line) const noexcept;
    // The same without vector instructions, as on a processor that lacks them.
    ClassBits of_without_vectors(std::string_view line) const noexcept;

    ClassBits of_byte(unsigned char byte) const noexcept { return low_[byte & 15] & high_[byte >> 4]; }
    const std::uint8_t* low_halves() const noexcept { return low_; }
    const std::uint8_t* high_halves() const noexcept { return high_; }

private:
    std::uint8_t low_[16] = {};
    std::uint8_t high_[16] = {};
};

// The classes of `classes` that `line` holds: all_classes without `classes`; `vectors`: as
// split_at_line_feeds takes it.
inline ClassBits classes_of(const ByteClasses* classes, std::string_view line, bool vectors) noexcept {
    if (classes == nullptr) return all_classes;
    return vectors ? classes->of(line) : classes->of_without_vectors(line);
}

// Splits a block at its line feeds in the same pass that classifies its bytes: appends
// every line of `bytes` that an LF ends to `lines`, its start counted from `first`, with
// the classes of `classes` it holds (all_classes for each line without `classes`); returns
// how many bytes those lines and their LFs take up (the rest begins a line not yet ended).
// `vectors`: thirty-two or sixteen bytes at a time, as the processor can; without, one at
// a time.
std::size_t split_at_line_feeds(std::string_view bytes, std::uint32_t first, std::vector<LineSpan>& lines,
                                const ByteClasses* classes, bool vectors = true);

// Where splitting bytes into lines stopped: how many bytes the ended lines and their line
// breaks take up (the rest begins a line not yet ended), and whether they end in a CR, so
// that an LF coming next belongs to it.
struct SplitLines {
    std::size_t taken = 0;
    bool ends_in_cr = false;
};

// As split_at_line_feeds, with CR, LF and CR LF each ending a line, as in a text buffer
// (core/text_buffer.h). `search_from`: where a line break may first be; the bytes before it
// are known to hold none (the start of a line carried over from an earlier read).
SplitLines split_at_line_breaks(std::string_view bytes, std::uint32_t first, std::vector<LineSpan>& lines,
                                const ByteClasses* classes, bool vectors = true, std::size_t search_from = 0);

}  // namespace zanver
