// Where zanverc looks for its lists when the system does not tell where it lives.
#include "cli/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zanver::test {
namespace {

TEST(ProgramFolder, ComesFromTheStartPathWhenTheSystemDoesNotTell) {
    const std::string current = std::filesystem::current_path().string();
    struct Case {
        std::string argv0;
        std::string folder;
    };
    const Case cases[] = {
        {"zanverc", ""},  // started through PATH: no folder to go by
        {"", ""},
        {"/opt/zanver/zanverc", "/opt/zanver/"},
        {"/zanverc", "/"},
        {"bin/zanverc", current + "/bin/"},
        {"../tools/zanverc", current + "/../tools/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv0);
        EXPECT_EQ(zanverc::start_path_folder(c.argv0), c.folder);
    }
}

TEST(ProgramFolder, IsTheExecutablesOwnFolderWheneverTheSystemTells) {
    const std::string folder = zanverc::program_folder("/nowhere/zanverc");
    EXPECT_EQ(folder, std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
}

}  // namespace
}  // namespace zanver::test
