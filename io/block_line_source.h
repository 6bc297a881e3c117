#pragma once
// A run's source lines read from a byte stream block by block (zanverc), never holding more
// than a block and the line being read and the one after it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // As TextBufferSource's (core/line_source.h).
    bool read_line(std::string& line);
    std::string_view peek();
    // A stream's length in lines is not known before it is read.
    std::size_t known_line_count() const noexcept { return 0; }

private:
    struct Span {
        std::uint32_t start;
        std::uint32_t size;
    };

    // The next line, reading on as needed; false at the end.
    bool next_line(std::string_view& line);
    // Reads the next bytes and splits them; false when the stream has ended and every
    // line has been handed out.
    bool refill();
    void split(std::size_t from);
    // The rest of split, where the block holds no CR and `lf` is the next LF.
    void split_at_line_feeds(std::size_t lf);
    // Where `byte` is next in the block, at or after `from`; end_ when nowhere.
    std::size_t find_in_block(char byte, std::size_t from) const;
    void add_line(std::size_t start, std::size_t stop);

    ByteReader& reader_;
    ReadLimits limits_;
    std::size_t read_size_;
    std::unique_ptr<char[]> block_;
    std::size_t capacity_;
    std::size_t end_ = 0;      // bytes in the block
    std::size_t tail_ = 0;     // where the line not yet ended by a break begins
    std::vector<Span> lines_;  // the lines ended in the block
    std::size_t next_ = 0;     // the next of them to hand out
    bool at_end_ = false;      // the stream has no more bytes
    bool after_cr_ = false;    // the bytes so far end in CR: an LF next belongs to it
    std::uint64_t total_ = 0;
    std::string_view peeked_;
    bool has_peeked_ = false;  // peeked_ holds the next line
};

// Inline: the run frame calls these for every line.
inline bool BlockLineSource::read_line(std::string& line) {
    std::string_view found;
    if (has_peeked_) {
        has_peeked_ = false;
        found = peeked_;
    } else if (!next_line(found)) {
        return false;
    }
    // Cleared and appended rather than assigned: the cheaper path for a string whose room
    // is already there.
    line.clear();
    line.append(found.data(), found.size());
    return true;
}

inline std::string_view BlockLineSource::peek() {
    if (!has_peeked_) has_peeked_ = next_line(peeked_);
    return has_peeked_ ? peeked_ : std::string_view();
}

inline bool BlockLineSource::next_line(std::string_view& line) {
    while (next_ == lines_.size())
        if (!refill()) return false;
    const Span span = lines_[next_++];
    line = std::string_view(block_.get() + span.start, span.size);
    return true;
}

}  // namespace zanver
