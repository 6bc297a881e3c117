/*
 * Bridges code_page's UTF-16 text and QString, whose QChar and char16_t units share one 16-bit
 * layout.
 */
#include "qt/qt_text.h"

#include "platform/code_page.h"

namespace zanver::qt {

QString from_code_page(std::string_view bytes) {
    const std::u16string text = code_page::to_text(bytes);
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::optional<std::string> to_code_page(const QString& text) {
    // The QString's utf16() units are only viewed, not copied; to_bytes alone decides whether a
    // byte string results.
    return code_page::to_bytes(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

}  // namespace zanver::qt
