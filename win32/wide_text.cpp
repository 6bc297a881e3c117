#include "win32/wide_text.h"

#include <windows.h>

#include "platform/code_page.h"

namespace zanver::win32 {

std::wstring wide_from_utf8(std::string_view text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string utf8_from_wide(std::wstring_view text) {
    if (text.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

std::wstring wide_from_code_page(std::string_view bytes) {
    const std::u16string text = code_page::to_text(bytes);
    return {text.begin(), text.end()};
}

std::optional<std::string> code_page_from_wide(std::wstring_view text) {
    const std::u16string units(text.begin(), text.end());
    return code_page::to_bytes(units);
}

}  // namespace zanver::win32
