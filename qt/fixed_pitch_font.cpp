#include "qt/fixed_pitch_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace zanver::qt {

namespace {

// Narrow and wide letters of both alphabets the lists are written in.
const QString& sample_letters() {
    static const QString letters = QString::fromUtf8("iWlMшЖ.");
    return letters;
}

// The font Qt resolves `font` to is fixed-pitch, and so are the glyphs it draws. Both are
// checked: Qt takes the pitch from fontconfig, which calls a font proportional when any of
// its glyphs is wider (Noto Sans Mono, the usual "monospace" with Noto installed, has
// double- and triple-width ones), and a family without Cyrillic would draw those letters
// from a fallback font of another width.
// A bitmap family that has no glyphs of the asked-for size does not count either.
bool is_really_fixed_pitch(const QFont& font) {
    const QFontInfo resolved(font);
    if (!resolved.fixedPitch() || resolved.pixelSize() != font.pixelSize()) return false;
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(sample_letters().at(0));
    for (const QChar letter : sample_letters()) {
        if (metrics.horizontalAdvance(letter) != width) return false;
    }
    return width > 0;
}

QFont sized(QFont font, int pixel_size) {
    font.setPixelSize(pixel_size);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// Families that are fixed-pitch and carry Cyrillic, in the order they are tried after the
// desktop's choice; any other installed fixed-pitch family comes after them.
const QStringList& known_families() {
    static const QStringList families = {
        QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"), QStringLiteral("Noto Mono"),
        QStringLiteral("Nimbus Mono PS"),   QStringLiteral("Courier New"),     QStringLiteral("FreeMono"),
    };
    return families;
}

}  // namespace

QFont fixed_pitch_font(int pixel_size) {
    const QFont terminal = sized(QFont(QStringLiteral("Terminal")), pixel_size);
    if (QFontInfo(terminal).family() == QStringLiteral("Terminal") && is_really_fixed_pitch(terminal)) return terminal;

    const QFont desktop = sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), pixel_size);
    if (is_really_fixed_pitch(desktop)) return desktop;

    QStringList families = known_families();
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family) && !families.contains(family)) families.append(family);
    }
    for (const QString& family : families) {
        const QFont candidate = sized(QFont(family), pixel_size);
        if (is_really_fixed_pitch(candidate)) return candidate;
    }
    return desktop;
}

}  // namespace zanver::qt
