/*
 * Converts between wide strings and code-page bytes through code_page's UTF-16 functions, copying
 * the units one by one because wchar_t holds 16 bits on Windows.
 */
#include "win32/wide_text.h"

#include "platform/code_page.h"

namespace zanver::win32 {

std::wstring wide_from_code_page(std::string_view bytes) {
    const std::u16string text = code_page::to_text(bytes);
    return {text.begin(), text.end()};
}

std::optional<std::string> code_page_from_wide(std::wstring_view text) {
    const std::u16string units(text.begin(), text.end());
    return code_page::to_bytes(units);
}

}  // namespace zanver::win32
