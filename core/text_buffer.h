#pragma once
// An 8-bit text held as lines. CR LF, a lone LF and a lone CR each end a line; a final
// line break opens no further line. Lines are kept back to back in one block of bytes,
// so a million-line script costs its own size plus one 4-byte offset per line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace zanver {

// What the owner of a buffer may tell the system about a large block of its memory (the
// platform's large-page hint, say); called with each block a reserve sets aside: its room
// and how many of its bytes, from the start, the owner expects to fill.
using MemoryAdvice = std::function<void(void* data, std::size_t room, std::size_t filled)>;

class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(std::initializer_list<std::string_view> lines);

    // Splits raw file bytes into lines, replacing the whole content.
    void assign_bytes(std::string_view bytes);
    static TextBuffer from_bytes(std::string_view bytes);

    // Splits raw bytes handed over piece by piece (as a file is read) into lines of the
    // target, which it empties first; a line break may be cut between two pieces.
    class Splitter {
    public:
        // `expected_bytes`: about how many bytes will come, to make room once.
        Splitter(TextBuffer& target, std::size_t expected_bytes, const MemoryAdvice& advice = nullptr);
        void feed(std::string_view bytes);
        // Closes the last line when no line break ended it.
        void finish();
        // Bytes of the line not yet ended by a line break.
        std::size_t open_line_size() const noexcept {
            return open_ ? target_.text_.size() - target_.starts_.back() : 0;
        }

    private:
        TextBuffer& target_;
        bool open_ = false;      // bytes of a line have come since the last line break
        bool after_cr_ = false;  // the last piece ended in CR, so an LF next belongs to it
    };

    std::size_t size() const noexcept { return starts_.size() - 1; }
    bool empty() const noexcept { return size() == 0; }
    // The line without its line break; an index at or past the end gives an empty line.
    std::string_view line(std::size_t index) const noexcept;
    std::vector<std::string> lines() const;

    void append(std::string_view line);
    // Every line of `other`, after the lines already here.
    void append_lines(const TextBuffer& other);
    void clear();
    // Makes room for this many bytes of text and lines, so appending does not move them;
    // `advice` hears of the blocks set aside, and that the text and the lines are expected
    // to fill them up to `expected_bytes` and `expected_lines` (the rest is room to grow).
    void reserve(std::size_t bytes, std::size_t lines, const MemoryAdvice& advice = nullptr,
                 std::size_t expected_bytes = 0, std::size_t expected_lines = 0);

    // Every line followed by CR LF, nothing before or after.
    std::string to_bytes() const;
    std::size_t byte_size() const noexcept { return text_.size() + 2 * size(); }

    friend bool operator==(const TextBuffer& a, const TextBuffer& b) = default;

    // The most bytes of text one buffer holds (its offsets take 4 bytes); past it, growing
    // the buffer fails as a memory request does (std::bad_alloc).
    static constexpr std::size_t most_bytes = UINT32_MAX;

private:
    static std::uint32_t offset(std::size_t at) {
        if (at > most_bytes) throw std::bad_alloc();
        return static_cast<std::uint32_t>(at);
    }

    std::string text_;                      // all lines back to back, without line breaks
    std::vector<std::uint32_t> starts_{0};  // line i is text_[starts_[i], starts_[i + 1])
};

// Inline: a run reads and appends every line through these.
inline std::string_view TextBuffer::line(std::size_t index) const noexcept {
    if (index >= size()) return {};
    return std::string_view(text_.data() + starts_[index], starts_[index + 1] - starts_[index]);
}

inline void TextBuffer::append(std::string_view line) {
    const std::uint32_t end = offset(text_.size() + line.size());
    text_.append(line);
    starts_.push_back(end);
}

}  // namespace zanver
