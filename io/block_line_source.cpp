#include "io/block_line_source.h"

#include <algorithm>
#include <cstring>

namespace zanver {

namespace {

// A block no larger than the file (and one byte to see its end), so that converting many
// small files takes little fresh memory for each.
std::size_t first_block(const ByteReader& reader, std::size_t block) {
    const std::optional<std::uint64_t> size = reader.size_hint();
    return size && *size < block ? static_cast<std::size_t>(*size) + 1 : block;
}

// Out of the way of the per-line path, which then stays small enough to inline.
[[noreturn]] void throw_too_big(const ByteReader& reader) { throw FileError(FileFailure::too_big, reader.name()); }

}  // namespace

BlockLineSource::BlockLineSource(ByteReader& reader, ReadLimits limits, std::size_t block)
    : reader_(reader), limits_(limits), read_size_(block), capacity_(first_block(reader, block)) {
    block_.reset(new char[capacity_]);
}

bool BlockLineSource::refill() {
    if (at_end_) return false;
    // The line handed out last may still be in use (a peek reads on while it is stepped):
    // it goes aside, once. The lines before it are done with. The unended rest moves to the
    // front, and a line longer than the block makes it grow, up to a little past the line
    // limit.
    if (!carried_now_) {
        carried_.assign(current_.data(), current_.size());
        current_ = carried_;
        carried_now_ = true;
    }
    const std::size_t unended = end_ - tail_;
    if (tail_ > 0) std::memmove(block_.get(), block_.get() + tail_, unended);
    end_ = unended;
    tail_ = 0;
    lines_.clear();
    if (end_ == capacity_) {
        const std::size_t grown = std::min(capacity_ * 2, limits_.line_bytes + read_size_ + 1);
        std::unique_ptr<char[]> bigger(new char[grown]);
        std::memcpy(bigger.get(), block_.get(), end_);
        block_ = std::move(bigger);
        capacity_ = grown;
    }
    const std::size_t got = reader_.read(block_.get() + end_, std::min(capacity_ - end_, read_size_));
    total_ += got;
    if (total_ > limits_.total_bytes) throw_too_big(reader_);
    const std::size_t from = end_;
    end_ += got;
    if (got == 0) {
        at_end_ = true;
        if (end_ > 0) add_line(0, end_);  // the last line, without a line break
        tail_ = end_;
        hand_out_lines();
        return !lines_.empty();
    }
    split(from);
    if (end_ - tail_ > limits_.line_bytes) throw_too_big(reader_);
    hand_out_lines();
    return true;
}

void BlockLineSource::split(std::size_t from) {
    if (after_cr_) {
        after_cr_ = false;
        if (block_[from] == '\n') tail_ = from + 1;
    }
    // The bytes from tail_ to `from` came before and hold no line break.
    const std::size_t first = lines_.size();
    const SplitLines split =
        split_at_line_breaks(std::string_view(block_.get() + tail_, end_ - tail_), static_cast<std::uint32_t>(tail_),
                             lines_, classes_, vectors_, std::max(from, tail_) - tail_);
    tail_ += split.taken;
    after_cr_ = split.ends_in_cr;
    // Only a block grown for a long line can hold a line past the limit.
    if (capacity_ > limits_.line_bytes)
        for (std::size_t i = first; i < lines_.size(); ++i)
            if (lines_[i].size > limits_.line_bytes) throw_too_big(reader_);
}

inline void BlockLineSource::add_line(std::size_t start, std::size_t stop) {
    if (stop - start > limits_.line_bytes) throw_too_big(reader_);
    const std::string_view line(block_.get() + start, stop - start);
    lines_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(stop - start),
                      classes_of(classes_, line, vectors_)});
}

}  // namespace zanver
