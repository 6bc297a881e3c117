/*
 * Checks the conversion between Windows-1251 bytes and QString that is used off Windows.
 * from_code_page decodes a byte string, and to_code_page encodes it back or gives nullopt when any
 * character has no byte. Every defined byte must round-trip and must agree with Qt's own codec
 * where Qt has one. The one undefined byte decodes to U+FFFD.
 */
#include "qt/qt_text.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <string>

using zanver::qt::from_code_page;
using zanver::qt::to_code_page;

#ifndef _WIN32
// Elsewhere than on Windows the list files are read as Windows-1251.

TEST(CodePage, EveryDefinedByteComesBackUnchanged) {
    for (int value = 0; value < 256; ++value) {
        if (value == 0x98) continue;  // no character in Windows-1251
        const std::string byte(1, static_cast<char>(value));
        const QString text = from_code_page(byte);
        // One byte must give exactly one character, so no byte expands or vanishes in decoding.
        ASSERT_EQ(text.size(), 1) << value;
        EXPECT_NE(text[0], QChar(0xFFFD)) << value;
        EXPECT_EQ(to_code_page(text), byte) << value;
    }
}

TEST(CodePage, AgreesWithQtsWindows1251WhereQtHasIt) {
    QStringDecoder qt_decoder("windows-1251");
    // On a Qt built without this codec the test is skipped rather than failed.
    if (!qt_decoder.isValid()) GTEST_SKIP() << "this Qt has no Windows-1251 codec";
    for (int value = 0; value < 256; ++value) {
        if (value == 0x98) continue;
        const char byte = static_cast<char>(value);
        EXPECT_EQ(from_code_page(std::string(1, byte)), qt_decoder.decode(QByteArrayView(&byte, 1))) << value;
    }
}

TEST(CodePage, ReadsWindows1251) {
    EXPECT_EQ(from_code_page("\xCF\xF0\xE8\xE2\xE5\xF2"), QString::fromUtf8("Привет"));
    EXPECT_EQ(from_code_page("\xC0\xDF\xE0\xFF"), QString::fromUtf8("АЯая"));
    EXPECT_EQ(from_code_page("\xA8\xB8\xB9\x88\x96\xAB\xBB"), QString::fromUtf8("Ёё№€–«»"));
    EXPECT_EQ(from_code_page("\xA5\xB4\xAA\xBA\xB2\xB3\xAF\xBF"), QString::fromUtf8("ҐґЄєІіЇї"));
    // The embedded zero byte is kept and not taken as an end, because the std::string is built
    // with length 3.
    EXPECT_EQ(from_code_page(std::string("a\0b", 3)), QString(QStringLiteral("a%1b")).arg(QChar(0)));
    EXPECT_EQ(from_code_page(""), QString());
}

TEST(CodePage, UndefinedByteShowsAsReplacementCharacterAndIsNotWritten) {
    EXPECT_EQ(from_code_page("a\x98z"), QString::fromUtf8("a\uFFFDz"));
    // Encoding U+FFFD is refused, so an unknown byte that was read in can never be written back as
    // some other byte.
    EXPECT_EQ(to_code_page(from_code_page("\x98")), std::nullopt);
}

TEST(CodePage, TextTheCodePageCannotHoldIsRefused) {
    for (const char* text : {"日本", "ä", "Привет ä", "\u0098", "😀"})
        EXPECT_EQ(to_code_page(QString::fromUtf8(text)), std::nullopt) << text;
    EXPECT_EQ(to_code_page(QString::fromUtf8("Привет, world!")), std::string("\xCF\xF0\xE8\xE2\xE5\xF2, world!"));
    EXPECT_EQ(to_code_page(QString()), std::string());
}

#endif
