// The INI form of the settings file, on its bytes: what the Windows profile functions read
// and how a write keeps everything else in place.
#include "common/settings_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

namespace profile = zanver::profile;

TEST(ProfileRead, MatchesNamesWithoutCaseAndIgnoresSpacesAroundNamesAndValues) {
    const std::string text = "[other]\r\nSourceFile=no\r\n  [ pATHS ]  \r\n\t sourcefile \t=  C:\\a b.ipp \t\r\n";
    EXPECT_EQ(profile::read_value(text, "Paths", "SourceFile"), "C:\\a b.ipp");
    EXPECT_EQ(profile::read_value(text, "other", "SOURCEFILE"), "no");
    EXPECT_EQ(profile::read_value(text, "Paths", "DestFile"), std::nullopt);
    EXPECT_EQ(profile::read_value(text, "Missing", "SourceFile"), std::nullopt);
}

TEST(ProfileRead, SkipsCommentsAndLinesWithoutEqualsSignAndTakesEveryLineEnd) {
    EXPECT_EQ(profile::read_value("[Paths]\n;WorkPath=commented\nWorkPath\nWorkPath=w\n", "Paths", "WorkPath"), "w");
    EXPECT_EQ(profile::read_value("[Paths]\rWorkPath=w\rDestFile=d", "Paths", "DestFile"), "d");
    EXPECT_EQ(profile::read_value("[Paths]\r\nDestFile=\r\n", "Paths", "DestFile"), "");
    // A key outside any section belongs to none.
    EXPECT_EQ(profile::read_value("DestFile=d\r\n[Paths]\r\n", "Paths", "DestFile"), std::nullopt);
}

TEST(ProfileRead, TakesTheFirstOccurrenceAndDropsEnclosingQuotes) {
    const std::string text = "[Paths]\r\nA=1\r\nA=2\r\n[Paths]\r\nB=3\r\nC=\"q u\"\r\nD='x'\r\nE=\"x'\r\n";
    EXPECT_EQ(profile::read_value(text, "Paths", "A"), "1");
    EXPECT_EQ(profile::read_value(text, "Paths", "B"), "3");  // the second section of that name counts too
    EXPECT_EQ(profile::read_value(text, "Paths", "C"), "q u");
    EXPECT_EQ(profile::read_value(text, "Paths", "D"), "x");
    EXPECT_EQ(profile::read_value(text, "Paths", "E"), "\"x'");
}

TEST(ProfileWrite, CreatesTheSectionWithTheKeysInOrder) {
    EXPECT_EQ(profile::write_values("", "Paths", {{"WorkPath", "w"}, {"SourceFile", ""}, {"DestFile", "d"}}),
              "[Paths]\r\nWorkPath=w\r\nSourceFile=\r\nDestFile=d\r\n");
}

TEST(ProfileWrite, KeepsEverythingElseInPlaceAndAddsNewKeysAtTheEndOfTheirSection) {
    const std::string old_text =
        "; settings of zanver\n"
        "[Window]\n"
        "Left=10\n"
        "\n"
        "[paths]\n"
        "  sourcefile = old.ipp\n"
        "; the last folder\n"
        "Other = kept\n"
        "\n"
        "[Tail]\n"
        "X=1";
    const std::string expected =
        "; settings of zanver\r\n"
        "[Window]\r\n"
        "Left=10\r\n"
        "\r\n"
        "[paths]\r\n"
        "sourcefile=new.ipp\r\n"
        "; the last folder\r\n"
        "Other = kept\r\n"
        "WorkPath=C:\\s\\\r\n"
        "DestFile=new.ipp.ssl\r\n"
        "\r\n"
        "[Tail]\r\n"
        "X=1\r\n";
    EXPECT_EQ(profile::write_values(old_text, "Paths",
                                    {{"WorkPath", "C:\\s\\"}, {"SourceFile", "new.ipp"}, {"DestFile", "new.ipp.ssl"}}),
              expected);
}

TEST(ProfileWrite, PutsAMissingSectionAtTheEndOfTheFile) {
    EXPECT_EQ(profile::write_values("[Window]\r\nLeft=10", "Paths", {{"WorkPath", "w"}}),
              "[Window]\r\nLeft=10\r\n[Paths]\r\nWorkPath=w\r\n");
}

// A value holding a line end would end its key's line and could start another key: no
// text is made at all, so the caller keeps the old file. Every other value stays on its
// own key's line, and reading the text back finds no key that was not written.
TEST(ProfileWrite, AValueCanNeverBecomeALineOrKeyOfItsOwn) {
    const std::string old_text = "[Paths]\r\nWorkPath=w\r\nSourceFile=s\r\nDestFile=d\r\n";
    for (const char* forged : {"nofile.ipp\nDestFile=victim.txt", "a\rDestFile=victim.txt", "a\r\n[Other]"}) {
        SCOPED_TRACE(forged);
        EXPECT_FALSE(profile::can_store(forged));
        EXPECT_EQ(
            profile::write_values(old_text, "Paths", {{"WorkPath", "w"}, {"SourceFile", forged}, {"DestFile", "d"}}),
            std::nullopt);
    }
    for (const char* value :
         {"x DestFile=victim.txt", "DestFile=victim.txt", "[Paths]", ";x", "=", "a\tb", "\x01\x7F"}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(profile::can_store(value));
        const auto text =
            profile::write_values(old_text, "Paths", {{"WorkPath", value}, {"SourceFile", "s"}, {"DestFile", "d"}});
        ASSERT_TRUE(text);
        EXPECT_EQ(profile::read_value(*text, "Paths", "WorkPath"), value);
        EXPECT_EQ(profile::read_value(*text, "Paths", "DestFile"), "d");
        EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 4);  // the heading and three keys
    }
}

}  // namespace
