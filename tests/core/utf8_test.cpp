// UTF-8 checked, counted and made from UTF-16.
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zanver::text {
namespace {

using namespace std::string_view_literals;

// Each row carries a name in what so a failure reports which rule is_utf8 got wrong. The sv
// literals keep the embedded zero byte in the view's length, which is why "a\0b" is judged as
// three bytes and counts as well-formed.
TEST(Utf8, WellFormedTextIsToldFromEveryKindOfMalformedOne) {
    struct Case {
        const char* what;
        std::string_view bytes;
        bool well_formed;
    };
    const Case cases[] = {
        {"empty", ""sv, true},
        {"ASCII with a zero byte", "a\0b"sv, true},
        {"Cyrillic", "Путь"sv, true},
        {"the last of each length", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF"sv, true},
        {"a lone continuation byte", "a\x80"sv, false},
        {"a lead byte cut short at the end", "a\xD0"sv, false},
        {"a three-byte form missing its last byte", "\xE2\x82"sv, false},
        {"a lead byte followed by ASCII", "\xD0z"sv, false},
        {"an overlong slash", "\xC0\xAF"sv, false},
        {"an overlong three-byte form", "\xE0\x80\xAF"sv, false},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF"sv, false},
        {"a surrogate", "\xED\xA0\x80"sv, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80"sv, false},
        {"a five-byte lead", "\xF8\x88\x80\x80\x80"sv, false},
        {"a Windows-1251 byte", "\xCF\xF3\xF2\xFC"sv, false},
    };
    // Every row is checked even after one fails, so a single run lists every kind of input that is
    // judged wrongly.
    for (const Case& c : cases) EXPECT_EQ(is_utf8(c.bytes), c.well_formed) << c.what;
}

// first_characters counts whole characters, not bytes. A two-byte letter therefore brings both of
// its bytes, and asking for more characters than the text holds returns the whole text unchanged.
TEST(Utf8, FirstCharactersCountsCharactersNotBytes) {
    EXPECT_EQ(first_characters("Путь", 2), "Пу");
    EXPECT_EQ(first_characters("Путь", 4), "Путь");
    EXPECT_EQ(first_characters("Путь", 10), "Путь");
    EXPECT_EQ(first_characters("abc", 0), "");
    // The four-byte sequence counts as one character. The first two characters are "a" plus all
    // four bytes, and the "b" after them is dropped.
    EXPECT_EQ(first_characters("a\xF0\x9F\x98\x80"
                               "b",
                               2),
              "a\xF0\x9F\x98\x80");
    // A stray continuation byte belongs to the character before it.
    EXPECT_EQ(first_characters("a\x80\x80"
                               "bc",
                               2),
              "a\x80\x80"
              "b");
}

// A lone low surrogate, a lone high surrogate, or a high surrogate cut off at the end each becomes
// the three-byte replacement character. The text around it converts as usual.
TEST(Utf8, Utf16BecomesUtf8AndALoneSurrogateTheReplacementCharacter) {
    EXPECT_EQ(utf8_from_utf16(u""), "");
    EXPECT_EQ(utf8_from_utf16(u"C:\\Путь\\a.ipp"), "C:\\Путь\\a.ipp");
    EXPECT_EQ(utf8_from_utf16(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8_from_utf16(std::u16string{u'a', char16_t{0xD800}, u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(utf8_from_utf16(std::u16string{char16_t{0xDC00}}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8_from_utf16(std::u16string{char16_t{0xD83D}}), "\xEF\xBF\xBD");
    // These three code units sit at the edges of the two- and three-byte forms, so each must come
    // out with exactly the right length.
    EXPECT_EQ(utf8_from_utf16(u"\u07FF\u0800\uFFFF"), "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF");
    // The highest surrogate pair must combine into one four-byte sequence that is_utf8 accepts,
    // not into two replacement characters.
    EXPECT_TRUE(is_utf8(utf8_from_utf16(std::u16string{char16_t{0xDBFF}, char16_t{0xDFFF}})));
}

}  // namespace
}  // namespace zanver::text
