#include "core/byte_classes.h"

#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ZANVER_HAS_SSSE3_PATH 1
#endif

namespace zanver {

namespace {

ClassBits of_bytes(const ByteClasses& classes, const unsigned char* at, std::size_t size) {
    // Four independent accumulators, so the lookups do not wait on one another.
    unsigned a = 0, b = 0, c = 0, d = 0;
    const unsigned char* const end = at + size;
    for (; end - at >= 4; at += 4) {
        a |= classes.of_byte(at[0]);
        b |= classes.of_byte(at[1]);
        c |= classes.of_byte(at[2]);
        d |= classes.of_byte(at[3]);
    }
    for (; at != end; ++at) a |= classes.of_byte(*at);
    return a | b | c | d;
}

#ifdef ZANVER_HAS_SSSE3_PATH

// Sixteen bytes at a time: each byte's halves look up their bits in one shuffle each.
// Nothing past the line is read: the last sixteen bytes are loaded where they end, and
// a shorter line is gathered from two loads that overlap, which repeats bytes but adds
// none.
__attribute__((target("ssse3"))) inline __m128i bits_of(__m128i bytes, __m128i low, __m128i high) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i lows = _mm_shuffle_epi8(low, _mm_and_si128(bytes, nibble));
    const __m128i highs = _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble));
    return _mm_and_si128(lows, highs);
}

__attribute__((target("ssse3"))) ClassBits of_bytes_ssse3(const ByteClasses& classes, const unsigned char* at,
                                                          std::size_t size) {
    if (size < 4) return of_bytes(classes, at, size);
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes.low_halves()));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes.high_halves()));
    // clang-format off
    const auto bits = [low, high](__m128i bytes) __attribute__((target("ssse3"))) { return bits_of(bytes, low, high); };
    // clang-format on
    __m128i found;
    if (size >= 16) {
        found = bits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + size - 16)));
        for (std::size_t i = 0; i + 16 < size; i += 16)
            found = _mm_or_si128(found, bits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i))));
    } else if (size >= 8) {
        std::uint64_t first;
        std::uint64_t last;
        std::memcpy(&first, at, 8);
        std::memcpy(&last, at + size - 8, 8);
        found = bits(_mm_set_epi64x(static_cast<long long>(last), static_cast<long long>(first)));
    } else {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, at, 4);
        std::memcpy(&last, at + size - 4, 4);
        found = bits(_mm_set_epi32(static_cast<int>(last), static_cast<int>(first), static_cast<int>(last),
                                   static_cast<int>(first)));
    }
    found = _mm_or_si128(found, _mm_srli_si128(found, 8));
    found = _mm_or_si128(found, _mm_srli_si128(found, 4));
    found = _mm_or_si128(found, _mm_srli_si128(found, 2));
    found = _mm_or_si128(found, _mm_srli_si128(found, 1));
    return static_cast<ClassBits>(_mm_cvtsi128_si32(found) & 0xFF);
}

#endif

// The plain split: a byte at a time. Without `classes`, every line gets all_classes.
std::size_t split_bytes(const ByteClasses* classes, const unsigned char* bytes, std::size_t size, std::size_t at,
                        std::size_t start, ClassBits holds, std::uint32_t first, std::vector<LineSpan>& lines) {
    if (classes == nullptr) holds = all_classes;
    for (; at < size; ++at) {
        if (bytes[at] == '\n') {
            lines.push_back({first + static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(at - start), holds});
            start = at + 1;
            holds = classes == nullptr ? all_classes : 0;
        } else if (classes != nullptr) {
            holds |= classes->of_byte(bytes[at]);
        }
    }
    return start;
}

#ifdef ZANVER_HAS_SSSE3_PATH

// Loaded at 32 - k: k places set, the others clear.
alignas(32) constexpr unsigned char below_table[64] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

__attribute__((target("ssse3"))) inline ClassBits gathered(__m128i bits) {
    bits = _mm_or_si128(bits, _mm_srli_si128(bits, 8));
    bits = _mm_or_si128(bits, _mm_srli_si128(bits, 4));
    bits = _mm_or_si128(bits, _mm_srli_si128(bits, 2));
    bits = _mm_or_si128(bits, _mm_srli_si128(bits, 1));
    return static_cast<ClassBits>(_mm_cvtsi128_si32(bits) & 0xFF);
}

// Sixteen bytes at a time: the bytes' classes as in of_bytes_ssse3, and the places of the
// line feeds as bits. A line's classes gather over the steps it spans; in a step that ends
// lines, each one takes the places from its start up to its LF. The last bytes, too few for
// a step, go one at a time. `classify` false: line feeds alone.
template <bool classify>
__attribute__((target("ssse3"))) std::size_t split_ssse3(const ByteClasses* classes, const unsigned char* bytes,
                                                         std::size_t size, std::uint32_t first,
                                                         std::vector<LineSpan>& lines) {
    const auto below = [](unsigned k) __attribute__((target("ssse3"))) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(below_table + 32 - k));
    };
    __m128i low = _mm_setzero_si128();
    __m128i high = _mm_setzero_si128();
    if constexpr (classify) {
        low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes->low_halves()));
        high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes->high_halves()));
    }
    const __m128i line_feed = _mm_set1_epi8('\n');
    __m128i holds = _mm_setzero_si128();  // the classes of the open line so far, by place
    std::size_t start = 0;                // where the open line begins
    std::size_t at = 0;
    for (; at + 16 <= size; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        auto feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, line_feed)));
        __m128i bits = _mm_setzero_si128();
        if constexpr (classify) bits = bits_of(chunk, low, high);
        if (feeds == 0) {
            if constexpr (classify) holds = _mm_or_si128(holds, bits);
            continue;
        }
        unsigned from = 0;  // the first place of the open line in this step
        for (; feeds != 0; feeds &= feeds - 1) {
            const auto feed = static_cast<unsigned>(__builtin_ctz(feeds));
            const std::size_t end = at + feed;
            ClassBits line_holds = all_classes;
            if constexpr (classify)
                line_holds =
                    gathered(_mm_or_si128(holds, _mm_andnot_si128(below(from), _mm_and_si128(bits, below(feed)))));
            lines.push_back(
                {first + static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start), line_holds});
            start = end + 1;
            from = feed + 1;
            holds = _mm_setzero_si128();
        }
        if constexpr (classify) holds = _mm_andnot_si128(below(from), bits);
    }
    return split_bytes(classes, bytes, size, at, start, classify ? gathered(holds) : all_classes, first, lines);
}

#define ZANVER_HAS_AVX2_PATH 1

__attribute__((target("avx2"))) inline ClassBits gathered(__m256i bits) {
    __m128i half = _mm_or_si128(_mm256_castsi256_si128(bits), _mm256_extracti128_si256(bits, 1));
    half = _mm_or_si128(half, _mm_srli_si128(half, 8));
    half = _mm_or_si128(half, _mm_srli_si128(half, 4));
    half = _mm_or_si128(half, _mm_srli_si128(half, 2));
    half = _mm_or_si128(half, _mm_srli_si128(half, 1));
    return static_cast<ClassBits>(_mm_cvtsi128_si32(half) & 0xFF);
}

__attribute__((target("avx2"))) inline __m256i below_avx2(unsigned k) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(below_table + 32 - k));
}

// The same, thirty-two bytes at a time.
template <bool classify>
__attribute__((target("avx2"))) std::size_t split_avx2(const ByteClasses* classes, const unsigned char* bytes,
                                                       std::size_t size, std::uint32_t first,
                                                       std::vector<LineSpan>& lines) {
    __m256i low = _mm256_setzero_si256();
    __m256i high = _mm256_setzero_si256();
    if constexpr (classify) {
        low = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(classes->low_halves())));
        high = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(classes->high_halves())));
    }
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i line_feed = _mm256_set1_epi8('\n');
    __m256i holds = _mm256_setzero_si256();
    std::size_t start = 0;
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
        auto feeds = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, line_feed)));
        __m256i bits = _mm256_setzero_si256();
        if constexpr (classify)
            bits = _mm256_and_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(chunk, nibble)),
                                    _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(chunk, 4), nibble)));
        if (feeds == 0) {
            if constexpr (classify) holds = _mm256_or_si256(holds, bits);
            continue;
        }
        unsigned from = 0;
        for (; feeds != 0; feeds &= feeds - 1) {
            const auto feed = static_cast<unsigned>(__builtin_ctz(feeds));
            const std::size_t end = at + feed;
            ClassBits line_holds = all_classes;
            if constexpr (classify)
                line_holds = gathered(_mm256_or_si256(
                    holds, _mm256_andnot_si256(below_avx2(from), _mm256_and_si256(bits, below_avx2(feed)))));
            lines.push_back(
                {first + static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start), line_holds});
            start = end + 1;
            from = feed + 1;
            holds = _mm256_setzero_si256();
        }
        if constexpr (classify) holds = _mm256_andnot_si256(below_avx2(from), bits);
    }
    return split_bytes(classes, bytes, size, at, start, classify ? gathered(holds) : all_classes, first, lines);
}

#endif

}  // namespace

std::size_t split_at_line_feeds(std::string_view bytes, std::uint32_t first, std::vector<LineSpan>& lines,
                                const ByteClasses* classes, bool vectors) {
    const auto* const at = reinterpret_cast<const unsigned char*>(bytes.data());
#ifdef ZANVER_HAS_SSSE3_PATH
    if (vectors && __builtin_cpu_supports("avx2"))
        return classes ? split_avx2<true>(classes, at, bytes.size(), first, lines)
                       : split_avx2<false>(classes, at, bytes.size(), first, lines);
    if (vectors && __builtin_cpu_supports("ssse3"))
        return classes ? split_ssse3<true>(classes, at, bytes.size(), first, lines)
                       : split_ssse3<false>(classes, at, bytes.size(), first, lines);
#else
    (void)vectors;
#endif
    return split_bytes(classes, at, bytes.size(), 0, 0, 0, first, lines);
}

namespace {

// Where `byte` is next in `bytes`, at or after `from`; the end when nowhere.
std::size_t find_from(std::string_view bytes, char byte, std::size_t from) noexcept {
    const void* found = std::memchr(bytes.data() + from, byte, bytes.size() - from);
    return found == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
}

}  // namespace

SplitLines split_at_line_breaks(std::string_view bytes, std::uint32_t first, std::vector<LineSpan>& lines,
                                const ByteClasses* classes, bool vectors, std::size_t search_from) {
    const auto add = [&](std::size_t start, std::size_t stop) {
        const ClassBits holds = classes_of(classes, bytes.substr(start, stop - start), vectors);
        lines.push_back({static_cast<std::uint32_t>(first + start), static_cast<std::uint32_t>(stop - start), holds});
    };
    const std::size_t size = bytes.size();
    std::size_t at = 0;  // where the line not yet ended begins
    // Up to the last CR, each line ends at the first CR or LF (a CR LF counts once); the next
    // LF is looked up again only once passed, so a CR text is searched for LFs once. From the
    // last CR on only LFs end lines, and those lines and their classes are found in one pass.
    std::size_t lf = find_from(bytes, '\n', search_from);
    for (std::size_t cr = find_from(bytes, '\r', search_from); cr < size; cr = find_from(bytes, '\r', at)) {
        while (lf < cr) {
            add(at, lf);
            at = lf + 1;
            lf = find_from(bytes, '\n', at);
        }
        add(at, cr);
        at = cr + 1;
        if (at == size) return {at, true};
        if (bytes[at] == '\n') ++at;
        if (lf < at) lf = find_from(bytes, '\n', at);
    }
    at += split_at_line_feeds(bytes.substr(at), static_cast<std::uint32_t>(first + at), lines, classes, vectors);
    return {at, false};
}

ClassBits ByteClasses::of(std::string_view line) const noexcept {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(line.data());
#ifdef ZANVER_HAS_SSSE3_PATH
    if (__builtin_cpu_supports("ssse3")) return of_bytes_ssse3(*this, bytes, line.size());
#endif
    return of_without_vectors(line);
}

ClassBits ByteClasses::of_without_vectors(std::string_view line) const noexcept {
    return of_bytes(*this, reinterpret_cast<const unsigned char*>(line.data()), line.size());
}

}  // namespace zanver
