#include "core/chunk_line_source.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/text_ops.h"

namespace zanver {

namespace {

// Where `byte` is next in `bytes`, at or after `from`; the end when nowhere.
std::size_t find_from(std::string_view bytes, char byte, std::size_t from) {
    const void* found = std::memchr(bytes.data() + from, byte, bytes.size() - from);
    return found == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
}

}  // namespace

std::string_view ChunkLineSource::first_line(std::string_view bytes) noexcept {
    const char* const begin = bytes.data();
    return bytes.substr(0, static_cast<std::size_t>(text::find_line_break(begin, begin + bytes.size()) - begin));
}

void ChunkLineSource::split() {
    lines_.clear();
    next_ = 0;
    split_ = true;
    const auto add = [this](std::size_t start, std::size_t stop) {
        const std::string_view line = bytes_.substr(start, stop - start);
        const ClassBits holds = classes_ == nullptr ? all_classes
                                : vectors_          ? classes_->of(line)
                                                    : classes_->of_without_vectors(line);
        lines_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(stop - start), holds});
    };
    std::size_t at = 0;
    // Up to the last CR, each line ends at the first CR or LF (a CR LF counts once); from
    // there on only LFs end lines, and those lines and their classes are found in one pass.
    const std::size_t size = bytes_.size();
    std::size_t lf = find_from(bytes_, '\n', 0);
    for (std::size_t cr = find_from(bytes_, '\r', 0); cr < size; cr = find_from(bytes_, '\r', at)) {
        while (lf < cr) {
            add(at, lf);
            at = lf + 1;
            lf = find_from(bytes_, '\n', at);
        }
        add(at, cr);
        at = cr + 1;
        if (at < size && bytes_[at] == '\n') ++at;
        if (lf < at) lf = find_from(bytes_, '\n', at);
    }
    at += split_at_line_feeds(bytes_.substr(at), static_cast<std::uint32_t>(at), lines_, classes_, vectors_);
    if (at < size) add(at, size);  // the source's last line, without a line break
}

}  // namespace zanver
