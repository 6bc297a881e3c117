// The batch command line: which switch runs what, and the paths it sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/batch.h"
#include "engine/platform.h"
#include "engine/text_ops.h"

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
    const std::string typed[] = {"C:\\Scripts\\Door.IPP", "a.ipp", "Dir/Sub/A.RB", "\xD0\x94\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C.IPP", "NAME"};
    for (const auto& source : typed) {
        SCOPED_TRACE(source);
        const BatchCommand command = examine_command_line({"/ipp", source});
        // Windows file names ignore case, so the path may be lower-cased there; elsewhere
        // that would name another file, so it is kept as typed.
        const std::string expected = platform::paths_ignore_case ? text::lower_case(source) : source;
        EXPECT_EQ(command.source_path, expected);
        EXPECT_EQ(command.ssl_path, expected + ".ssl");
    }
#ifndef _WIN32
    EXPECT_EQ(examine_command_line({"+ruby", "Dir/A.RB"}).source_path, "Dir/A.RB");
#else
    EXPECT_EQ(examine_command_line({"+ruby", "Dir\\A.RB"}).source_path, "dir\\a.rb");
#endif
}

}  // namespace
}  // namespace zanver
