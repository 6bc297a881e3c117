#include "core/text_buffer.h"

#include <algorithm>

#include "core/text_ops.h"

namespace zanver {

TextBuffer::TextBuffer(std::initializer_list<std::string_view> lines) {
    for (auto line : lines) append(line);
}

TextBuffer::Splitter::Splitter(TextBuffer& target, std::size_t expected_bytes, const MemoryAdvice& advice)
    : target_(target) {
    target_.clear();
    // Room never written costs no memory, so the line table gets enough for lines of
    // eight bytes on average; longer lines leave most of it untouched. A script's lines
    // are longer than 32 bytes, mostly: that much of the table is expected to fill.
    target_.reserve(expected_bytes, expected_bytes / 8 + 1, advice, expected_bytes, expected_bytes / 32 + 1);
}

void TextBuffer::Splitter::feed(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    if (after_cr_ && at != end) {
        after_cr_ = false;
        if (*at == '\n') ++at;
    }
    while (at != end) {
        const char* const stop = text::find_line_break(at, end);
        const std::uint32_t line_end = offset(target_.text_.size() + static_cast<std::size_t>(stop - at));
        target_.text_.append(at, static_cast<std::size_t>(stop - at));
        if (stop == end) {
            open_ = true;  // the line goes on in the next piece
            return;
        }
        target_.starts_.push_back(line_end);
        open_ = false;
        at = stop + 1;
        // A CR swallows an LF right after it.
        if (*stop == '\r') {
            if (at == end)
                after_cr_ = true;
            else if (*at == '\n')
                ++at;
        }
    }
}

void TextBuffer::Splitter::finish() {
    if (open_) target_.starts_.push_back(offset(target_.text_.size()));
    open_ = false;
    after_cr_ = false;
}

void TextBuffer::assign_bytes(std::string_view bytes) {
    TextBuffer fresh;
    Splitter splitter(fresh, bytes.size());
    splitter.feed(bytes);
    splitter.finish();
    *this = std::move(fresh);
}

TextBuffer TextBuffer::from_bytes(std::string_view bytes) {
    TextBuffer buffer;
    buffer.assign_bytes(bytes);
    return buffer;
}

std::vector<std::string> TextBuffer::lines() const {
    std::vector<std::string> result;
    result.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) result.emplace_back(line(i));
    return result;
}

void TextBuffer::clear() {
    text_.clear();
    starts_.assign(1, 0);
}

void TextBuffer::reserve(std::size_t bytes, std::size_t lines, const MemoryAdvice& advice, std::size_t expected_bytes,
                         std::size_t expected_lines) {
    text_.reserve(bytes);
    starts_.reserve(lines + 1);
    if (advice == nullptr) return;
    advice(text_.data(), text_.capacity(), std::min(expected_bytes, text_.capacity()));
    const std::size_t line_room = starts_.capacity() * sizeof(std::uint32_t);
    advice(starts_.data(), line_room, std::min((expected_lines + 1) * sizeof(std::uint32_t), line_room));
}

void TextBuffer::append_lines(const TextBuffer& other) {
    const std::size_t base = text_.size();
    offset(base + other.text_.size());
    text_.append(other.text_);
    // The offsets made room for at once and shifted in one loop the compiler can widen.
    const std::size_t have = starts_.size();
    starts_.resize(have + other.size());
    const auto shift = static_cast<std::uint32_t>(base);
    std::uint32_t* const to = starts_.data() + have;
    const std::uint32_t* const from = other.starts_.data() + 1;
    for (std::size_t i = 0; i < other.size(); ++i) to[i] = from[i] + shift;
}

std::string TextBuffer::to_bytes() const {
    std::string bytes;
    bytes.reserve(byte_size());
    for (std::size_t i = 0; i < size(); ++i) {
        bytes.append(line(i));
        bytes.append("\r\n");
    }
    return bytes;
}

}  // namespace zanver
