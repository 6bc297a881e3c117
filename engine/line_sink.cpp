#include "engine/line_sink.h"

namespace zanver {

BlockLineSink::BlockLineSink(ByteWriter& writer) : writer_(writer) { block_.reserve(block_size); }

void BlockLineSink::append(std::string_view line, std::size_t) {
    if (block_.size() + line.size() + 2 > block_size) {
        flush();
        if (line.size() + 2 > block_size) {
            // A line longer than a block goes out on its own, without a copy.
            writer_.write(line);
            writer_.write("\r\n");
            return;
        }
    }
    block_.append(line);
    block_.append("\r\n");
}

void BlockLineSink::flush() {
    if (block_.empty()) return;
    writer_.write(block_);
    block_.clear();
}

void BlockLineSink::finish() {
    flush();
    writer_.close();
}

}  // namespace zanver
