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
    // The line breaks are gone, but the block is kept as it is: shrinking it would copy
    // the whole text for the few bytes they took.
    bytes.resize(written);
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

void TextBuffer::reserve(std::size_t bytes, std::size_t lines) {
    text_.reserve(bytes);
    starts_.reserve(lines + 1);
}

void TextBuffer::replace_tabs(std::string_view with) {
    const auto tabs = static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\t'));
    if (tabs == 0) return;
    if (with.size() < 1) {
        // Shrinking: move forward in place.
        std::size_t written = 0;
        std::size_t line = 1;
        for (std::size_t read = 0; read < text_.size(); ++read) {
            while (line < starts_.size() && starts_[line] == read) starts_[line++] = written;
            if (text_[read] != '\t') text_[written++] = text_[read];
        }
        while (line < starts_.size()) starts_[line++] = written;
        text_.resize(written);
        return;
    }
    // Growing: widen the block, then move every byte backwards into place from the end,
    // so no second copy of the text is ever held.
    const std::size_t old_size = text_.size();
    const std::size_t grow = tabs * (with.size() - 1);
    text_.resize(old_size + grow);
    char* const text = text_.data();
    std::size_t write = old_size + grow;
    std::size_t line = starts_.size() - 1;
    for (std::size_t read = old_size; read-- > 0;) {
        while (line > 0 && starts_[line] > read) starts_[line--] = write;
        if (text[read] == '\t') {
            write -= with.size();
            std::memcpy(text + write, with.data(), with.size());
        } else {
            text[--write] = text[read];
        }
    }
    while (line > 0) starts_[line--] = write;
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
