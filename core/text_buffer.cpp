#include "core/text_buffer.h"

#include <algorithm>
#include <cstring>


namespace zanver {

TextBuffer::TextBuffer(std::initializer_list<std::string_view> lines) {
    for (auto line : lines) append(line);
}

TextBuffer::Splitter::Splitter(TextBuffer& target, std::size_t expected_bytes, MemoryAdvice advice)
    : target_(target) {
    target_.clear();
    // Room never written costs no memory, so the line table gets enough for lines of
    // eight bytes on average; longer lines leave most of it untouched.
    target_.reserve(expected_bytes, expected_bytes / 8 + 1, advice);
}

void TextBuffer::Splitter::feed(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    if (after_cr_ && at != end) {
        after_cr_ = false;
        if (*at == '\n') ++at;
    }
    // The next LF and the next CR are each looked up only once they have been passed, so
    // text with only one kind of line break is searched for the other kind just once.
    const char* lf = nullptr;
    const char* cr = nullptr;
    while (at != end) {
        if (lf == nullptr || lf < at) {
            lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            if (lf == nullptr) lf = end;
        }
        if (cr == nullptr || cr < at) {
            cr = static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)));
            if (cr == nullptr) cr = end;
        }
        const char* const stop = std::min(lf, cr);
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

void TextBuffer::reserve(std::size_t bytes, std::size_t lines, MemoryAdvice advice) {
    text_.reserve(bytes);
    starts_.reserve(lines + 1);
    if (advice == nullptr) return;
    advice(text_.data(), text_.capacity());
    advice(starts_.data(), starts_.capacity() * sizeof(std::uint32_t));
}

namespace {

// The last TAB in text[0, size), or nullptr.
const char* last_tab(const char* text, std::size_t size) {
#if defined(__GLIBC__)
    return static_cast<const char*>(memrchr(text, '\t', size));
#else
    while (size-- > 0)
        if (text[size] == '\t') return text + size;
    return nullptr;
#endif
}

}  // namespace

void TextBuffer::replace_tabs(std::string_view with) {
    char* text = text_.data();
    const std::size_t old_size = text_.size();
    const char* first = static_cast<const char*>(std::memchr(text, '\t', old_size));
    if (first == nullptr) return;
    if (with.size() <= 1) {
        // Not growing: move forward in place.
        std::size_t written = 0;
        std::size_t line = 1;
        for (std::size_t read = 0; read < text_.size(); ++read) {
            while (line < starts_.size() && starts_[line] == read)
                starts_[line++] = static_cast<std::uint32_t>(written);
            if (text_[read] != '\t')
                text_[written++] = text_[read];
            else if (!with.empty())
                text_[written++] = with.front();
        }
        while (line < starts_.size()) starts_[line++] = static_cast<std::uint32_t>(written);
        text_.resize(written);
        return;
    }
    // Growing. First the TABs are counted in text order, and each line start moves on by
    // the growth of the TABs in front of it; lines in front of the first TAB stay put.
    const std::size_t grow_per_tab = with.size() - 1;
    // A text that could outgrow the offsets is measured first, so nothing has moved when it fails.
    if (old_size > (most_bytes - old_size) / grow_per_tab)
        offset(old_size + static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\t')) * grow_per_tab);
    std::size_t tabs = 0;
    std::size_t line = 1;
    for (const char* tab = first; tab != nullptr;) {
        const auto at = static_cast<std::size_t>(tab - text);
        while (line < starts_.size() && starts_[line] <= at)
            starts_[line++] += static_cast<std::uint32_t>(tabs * grow_per_tab);
        ++tabs;
        tab = static_cast<const char*>(std::memchr(tab + 1, '\t', old_size - at - 1));
    }
    while (line < starts_.size()) starts_[line++] += static_cast<std::uint32_t>(tabs * grow_per_tab);
    // Then the block is widened and the text between TABs moves back into place from the
    // end, so no second copy of the text is ever held.
    text_.resize(old_size + tabs * grow_per_tab);
    text = text_.data();
    std::size_t read_end = old_size;
    std::size_t write_end = text_.size();
    while (write_end != read_end) {
        const auto tab = static_cast<std::size_t>(last_tab(text, read_end) - text);
        const std::size_t after = read_end - tab - 1;
        write_end -= after;
        std::memmove(text + write_end, text + tab + 1, after);
        write_end -= with.size();
        std::memcpy(text + write_end, with.data(), with.size());
        read_end = tab;
    }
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
