/*
 * Splits a stretch held in memory into line spans and their byte classes in one pass, at CR, LF
 * and CR LF, once lines are first asked for.
 */
#include "core/chunk_line_source.h"

#include <cstdint>

#include "core/text_ops.h"

namespace zanver {

std::string_view ChunkLineSource::first_line(std::string_view bytes) noexcept {
    const char* const begin = bytes.data();
    return bytes.substr(0, static_cast<std::size_t>(text::find_line_break(begin, begin + bytes.size()) - begin));
}

void ChunkLineSource::split() {
    lines_.clear();
    next_ = 0;
    split_ = true;
    const std::size_t at = split_at_line_breaks(bytes_, 0, lines_, classes_, vectors_).taken;
    // When the stretch ends on a line break, no bytes are left over and no last line is added.
    if (at == bytes_.size()) return;
    // The source's last line, without a line break.
    const std::string_view line = bytes_.substr(at);
    lines_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(line.size()),
                      classes_of(classes_, line, vectors_)});
}

}  // namespace zanver
