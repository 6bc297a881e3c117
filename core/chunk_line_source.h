#pragma once
// A run's lines over a stretch of a source held in memory: whole lines, each ended by its
// line break but perhaps the source's last, with the line after the stretch given. One
// stretch of a source converted a stretch at a time, on several threads at once.
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/byte_classes.h"

namespace zanver {

class ChunkLineSource {
public:
    // `bytes`: the stretch, which stays where it is while the source is read; `next_line`:
    // the source line after it, empty when the stretch ends the source. Lines follow the
    // text buffer's rules (core/line_source.h).
    void reset(std::string_view bytes, std::string_view next_line) {
        bytes_ = bytes;
        next_line_ = next_line;
        split_ = false;
    }

    // As BlockLineSource's (io/block_line_source.h): asked before the first line.
    void classify(const ByteClasses& classes, bool vectors) noexcept {
        classes_ = &classes;
        vectors_ = vectors;
    }
    bool advance() {
        if (!split_) split();
        if (next_ == lines_.size()) return false;
        current_ = lines_[next_++];
        return true;
    }
    std::string_view current() const noexcept { return {bytes_.data() + current_.start, current_.size}; }
    ClassBits current_holds() const noexcept { return current_.holds; }
    std::string_view peek() const noexcept {
        if (next_ == lines_.size()) return next_line_;
        return {bytes_.data() + lines_[next_].start, lines_[next_].size};
    }
    std::size_t known_line_count() const noexcept { return 0; }

    // How many lines the stretch holds.
    std::size_t line_count() {
        if (!split_) split();
        return lines_.size();
    }

    // The first line of `bytes`, without its line break.
    static std::string_view first_line(std::string_view bytes) noexcept;

private:
    void split();

    std::string_view bytes_;
    std::string_view next_line_;
    const ByteClasses* classes_ = nullptr;
    bool vectors_ = true;
    bool split_ = false;
    std::vector<LineSpan> lines_;  // kept from stretch to stretch, so splitting allocates nothing once warmed up
    std::size_t next_ = 0;
    LineSpan current_{0, 0, all_classes};
};

}  // namespace zanver
