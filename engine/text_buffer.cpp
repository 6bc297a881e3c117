#include "engine/text_buffer.h"

#include <algorithm>
#include <cstring>

namespace zanver {

TextBuffer::TextBuffer(std::initializer_list<std::string_view> lines) {
    for (auto line : lines) append(line);
}

void TextBuffer::assign_bytes(std::string bytes) {
    // Drops the line breaks in place: the text only ever moves towards the front.
    starts_.assign(1, 0);
    starts_.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 2);
    char* const base = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t read = 0;
    std::size_t written = 0;
    // The next LF is looked up only once it has been passed, so CR-only text stays linear.
    std::size_t next_lf = 0;
    bool lf_known = false;
    while (read < size) {
        if (!lf_known || next_lf < read) {
            const void* found = std::memchr(base + read, '\n', size - read);
            next_lf = found ? static_cast<std::size_t>(static_cast<const char*>(found) - base) : size;
            lf_known = true;
        }
        std::size_t stop = next_lf;
        std::size_t next = next_lf + 1;
        // A CR before the LF ends the line there, and swallows an LF right after it.
        if (const void* cr = std::memchr(base + read, '\r', stop - read)) {
            stop = static_cast<std::size_t>(static_cast<const char*>(cr) - base);
            next = (stop + 1 < size && base[stop + 1] == '\n') ? stop + 2 : stop + 1;
        }
        const std::size_t length = stop - read;
        if (written != read) std::memmove(base + written, base + read, length);
        written += length;
        starts_.push_back(written);
        read = next;
    }
    bytes.resize(written);
    bytes.shrink_to_fit();
    text_ = std::move(bytes);
}

TextBuffer TextBuffer::from_bytes(std::string bytes) {
    TextBuffer buffer;
    buffer.assign_bytes(std::move(bytes));
    return buffer;
}

std::string_view TextBuffer::line(std::size_t index) const noexcept {
    if (index >= size()) return {};
    return std::string_view(text_).substr(starts_[index], starts_[index + 1] - starts_[index]);
}

std::vector<std::string> TextBuffer::lines() const {
    std::vector<std::string> result;
    result.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) result.emplace_back(line(i));
    return result;
}

void TextBuffer::append(std::string_view line) {
    text_.append(line);
    starts_.push_back(text_.size());
}

void TextBuffer::clear() {
    text_.clear();
    starts_.assign(1, 0);
}

void TextBuffer::replace_tabs(std::string_view with) {
    const auto tabs = static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\t'));
    if (tabs == 0) return;
    std::string result;
    result.reserve(text_.size() + tabs * with.size());
    std::size_t line = 1;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        while (line < starts_.size() && starts_[line] == i) starts_[line++] = result.size();
        if (text_[i] == '\t')
            result.append(with);
        else
            result.push_back(text_[i]);
    }
    while (line < starts_.size()) starts_[line++] = result.size();
    text_ = std::move(result);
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
