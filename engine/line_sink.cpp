/*
 * Collects output lines, each followed by CR LF, in one block and hands the block to the writer
 * only when the next line would not fit or at finish; a line too long for any block skips the
 * block and goes straight to the writer.
 */
#include "engine/line_sink.h"

#include <cstring>

namespace zanver {

BlockLineSink::BlockLineSink(ByteWriter& writer) : writer_(writer), block_(new char[block_size]) {}

void BlockLineSink::append(std::string_view line, std::size_t) {
    // The 2 counts the CR LF: with 10 bytes free an 8-byte line fits exactly, and a 9-byte one
    // flushes the block first.
    if (line.size() + 2 > block_size - used_) {
        flush();
        if (line.size() + 2 > block_size) {
            // A line longer than a block goes out on its own, without a copy.
            writer_.write(line);
            writer_.write("\r\n");
            return;
        }
    }
    char* const at = block_.get() + used_;
    if (!line.empty()) std::memcpy(at, line.data(), line.size());
    at[line.size()] = '\r';
    at[line.size() + 1] = '\n';
    used_ += line.size() + 2;
}

void BlockLineSink::flush() {
    // An empty block writes nothing, so finish after a flush adds no empty write.
    if (used_ == 0) return;
    writer_.write(std::string_view(block_.get(), used_));
    used_ = 0;
}

void BlockLineSink::finish() {
    flush();
    writer_.close();
}

}  // namespace zanver
