// What zanverc.exe does with an output that cannot simply be replaced on Windows: one with a
// second name (a hard link) or held open by another program is written in place, whole;
// and device names in every spelling are no file.
#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

namespace fs = std::filesystem;

// The number of names the system gives the file.
DWORD names_of(const fs::path& file) {
    const HANDLE handle = CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    return known ? info.nNumberOfLinks : 0;
}

TEST(WindowsInPlace, AHardLinkedOutputIsWrittenInPlaceSoBothNamesSeeIt) {
    Sandbox box;
    box.write("door.ipp", ipp_source_of(300000));
    box.write("out.ssl", "old\r\n");
    fs::create_hard_link(box.at("out.ssl"), box.at("second.ssl"));
    ASSERT_EQ(names_of(box.at("out.ssl")), 2u);
    const ProcessResult result = box.run({"--ipp", "-o", "out.ssl", "door.ipp"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::string written = box.read("out.ssl");
    EXPECT_NE(written.find("line 4000"), std::string::npos);
    EXPECT_TRUE(box.read("second.ssl") == written);
    EXPECT_EQ(names_of(box.at("out.ssl")), 2u);
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"door.ipp", "out.ssl", "second.ssl"}));
}

TEST(WindowsInPlace, AnOutputHeldOpenByAnotherProgramIsWrittenWhole) {
    Sandbox box;
    box.write("door.ipp", ipp_source_of(300000));
    box.write("out.ssl", "old output held open\r\n");
    // Another program reading it, as an editor does: it lets others read and write, not
    // delete or rename, so the output cannot be replaced by a rename.
    const HANDLE held = CreateFileW(box.at("out.ssl").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ProcessResult result = box.run({"--ipp", "-o", "out.ssl", "door.ipp"});
    CloseHandle(held);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::string written = box.read("out.ssl");
    EXPECT_NE(written.find("line 4000"), std::string::npos);
    EXPECT_EQ(written.find("held open"), std::string::npos);
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"door.ipp", "out.ssl"}));
}

TEST(WindowsInPlace, DeviceNamesInEverySpellingAreNoFile) {
    Sandbox box;
    box.write("a.ipp", ipp_source());
    fs::create_directory(box.at("sub"));
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--ipp", "nul:"}, "Cannot open file nul:."},
        {{"--ipp", "NUL:"}, "Cannot open file NUL:."},
        {{"--ipp", "sub\\con:"}, "Cannot open file sub\\con:."},
        {{"--ipp", "NUL.txt"}, "Cannot open file NUL.txt."},
        {{"--ipp", "COM1"}, "Cannot open file COM1."},
        // A name ending in a full stop gets no second one.
        {{"--ipp", "nul."}, "Cannot open file nul."},
        {{"--ipp", "-o", "nul:", "a.ipp"}, "Cannot create file nul:."},
        {{"--ipp", "-o", "sub\\aux:", "a.ipp"}, "Cannot create file sub\\aux:."},
        {{"--ipp", "-o", "lpt1:", "a.ipp"}, "Cannot create file lpt1:."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const ProcessResult result = box.run(c.arguments);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, std::string("zanverc: ") + c.message + "\n");
        EXPECT_EQ(box.work_files(), (std::vector<std::string>{"a.ipp", "sub"}));
    }
}

}  // namespace
}  // namespace zanver::test
