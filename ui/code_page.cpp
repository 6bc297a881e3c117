/*
 * Converts between text and bytes of the single-byte code page that list files are read and
 * written in. On Windows the system ANSI code page does the work through MultiByteToWideChar and
 * WideCharToMultiByte; elsewhere a built-in Windows-1251 table maps each byte. to_code_page gives
 * nothing, instead of substitute bytes, when any character has no byte, so callers can refuse the
 * text.
 */
#include "ui/code_page.h"

#include <array>
#ifdef _WIN32
#include <windows.h>
#endif

namespace zanver::ui {

namespace {

// Stands for the one unassigned byte in the table, and for bytes Windows cannot decode.
constexpr char16_t undefined = 0xFFFD;

#ifndef _WIN32
// Windows-1251 bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order, and
// 0x00 to 0x7F are ASCII. 0x98 has no character.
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

// Three ranges: below 0x80 the byte itself, 0xC0 and up by offset, the rest from the table; e.g.
// 0xC5 gives 0x0410 + 5 = 0x0415.
char16_t character_of(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return upper_half[byte - 0x80];
}

std::optional<char> byte_of(char16_t character) {
    if (character < 0x80) return static_cast<char>(character);
    if (character >= 0x0410 && character <= 0x044F) return static_cast<char>(0xC0 + (character - 0x0410));
    // Checked before the table search, so U+FFFD never maps back to the unassigned byte 0x98.
    if (character == undefined) return std::nullopt;
    // A linear search over the 64 entries; the index i gives byte 0x80 + i.
    for (std::size_t i = 0; i < upper_half.size(); ++i)
        if (upper_half[i] == character) return static_cast<char>(0x80 + i);
    return std::nullopt;
}
#endif

}  // namespace

#ifdef _WIN32

QString from_code_page(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    // A first call with no buffer only measures; zero means the bytes cannot be decoded, and the
    // result is then one U+FFFD per byte.
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0) return QString(static_cast<qsizetype>(bytes.size()), QChar(undefined));
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
    return QString::fromWCharArray(wide.data(), length);
}

std::optional<std::string> to_code_page(const QString& text) {
    if (text.isEmpty()) return std::string();
    // Under a UTF-8 code page every character has bytes, so the UTF-8 form is returned as it is.
    if (GetACP() == CP_UTF8) {
        const QByteArray utf8 = text.toUtf8();
        return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }
    const std::wstring wide = text.toStdWString();
    const int size = static_cast<int>(wide.size());
    BOOL used_default = FALSE;
    // WC_NO_BEST_FIT_CHARS stops look-alike substitutions, and used_default reports any default
    // character put in.
    const int length =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &used_default);
    if (length <= 0 || used_default) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length, nullptr,
                        &used_default);
    // A character the code page cannot hold must not come back as another one.
    if (used_default || from_code_page(bytes) != text) return std::nullopt;
    return bytes;
}

#else

QString from_code_page(std::string_view bytes) {
    // One character per byte, so every position is written and starting uninitialised is enough.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text[static_cast<qsizetype>(i)] = QChar(character_of(static_cast<unsigned char>(bytes[i])));
    return text;
}

// Empty text gives an empty string; the first character without a byte gives nothing.
std::optional<std::string> to_code_page(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar character : text) {
        const std::optional<char> byte = byte_of(character.unicode());
        if (!byte) return std::nullopt;
        bytes.push_back(*byte);
    }
    return bytes;
}

#endif

}  // namespace zanver::ui
