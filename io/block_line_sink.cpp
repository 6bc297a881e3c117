#include "io/block_line_sink.h"

#include <algorithm>
#include <cstring>

namespace zanver {

BlockLineSink::BlockLineSink(ByteWriter& writer, std::size_t expected_bytes, bool lf_line_ends)
    : writer_(writer),
      capacity_(std::min(expected_bytes, block_size)),
      block_(new char[capacity_]),
      lf_(lf_line_ends) {}

void BlockLineSink::append_past_room(std::string_view line) {
    // An output larger than expected gets the whole block before anything goes out.
    if (capacity_ < block_size) {
        capacity_ = std::min(std::max(capacity_ * 2, used_ + line.size() + 2), block_size);
        std::unique_ptr<char[]> bigger(new char[capacity_]);
        if (used_ > 0) std::memcpy(bigger.get(), block_.get(), used_);
        block_ = std::move(bigger);
    }
    if (line.size() + 2 > capacity_ - used_) flush();
    if (line.size() + 2 > capacity_) {
        // A line longer than a block goes out on its own, without a copy.
        writer_.write(line);
        writer_.write(lf_ ? "\n" : "\r\n");
        return;
    }
    append(line, 0);
}

void BlockLineSink::flush() {
    if (used_ == 0) return;
    writer_.write(std::string_view(block_.get(), used_));
    used_ = 0;
}

void BlockLineSink::finish() {
    flush();
    writer_.close();
}

}  // namespace zanver
