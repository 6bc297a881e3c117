#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/command_line.h"

namespace {

using Items = std::vector<std::string>;

struct SplitCase {
    std::string line;
    Items items;
};

class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesTheItemsAfterTheProgramPath) {
    EXPECT_EQ(zanver::ui::split_command_line(GetParam().line), GetParam().items) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLine,
    ::testing::Values(
        SplitCase{"zanver.exe", {}},
        SplitCase{"", {}},
        SplitCase{"zanver.exe /ipp a.ipp", {"/ipp", "a.ipp"}},
        SplitCase{"\"C:\\Program Files\\zanver.exe\" /ipp a.ipp", {"/ipp", "a.ipp"}},
        // every byte from 1 to 32 separates, runs of them count once
        SplitCase{"z\t/ipp\x01\x1f  a.ipp\r\n", {"/ipp", "a.ipp"}},
        // quotes group text with separators in it, and are removed wherever they stand
        SplitCase{"z /ipp \"C:\\my scripts\\a.ipp\"", {"/ipp", "C:\\my scripts\\a.ipp"}},
        SplitCase{"z /ipp C:\\\"my scripts\"\\a.ipp", {"/ipp", "C:\\my scripts\\a.ipp"}},
        SplitCase{"z a\"b\"c \"d\"\"e\"", {"abc", "de"}},
        // an unterminated quote runs to the end of the line, separators included
        SplitCase{"z /ipp \"a b\tc", {"/ipp", "a b\tc"}},
        // a pair of quotes standing alone is no item
        SplitCase{"z \"\" /ipp \"\" a.ipp", {"/ipp", "a.ipp"}},
        SplitCase{"z /ipp \"\"\"\" a.ipp", {"/ipp", "a.ipp"}},
        // a lone quote at the end is an empty item: counting stops there
        SplitCase{"z /ipp \" ", {"/ipp", " "}},
        SplitCase{"z /ipp \"", {"/ipp"}},
        SplitCase{"z \" b", {" b"}},
        // a quote has no escape character
        SplitCase{"z a\\\"b c\\\"", {"a\\b c\\"}},
        // the line ends at a zero byte
        SplitCase{std::string("z /ipp\0a.ipp", 12), {"/ipp"}},
        // bytes of 128 and above are text (UTF-8 names)
        SplitCase{"z /ipp \xd1\x84.ipp", {"/ipp", "\xd1\x84.ipp"}},
        SplitCase{"z +ruby b.rb c", {"+ruby", "b.rb", "c"}}));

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
    EXPECT_EQ(zanver::ui::program_arguments(5, argv), (Items{"/ipp", "\"a b\".ipp", "", "c"}));
#endif
}

}  // namespace
