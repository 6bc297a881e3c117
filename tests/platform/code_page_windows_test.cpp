// The code page layer on Windows: the system's ANSI code page, Windows-1251 on a Russian
// Windows (scripts/test-windows runs wine with a Russian locale).
#include <windows.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/code_page.h"

namespace {

using zanver::code_page::to_bytes;
using zanver::code_page::to_text;

// SetUp skips every test of this fixture unless GetACP reports code page 1251, so on any other
// system the tests show as skipped, not failed.
class WindowsCodePage : public ::testing::Test {
protected:
    void SetUp() override {
        if (GetACP() != 1251) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not Windows-1251";
    }
};

TEST_F(WindowsCodePage, ReadsTheAnsiCodePage) {
    EXPECT_EQ(to_text("\xCF\xF0\xE8\xE2\xE5\xF2"), u"Привет");
    EXPECT_EQ(to_text("\xC0\xDF\xE0\xFF"), u"АЯая");
    EXPECT_EQ(to_text("\xA8\xB8\xB9\x88\x96\xAB\xBB"), u"Ёё№€–«»");
    // A three-byte string with a zero byte in the middle must give three UTF-16 units, so to_text
    // has to go by the string's length, not stop at the first zero.
    EXPECT_EQ(to_text(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_EQ(to_text(""), u"");
}

// Each byte value except 0x98 must turn into exactly one UTF-16 unit, and to_bytes must turn that
// unit back into the same single byte.
TEST_F(WindowsCodePage, EveryDefinedByteComesBackUnchanged) {
    for (int value = 0; value < 256; ++value) {
        if (value == 0x98) continue;  // no character in Windows-1251
        const std::string byte(1, static_cast<char>(value));
        const std::u16string text = to_text(byte);
        ASSERT_EQ(text.size(), 1u) << value;
        EXPECT_EQ(to_bytes(text), byte) << value;
    }
}

TEST_F(WindowsCodePage, TextTheCodePageCannotHoldIsRefusedNotBestFitted) {
    // Any character outside the code page makes to_bytes return nullopt for the whole text, even
    // when the rest would convert, as "Привет ä" shows.
    for (const char16_t* text : {u"日本", u"ä", u"Привет ä", u"😀", u"\u0100"}) EXPECT_EQ(to_bytes(text), std::nullopt);
    EXPECT_EQ(to_bytes(u"Привет, world!"), std::string("\xCF\xF0\xE8\xE2\xE5\xF2, world!"));
    EXPECT_EQ(to_bytes(u""), std::string());
}

}  // namespace
