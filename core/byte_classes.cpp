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

}  // namespace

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
