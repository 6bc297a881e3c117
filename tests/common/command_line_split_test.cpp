/*
 * Checks split_command_line against the shared table of split cases, where each line yields the
 * items after the program's path. It also checks that, outside Windows, program_arguments takes
 * argv as given and drops argv[0].
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/command_line_split.h"
#include "tests/support/split_cases.h"

namespace {

using Items = std::vector<std::string>;

using zanver::test::SplitCase;

class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesTheItemsAfterTheProgramPath) {
    EXPECT_EQ(zanver::split_command_line(GetParam().line), GetParam().items) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitCommandLine, ::testing::ValuesIn(zanver::test::split_cases()));

TEST(ProgramArguments, TakeArgvAsGivenOutsideWindows) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows reads the command line the system keeps";
#else
    char program[] = "zanver";
    char dialect[] = "/ipp";
    char quoted[] = "\"a b\".ipp";
    char empty[] = "";
    char after[] = "c";
    // With argc 5 and a null pointer after the last entry, the empty entry must come back as an
    // item of its own, and the quotes stay in the text because argv is not split again.
    char* argv[] = {program, dialect, quoted, empty, after, nullptr};
    EXPECT_EQ(zanver::program_arguments(5, argv), (Items{"/ipp", "\"a b\".ipp", "", "c"}));
#endif
}

}  // namespace
