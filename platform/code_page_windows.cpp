/*
 * Converts between the system's ANSI code page and UTF-16 through the Windows conversion calls.
 * Each conversion first asks for the size, then converts into a buffer of that size. to_bytes
 * refuses any text whose bytes would not convert back to the same text.
 */
#include "platform/code_page.h"

#include <windows.h>

#include <array>

namespace zanver::code_page {

namespace {

constexpr char16_t undefined = 0xFFFD;

}  // namespace

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

std::u16string to_text(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    // When the system refuses the conversion, every byte becomes U+FFFD, which keeps one unit per
    // byte.
    if (length <= 0) return std::u16string(bytes.size(), undefined);
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()), length);
    return text;
}

std::optional<std::string> to_bytes(std::u16string_view text) {
    if (text.empty()) return std::string();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int size = static_cast<int>(text.size());
    const bool utf8 = GetACP() == CP_UTF8;
    // UTF-8 takes neither the best-fit flag nor a default-character report.
    const UINT page = utf8 ? CP_UTF8 : CP_ACP;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL used_default = FALSE;
    BOOL* report = utf8 ? nullptr : &used_default;
    const int length = WideCharToMultiByte(page, flags, wide, size, nullptr, 0, nullptr, report);
    // If used_default is set, a character had no byte in the code page and was given the default
    // one.
    if (length <= 0 || used_default) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(page, flags, wide, size, bytes.data(), length, nullptr, report);
    // The round trip catches what the flags cannot report, such as a UTF-8 page, where no
    // default-character report is asked for.
    if (used_default || to_text(bytes) != text) return std::nullopt;
    return bytes;
}

}  // namespace zanver::code_page
