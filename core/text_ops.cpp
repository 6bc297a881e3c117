/*
 * Finds line breaks in byte ranges, sixteen bytes a step under SSE2 and byte by byte for the rest,
 * and lower-cases ASCII letters.
 */
#include "core/text_ops.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zanver::text {

const char* find_line_break_plain(const char* at, const char* end) noexcept {
    while (at != end && *at != '\r' && *at != '\n') ++at;
    return at;
}

const char* find_line_break(const char* at, const char* end) noexcept {
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        // Bit k of the mask is set when byte k is CR or LF, so its lowest set bit marks the first
        // break: a mask of 0b100 gives at + 2.
        if (found != 0) return at + __builtin_ctz(static_cast<unsigned>(found));
    }
#endif
    return find_line_break_plain(at, end);
}

std::string lower_case(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

}  // namespace zanver::text
