#include "engine/line_source.h"

#include <algorithm>
#include <cstring>

namespace zanver {

bool TextBufferSource::read_line(std::string& line) {
    if (next_ >= lines_.size()) return false;
    line.assign(lines_.line(next_++));
    return true;
}

BlockLineSource::BlockLineSource(ByteReader& reader, ReadLimits limits, std::size_t block)
    : reader_(reader), limits_(limits), read_size_(block), block_(new char[block]), capacity_(block) {}

bool BlockLineSource::read_line(std::string& line) {
    if (has_peeked_) {
        has_peeked_ = false;
        line.assign(peeked_);
        return true;
    }
    if (peeked_end_) return false;
    std::string_view found;
    if (!next_line(found)) return false;
    line.assign(found);
    return true;
}

std::string_view BlockLineSource::peek() {
    if (!has_peeked_ && !peeked_end_) {
        if (next_line(peeked_))
            has_peeked_ = true;
        else
            peeked_end_ = true;
    }
    return has_peeked_ ? peeked_ : std::string_view();
}

std::size_t BlockLineSource::locate(BreakSearch& search, char byte) {
    // A break found is looked for again only once it has been passed, and bytes searched
    // without finding one are not searched again, so a text with one kind of line break
    // is searched for the other kind once per block, and a long line once in all.
    if (search.found && search.at >= begin_) return search.at;
    const std::size_t from = search.found ? begin_ : std::max(search.at, begin_);
    const char* const base = block_.get();
    const void* at = std::memchr(base + from, byte, end_ - from);
    search.found = at != nullptr;
    search.at = search.found ? static_cast<std::size_t>(static_cast<const char*>(at) - base) : end_;
    return search.at;
}

std::size_t BlockLineSource::next_break() { return std::min(locate(lf_, '\n'), locate(cr_, '\r')); }

bool BlockLineSource::fill() {
    if (at_end_) return false;
    // The unread bytes move to the front; a line longer than the block makes it grow, up
    // to a little past the line limit.
    const std::size_t unread = end_ - begin_;
    if (begin_ > 0) {
        std::memmove(block_.get(), block_.get() + begin_, unread);
        for (BreakSearch* search : {&lf_, &cr_}) {
            if (search->at >= begin_) {
                search->at -= begin_;
            } else {
                search->at = 0;
                search->found = false;
            }
        }
        begin_ = 0;
        end_ = unread;
    }
    if (end_ == capacity_) {
        const std::size_t grown = std::min(capacity_ * 2, limits_.line_bytes + read_size_ + 1);
        if (grown <= capacity_) throw FileError(FileFailure::too_big, reader_.name());
        std::unique_ptr<char[]> bigger(new char[grown]);
        std::memcpy(bigger.get(), block_.get(), end_);
        block_ = std::move(bigger);
        capacity_ = grown;
    }
    const std::size_t got = reader_.read(block_.get() + end_, std::min(capacity_ - end_, read_size_));
    total_ += got;
    if (total_ > limits_.total_bytes) throw FileError(FileFailure::too_big, reader_.name());
    end_ += got;
    if (got == 0) at_end_ = true;
    return got > 0;
}

bool BlockLineSource::next_line(std::string_view& line) {
    if (after_cr_) {
        if (begin_ == end_) fill();
        if (begin_ < end_ && block_[begin_] == '\n') ++begin_;
        after_cr_ = false;
    }
    std::size_t stop = next_break();
    while (stop == end_) {
        if (end_ - begin_ > limits_.line_bytes) throw FileError(FileFailure::too_big, reader_.name());
        if (!fill()) {
            if (begin_ == end_) return false;
            line = std::string_view(block_.get() + begin_, end_ - begin_);  // the last line, without a break
            begin_ = end_;
            return true;
        }
        stop = next_break();
    }
    if (stop - begin_ > limits_.line_bytes) throw FileError(FileFailure::too_big, reader_.name());
    line = std::string_view(block_.get() + begin_, stop - begin_);
    begin_ = stop + 1;
    if (block_[stop] == '\r') {
        if (begin_ == end_)
            after_cr_ = true;
        else if (block_[begin_] == '\n')
            ++begin_;
    }
    return true;
}

}  // namespace zanver
