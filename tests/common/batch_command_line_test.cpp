// The batch command line: which switch runs what, and the paths it sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/batch_command_line.h"

namespace zanver {
namespace {

using Verdict = BatchCommand::Verdict;

TEST(BatchCommandLine, Switches) {
    struct Case {
        std::vector<std::string> arguments;
        Verdict verdict;
        Dialect dialect;
        bool set_debug;
    };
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
        const BatchCommand command = examine_command_line(c.arguments);
        EXPECT_EQ(command.verdict, c.verdict);
        if (c.verdict == Verdict::convert) {
            EXPECT_EQ(command.dialect, c.dialect);
        }
        EXPECT_EQ(command.set_debug, c.set_debug);
        // Known or not, the switch comes with the paths set.
        EXPECT_EQ(command.source_path, c.arguments[1]);
        EXPECT_EQ(command.ssl_path, c.arguments[1] + ".ssl");
    }
}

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
        if (c.verdict == Verdict::interactive || c.verdict == Verdict::wrong_count) {
            EXPECT_EQ(command.source_path, "");
            EXPECT_EQ(command.ssl_path, "");
            EXPECT_FALSE(command.set_debug);
        }
    }
}

TEST(BatchCommandLine, SourcePathAndOutputPath) {
    // File names ignore case on Windows, so the source path is lower-cased there; elsewhere
    // another case names another file, so the path stays as typed.
    struct Case {
        std::string typed;
        std::string on_windows;
    };
    const std::string door = "\xD0\x94\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C";  // Cyrillic letters stay as they are
    const Case cases[] = {
        {"C:\\Scripts\\Door.IPP", "c:\\scripts\\door.ipp"},
        {"a.ipp", "a.ipp"},
        {"Dir/Sub/A.RB", "dir/sub/a.rb"},
        {door + ".IPP", door + ".ipp"},
        {"NAME", "name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
#ifdef _WIN32
        const std::string& expected = c.on_windows;
#else
        const std::string& expected = c.typed;
#endif
        for (const char* dialect_switch : {"/ipp", "+ruby"}) {
            const BatchCommand command = examine_command_line({dialect_switch, c.typed});
            EXPECT_EQ(command.source_path, expected);
            EXPECT_EQ(command.ssl_path, expected + ".ssl");
        }
    }
}

}  // namespace
}  // namespace zanver
