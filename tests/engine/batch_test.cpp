// The batch command line: which switch runs what, and the paths it sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/batch.h"

namespace zanver {
namespace {

using Verdict = BatchCommand::Verdict;

// A slash switch matches in any case. A plus switch selects its dialect in any case, but it sets
// set_debug only when written in lower case: "+ipp" turns debug on, while "+IPP" and "+Ipp" do
// not.
TEST(BatchCommandLine, Switches) {
    struct Case {
        std::vector<std::string> arguments;
        Verdict verdict;
        Dialect dialect;
        bool set_debug;
    };
    // The wrong_switch rows carry Dialect::ipp only to fill the field. The dialect is compared
    // only for rows that convert.
    const Case cases[] = {
        {{"/ipp", "a.ipp"}, Verdict::convert, Dialect::ipp, false},
        {{"/IPP", "a.ipp"}, Verdict::convert, Dialect::ipp, false},
        {{"/iPp", "a.ipp"}, Verdict::convert, Dialect::ipp, false},
        {{"+ipp", "a.ipp"}, Verdict::convert, Dialect::ipp, true},
        {{"+IPP", "a.ipp"}, Verdict::convert, Dialect::ipp, false},  // selects ipp, but no debug
        {{"+Ipp", "a.ipp"}, Verdict::convert, Dialect::ipp, false},
        {{"/ruby", "a.rb"}, Verdict::convert, Dialect::ruby, false},
        {{"/RUBY", "a.rb"}, Verdict::convert, Dialect::ruby, false},
        {{"+ruby", "a.rb"}, Verdict::convert, Dialect::ruby, true},
        {{"+Ruby", "a.rb"}, Verdict::convert, Dialect::ruby, false},
        {{"ipp", "a"}, Verdict::wrong_switch, Dialect::ipp, false},
        {{"/ip", "a"}, Verdict::wrong_switch, Dialect::ipp, false},
        {{"-ipp", "a"}, Verdict::wrong_switch, Dialect::ipp, false},
        {{"/ipp ", "a"}, Verdict::wrong_switch, Dialect::ipp, false},
        {{"+rubyx", "a"}, Verdict::wrong_switch, Dialect::ipp, false},
        {{"/\xD0\xB8pp", "a"}, Verdict::wrong_switch, Dialect::ipp, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        // Each row has exactly two arguments, so every row gets past the count check and reaches
        // the switch.
        const BatchCommand command = examine_command_line(c.arguments);
        EXPECT_EQ(command.verdict, c.verdict);
        if (c.verdict == Verdict::convert) {
            EXPECT_EQ(command.dialect, c.dialect);
        }
        // set_debug is compared for every row. A rejected switch must therefore leave it false,
        // even "+rubyx", which begins with a known debug switch.
        EXPECT_EQ(command.set_debug, c.set_debug);
        // Known or not, the switch comes with the paths set.
        EXPECT_EQ(command.source_path, c.arguments[1]);
        // For example, "a.ipp" gives "a.ipp.ssl", and this holds even when the switch is rejected.
        EXPECT_EQ(command.ssl_path, c.arguments[1] + ".ssl");
    }
}

// Counting stops at the first empty argument, and the count must come to exactly two. An empty
// first argument means interactive whatever follows, and {"/ipp", "a", "", "b"} counts two and
// converts. A wrong switch is noticed only once the count is right.
TEST(BatchCommandLine, ArgumentCount) {
    struct Case {
        std::vector<std::string> arguments;
        Verdict verdict;
    };
    const Case cases[] = {
        {{}, Verdict::interactive},
        {{""}, Verdict::interactive},                  // counting stops at the first empty argument
        {{"", "/ipp", "a"}, Verdict::interactive},
        {{"/ipp"}, Verdict::wrong_count},
        {{"a.ipp"}, Verdict::wrong_count},
        {{"/ipp", "", "a"}, Verdict::wrong_count},
        {{"/ipp", "a", "b"}, Verdict::wrong_count},
        {{"/ipp", "a", "b", "c"}, Verdict::wrong_count},
        {{"/ipp", "a", "", "b"}, Verdict::convert},
        {{"bad", "a", ""}, Verdict::wrong_switch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const BatchCommand command = examine_command_line(c.arguments);
        EXPECT_EQ(command.verdict, c.verdict);
        // When the count decides the verdict, no paths are set and debug stays off. A wrong_switch
        // verdict still sets the paths, as the Switches test shows.
        if (c.verdict == Verdict::interactive || c.verdict == Verdict::wrong_count) {
            EXPECT_EQ(command.source_path, "");
            EXPECT_EQ(command.ssl_path, "");
            EXPECT_FALSE(command.set_debug);
        }
    }
}

// The expected source paths follow how the platform treats file names.
TEST(BatchCommandLine, SourcePathAndOutputPath) {
    struct Case {
        std::string typed;
        std::string source_path;
        std::string ssl_path;
    };
    // The lower-casing touches only Latin capitals, so these multi-byte letters must pass through
    // byte for byte on both platforms.
    const std::string door = "\xD0\x94\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C";  // Cyrillic letters stay as they are
#ifdef _WIN32
    // File names ignore case here, so the source path is lower-cased.
    const Case cases[] = {
        {"C:\\Scripts\\Door.IPP", "c:\\scripts\\door.ipp", "c:\\scripts\\door.ipp.ssl"},
        {"a.ipp", "a.ipp", "a.ipp.ssl"},
        {"Dir/Sub/A.RB", "dir/sub/a.rb", "dir/sub/a.rb.ssl"},
        {door + ".IPP", door + ".ipp", door + ".ipp.ssl"},
        {"NAME", "name", "name.ssl"},
    };
#else
    // Another case names another file here, so the source path stays as typed.
    const Case cases[] = {
        {"C:\\Scripts\\Door.IPP", "C:\\Scripts\\Door.IPP", "C:\\Scripts\\Door.IPP.ssl"},
        {"a.ipp", "a.ipp", "a.ipp.ssl"},
        {"Dir/Sub/A.RB", "Dir/Sub/A.RB", "Dir/Sub/A.RB.ssl"},
        {door + ".IPP", door + ".IPP", door + ".IPP.ssl"},
        {"NAME", "NAME", "NAME.ssl"},
    };
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The same typed path is run under a slash switch and under a plus switch, to show that
        // the path handling does not depend on the switch.
        for (const char* dialect_switch : {"/ipp", "+ruby"}) {
            const BatchCommand command = examine_command_line({dialect_switch, c.typed});
            EXPECT_EQ(command.source_path, c.source_path);
            EXPECT_EQ(command.ssl_path, c.ssl_path);
        }
    }
}

}  // namespace
}  // namespace zanver
