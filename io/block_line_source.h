#pragma once
// A run's source lines read from a byte stream block by block (zanverc), never holding more
// than a block and the line being read and the one after it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_classes.h"
#include "io/block_size.h"
#include "io/byte_stream.h"
#include "io/read_limits.h"

namespace zanver {

// Reads `reader` in blocks, each split into its lines at once. "too big" (naming the
// reader) past the limits; a failing read raises the reader's "Cannot open file".
class BlockLineSource {
public:
    static constexpr std::size_t block_size = stream_block_size;

    // `block`: how many bytes one read asks for; a smaller file gets a block of its size.
    explicit BlockLineSource(ByteReader& reader, ReadLimits limits = {}, std::size_t block = block_size);
    // As TextBufferSource's (core/line_source.h). The current line is a view into the
    // block; when peeking reads on, it is first copied aside, so it stays whole.
    bool advance();
    std::string_view current() const noexcept { return current_; }
    std::string_view peek();
    // From now on each line is classified by `classes` as its block is split, in the same
    // pass (`vectors`: as ByteClasses::split_at_line_feeds takes it), and current_holds()
    // gives the classes the current line holds. Asked before the first line is read.
    void classify(const ByteClasses& classes, bool vectors) noexcept {
        classes_ = &classes;
        vectors_ = vectors;
    }
    ClassBits current_holds() const noexcept { return current_holds_; }
    // A stream's length in lines is not known before it is read.
    std::size_t known_line_count() const noexcept { return 0; }

private:
    // The next line and its classes, reading on as needed; false at the end.
    bool next_line(std::string_view& line, ClassBits& holds);
    // Reads the next bytes and splits them; false when the stream has ended and every
    // line has been handed out.
    bool refill();
    // Splits the block's lines from tail_ on, its new bytes beginning at `from`.
    void split(std::size_t from);
    // The block's last line, which no line break ends.
    void add_line(std::size_t start, std::size_t stop);
    // The lines of the block just split are the ones to hand out.
    void hand_out_lines() noexcept {
        next_ = lines_.data();
        last_ = lines_.data() + lines_.size();
    }

    ByteReader& reader_;
    ReadLimits limits_;
    std::size_t read_size_;
    std::unique_ptr<char[]> block_;
    std::size_t capacity_;
    std::size_t end_ = 0;          // bytes in the block
    std::size_t tail_ = 0;         // where the line not yet ended by a break begins
    std::vector<LineSpan> lines_;  // the lines ended in the block
    // The next of them to hand out and the end of them, set once a block is split, so
    // handing out a line reads and moves one pointer.
    const LineSpan* next_ = nullptr;
    const LineSpan* last_ = nullptr;
    bool at_end_ = false;    // the stream has no more bytes
    bool after_cr_ = false;  // the bytes so far end in CR: an LF next belongs to it
    std::uint64_t total_ = 0;
    const ByteClasses* classes_ = nullptr;  // what the lines are classified by, if anything
    bool vectors_ = true;
    std::string_view current_;
    ClassBits current_holds_ = all_classes;
    ClassBits peeked_holds_ = all_classes;
    std::string carried_;       // the current line, once a read moved the block under it
    bool carried_now_ = false;  // current_ views carried_
    std::string_view peeked_;
    bool has_peeked_ = false;  // peeked_ holds the next line
};

// Inline: the run frame calls these for every line.
inline bool BlockLineSource::advance() {
    if (has_peeked_) {
        has_peeked_ = false;
        current_ = peeked_;
        current_holds_ = peeked_holds_;
    } else if (!next_line(current_, current_holds_)) {
        return false;
    }
    carried_now_ = false;
    return true;
}

inline std::string_view BlockLineSource::peek() {
    if (!has_peeked_) has_peeked_ = next_line(peeked_, peeked_holds_);
    return has_peeked_ ? peeked_ : std::string_view();
}

inline bool BlockLineSource::next_line(std::string_view& line, ClassBits& holds) {
    while (next_ == last_)
        if (!refill()) return false;
    const LineSpan span = *next_++;
    line = std::string_view(block_.get() + span.start, span.size);
    holds = span.holds;
    return true;
}

}  // namespace zanver
