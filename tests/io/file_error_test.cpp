// File failure messages and the full stop the user reads them with.
#include "io/file_error.h"

#include <gtest/gtest.h>

#include <string>

#include "io/quoted_name.h"

namespace zanver {
namespace {

// Each case checks that `error_message` and a `FileError` built from the same failure and name
// give one text, and that the name goes in literally: "%s" is not read as a format, and an empty
// name leaves the trailing space.
TEST(FileError, MessagesNameTheFileAsGiven) {
    struct Case {
        FileFailure failure;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {FileFailure::cannot_open, "C:\\Games\\ippmain.txt", "Cannot open file C:\\Games\\ippmain.txt"},
        {FileFailure::cannot_create, "out\\a.ipp.ssl", "Cannot create file out\\a.ipp.ssl"},
        {FileFailure::unable_to_write, "a.ssl", "Unable to write to a.ssl"},
        {FileFailure::cannot_open, "%s", "Cannot open file %s"},
        {FileFailure::cannot_open, "", "Cannot open file "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // None of these names holds a control byte, so quoting leaves each one as it stands.
        EXPECT_EQ(error_message(c.failure, c.file), c.message);
        const FileError error(c.failure, c.file);
        EXPECT_EQ(std::string(error.what()), c.message);
        EXPECT_EQ(error.failure(), c.failure);
        // `file_name()` returns the name as given, not the shown form.
        EXPECT_EQ(error.file_name(), c.file);
    }
    // The template keeps "%s" where the name goes, one per failure kind.
    EXPECT_STREQ(FileError(FileFailure::cannot_open, "x").message_template(), "Cannot open file %s");
    EXPECT_STREQ(FileError(FileFailure::cannot_create, "x").message_template(), "Cannot create file %s");
    EXPECT_STREQ(FileError(FileFailure::unable_to_write, "x").message_template(), "Unable to write to %s");
}

// `with_full_stop` adds '.' unless the last byte, taken as unsigned, is at most '.' (0x2E). For
// example, ',' (0x2C) and ' ' (0x20) stop it, while '/' (0x2F), letters, digits and any byte from
// 0x80 up get the stop.
TEST(FileError, AFullStopGoesOnUnlessTheLastByteSortsAtOrBeforeIt) {
    struct Case {
        std::string message;
        std::string shown;
    };
    const Case cases[] = {
        {"Cannot open file a.txt", "Cannot open file a.txt."},
        {"Cannot open file a.", "Cannot open file a."},
        {"Cannot open file a,", "Cannot open file a,"},    // ',' is 0x2C
        {"Cannot open file (a)", "Cannot open file (a)"},  // ')' is 0x29
        {"Cannot open file a-", "Cannot open file a-"},    // '-' is 0x2D
        {"Cannot open file ", "Cannot open file "},        // ' ' is 0x20
        {"Cannot open file a!", "Cannot open file a!"},
        {"Cannot open file a/", "Cannot open file a/."},  // '/' is 0x2F, just after '.'
        {"Cannot open file 0", "Cannot open file 0."},
        {"Cannot open file C:\\", "Cannot open file C:\\."},
        {"Cannot open file \xF4\xE0\xE9\xEB", "Cannot open file \xF4\xE0\xE9\xEB."},  // bytes compare unsigned
        {"Cannot open file \x80", "Cannot open file \x80."},
        {"Cannot open file \xD0\xBB", "Cannot open file \xD0\xBB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(with_full_stop(c.message), c.shown);
    }
    // With no last byte to test, an empty message gets the stop.
    EXPECT_EQ(with_full_stop(""), ".");
    EXPECT_EQ(with_full_stop(FileError(FileFailure::cannot_create, "out.ssl").what()), "Cannot create file out.ssl.");
    // "dir/." already ends in '.', so no second stop is added.
    EXPECT_EQ(with_full_stop(FileError(FileFailure::unable_to_write, "dir/.").what()), "Unable to write to dir/.");
}

// Names with control bytes are quoted as GNU ls quotes them, so no name can start a line of
// its own in a message or carry a terminal control sequence; every other name stays as it is.
TEST(QuotedName, ControlBytesAreEscapedInsideDollarQuotes) {
    struct Case {
        std::string name;
        std::string shown;
    };
    // Only names with control bytes change. They become $'...' with backslash escapes, and a quote
    // or backslash inside is escaped too. A byte with no short escape becomes three octal digits:
    // 0x7F gives \177, and the two-byte C1 sequence gives \302\233.
    const Case cases[] = {
        {"door.ipp", "door.ipp"},
        {"it's a \\ name.ipp", "it's a \\ name.ipp"},      // nothing to quote: as it stands
        {"\xF4\xE0\xE9\xEB.ipp", "\xF4\xE0\xE9\xEB.ipp"},  // Windows-1251 letters
        {"\xD1\x84.ipp", "\xD1\x84.ipp"},                  // UTF-8 letters
        {"door\ninjected.ipp:7:1: error: forged\nx.ipp", "$'door\\ninjected.ipp:7:1: error: forged\\nx.ipp'"},
        {"a\rb", "$'a\\rb'"},
        {"\x1B[2J.ipp", "$'\\e[2J.ipp'"},
        {"tab\there's", "$'tab\\there\\'s'"},
        {std::string("nul\0x", 5), "$'nul\\000x'"},
        {"del\x7F", "$'del\\177'"},
        {"c1\xC2\x9B"
         "2J",
         "$'c1\\302\\2332J'"},  // CSI as UTF-8
        {"back\\slash\a", R"($'back\\slash\a')"},
        {"\b\v\f\x01", R"($'\b\v\f\001')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(quoted_name(c.name), c.shown);
        // `needs_quoting` is true exactly when quoting would change the name.
        EXPECT_EQ(needs_quoting(c.name), c.name != c.shown);
        // No CR, LF or ESC byte survives in quoted output.
        EXPECT_EQ(quoted_name(c.name).find_first_of("\r\n\x1B"), std::string::npos);
    }
}

// `what()` shows the name quoted while `file_name()` keeps the raw bytes, so a newline in a name
// cannot forge a second message line.
TEST(FileError, MessagesShowNamesQuotedAndFillInTheLine) {
    const FileError forged(FileFailure::cannot_open, "a\nzanverc: b.ipp");
    EXPECT_EQ(std::string(forged.what()), "Cannot open file $'a\\nzanverc: b.ipp'");
    EXPECT_EQ(forged.file_name(), "a\nzanverc: b.ipp");
    EXPECT_EQ(error_message(FileFailure::output_is_list, "L"), "L is the list in use; nothing written.");
    EXPECT_EQ(error_message(FileFailure::out_of_memory, "a.ipp"), "Not enough memory for a.ipp");
    // The third argument is the source line. It is already filled into the template, so only "%s"
    // for the name is left.
    const FileError grows(FileFailure::line_grows, "one_a.ipp", 7);
    EXPECT_EQ(std::string(grows.what()),
              "one_a.ipp: the replacement list grows line 7 past the limit of 64 MiB for one line");
    EXPECT_STREQ(grows.message_template(),
                 "%s: the replacement list grows line 7 past the limit of 64 MiB for one line");
    // The message ends in 't', a byte above '.', so the stop is added.
    EXPECT_EQ(with_full_stop(grows.what()), std::string(grows.what()) + ".");
}

}  // namespace
}  // namespace zanver
