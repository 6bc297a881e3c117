// The batch command line: how a line splits into arguments, which switch runs what, and
// the paths it sets.
#include "common/batch_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wide_text.h"
#include "tests/support/split_cases.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>
#endif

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
        {{""}, Verdict::interactive},  // counting stops at the first empty argument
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

namespace zanver {
namespace {

using Items = std::vector<std::string>;
using test::SplitCase;

class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesTheItemsAfterTheProgramPath) {
    EXPECT_EQ(split_command_line(GetParam().line), GetParam().items) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitCommandLine, ::testing::ValuesIn(test::split_cases()));

// Lines as the system's rules split them, the program's own path first.
const std::vector<SplitCase>& system_rule_cases() {
    static const std::vector<SplitCase> cases = {
        {"", {}},
        {"zanverc.exe", {}},
        {"zanverc --ipp a.ipp", {"--ipp", "a.ipp"}},
        {"z  \t--ipp\t a.ipp  ", {"--ipp", "a.ipp"}},
        // the program's path: quoted up to its closing quote, backslashes as they stand
        {R"("C:\Program Files\z.exe" --ipp)", {"--ipp"}},
        {R"("C:\a b\"z --ipp)", {"z", "--ipp"}},
        {R"(C:\x\z.exe\" --ipp)", {"--ipp"}},
        // only spaces and TABs separate
        {"z a\x01"
         "b\rc",
         {"a\x01"
          "b\rc"}},
        // "" is an empty item, also at the end
        {R"(z --ipp "" b.ipp)", {"--ipp", "", "b.ipp"}},
        {R"(z --ipp "")", {"--ipp", ""}},
        // quotes group and join the text around them
        {R"(z "a b" c"d e"f)", {"a b", "cd ef"}},
        {"z \"a b", {"a b"}},
        // backslashes: doubled before a quote they halve, odd ones escape it, others stay
        {R"(z a\\b d"e f"g h)", {R"(a\\b)", "de fg", "h"}},
        {R"(z a\\\"b c d)", {R"(a\"b)", "c", "d"}},
        {R"(z a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
        {R"(z "C:\my scripts\\" x)", {R"(C:\my scripts\)", "x"}},
        {R"(z \"a\")", {R"("a")"}},
        // two quotes inside a quoted stretch stand for one and end the stretch
        {R"(z "a""b c")", {"a\"b", "c"}},
        {R"(z a"b"" c d)", {"ab\"", "c", "d"}},
        {R"(z """a b""")", {"\"a", "b\""}},
        {R"(z """")", {"\""}},
        // the line ends at a zero byte; bytes of 128 and above are text
        {std::string("z a\0b", 5), {"a"}},
        {"z \xd1\x84.ipp", {"\xd1\x84.ipp"}},
    };
    return cases;
}

class SplitBySystemRules : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitBySystemRules, GivesTheItemsAfterTheProgramPath) {
    EXPECT_EQ(split_command_line_by_system_rules(GetParam().line), GetParam().items) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitBySystemRules, ::testing::ValuesIn(system_rule_cases()));

#ifdef _WIN32
// The system's own splitter agrees on every line of both tables.
TEST(SplitBySystemRules, AgreesWithCommandLineToArgvW) {
    std::vector<SplitCase> cases = system_rule_cases();
    cases.insert(cases.end(), test::split_cases().begin(), test::split_cases().end());
    for (const SplitCase& c : cases) {
        const std::string line = c.line.substr(0, c.line.find('\0'));
        if (line.empty()) continue;  // the system names the running program then
        const int size = MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide.data(), size);
        int count = 0;
        wchar_t** items = CommandLineToArgvW(wide.c_str(), &count);
        ASSERT_NE(items, nullptr) << line;
        Items expected;
        for (int i = 1; i < count; ++i) expected.push_back(platform::utf8_from_wide(items[i]));
        LocalFree(items);
        EXPECT_EQ(split_command_line_by_system_rules(line), expected) << line;
    }
}
#endif

TEST(ProgramArguments, TakeArgvAsGivenOutsideWindows) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows reads the command line the system keeps";
#else
    char program[] = "zanver";
    char dialect[] = "/ipp";
    char quoted[] = "\"a b\".ipp";
    char empty[] = "";
    char after[] = "c";
    char* argv[] = {program, dialect, quoted, empty, after, nullptr};
    for (const OptionLineRules rules : {OptionLineRules::batch, OptionLineRules::system})
        EXPECT_EQ(program_arguments(5, argv, rules), (Items{"/ipp", "\"a b\".ipp", "", "c"}));
#endif
}

}  // namespace
}  // namespace zanver
