/*
 * Converts between Windows-1251 bytes and UTF-16 text without asking the system, one unit per byte
 * each way. to_text maps every byte through character_of, so the text is exactly as long as the
 * input; to_bytes maps each unit back through byte_of and gives up at the first one that has no
 * byte. ASCII and the letters from 0xC0 up are worked out by arithmetic, and only the rest of the
 * upper half goes through the table.
 */
#include "platform/code_page.h"

#include <array>

namespace zanver::code_page {

namespace {

constexpr char16_t undefined = 0xFFFD;

}  // namespace

namespace {

// Windows-1251 bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order, and
// 0x00 to 0x7F are ASCII. 0x98 has no character.
// clang-format off
constexpr std::array<char16_t, 64> upper_half = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    undefined, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};
// clang-format on

char16_t character_of(unsigned char byte) {
    if (byte < 0x80) return byte;
    // Example: byte 0xC5 gives 0x0410 + (0xC5 - 0xC0) = U+0415.
    if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return upper_half[byte - 0x80];
}

std::optional<char> byte_of(char16_t character) {
    if (character < 0x80) return static_cast<char>(character);
    if (character >= 0x0410 && character <= 0x044F) return static_cast<char>(0xC0 + (character - 0x0410));
    // This check comes before the table search because U+FFFD sits in the table. Without it,
    // U+FFFD would come back as byte 0x98, and a replacement character would pass for a real byte.
    if (character == undefined) return std::nullopt;
    // This is a linear search over the 64 entries. A match at index i is byte 0x80 + i.
    for (std::size_t i = 0; i < upper_half.size(); ++i)
        if (upper_half[i] == character) return static_cast<char>(0x80 + i);
    return std::nullopt;
}

}  // namespace

std::u16string to_text(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) text[i] = character_of(static_cast<unsigned char>(bytes[i]));
    return text;
}

std::optional<std::string> to_bytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t character : text) {
        const std::optional<char> byte = byte_of(character);
        if (!byte) return std::nullopt;
        bytes.push_back(*byte);
    }
    return bytes;
}

}  // namespace zanver::code_page
