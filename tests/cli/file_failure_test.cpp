// Files that cannot be read or written: the message, the exit status and what is left on disk.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

TEST(FileFailure, MissingSourceIsReportedAndWritesNoOutput) {
    Sandbox box;
    const ProcessResult result = box.run({"/ipp", "missing.ipp"});

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "zanverc: Cannot open file missing.ipp.\n");
    EXPECT_TRUE(box.work_files().empty());
}

// A folder in place of the source cannot be read either.
TEST(FileFailure, FolderAsSourceIsReportedAsUnreadable) {
    Sandbox box;
    std::filesystem::create_directory(box.at("scripts.ipp"));

    const ProcessResult result = box.run({"--ipp", "scripts.ipp"});

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Cannot open file scripts.ipp.\n");
    EXPECT_FALSE(box.exists("scripts.ipp.ssl"));
}

// Without its list nothing converts, and an output left from before stays as it was.
TEST(FileFailure, MissingListNamesItsFullPathAndLeavesTheOutputAlone) {
    for (const bool ruby : {false, true}) {
        Sandbox box;
        const std::string list = ruby ? "rubymain.txt" : "ippmain.txt";
        const std::string source = ruby ? "door.rb" : "demo.ipp";
        std::filesystem::remove(box.program_folder() / list);
        box.write(source, ruby ? ruby_source() : ipp_source());
        box.write(source + ".ssl", "kept\r\n");

        const ProcessResult result = box.run({ruby ? "/ruby" : "/ipp", source});

        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "zanverc: Cannot open file " + (box.program_folder() / list).string() + ".\n");
        EXPECT_EQ(box.read(source + ".ssl"), "kept\r\n");
    }
}

TEST(FileFailure, MissingListFileOptionConvertsNoneOfTheSources) {
    Sandbox box;
    box.write("a.ipp", ipp_source());
    box.write("b.ipp", ipp_source());

    const ProcessResult result = box.run({"--ipp", "--list", "no/such.txt", "a.ipp", "b.ipp"});

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Cannot open file no/such.txt.\n");
    EXPECT_EQ(box.work_files(), (std::vector<std::string>{"a.ipp", "b.ipp"}));
}

TEST(FileFailure, OutputInAMissingFolderCannotBeCreated) {
    Sandbox box;
    box.write("demo.ipp", ipp_source());

    const ProcessResult result = box.run({"--ipp", "-o", "nowhere/demo.ssl", "demo.ipp"});

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "zanverc: Cannot create file nowhere/demo.ssl.\n");
    EXPECT_FALSE(box.exists("nowhere"));
}

// In the batch form the output sits beside the source; a folder of that name blocks it.
TEST(FileFailure, OutputNameTakenByAFolderCannotBeCreated) {
    Sandbox box;
    box.write("door.rb", ruby_source());
    std::filesystem::create_directory(box.at("door.rb.ssl"));

    const ProcessResult result = box.run({"/ruby", "door.rb"});

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Cannot create file door.rb.ssl.\n");
    EXPECT_TRUE(std::filesystem::is_directory(box.at("door.rb.ssl")));
}

// The full stop is left off when the name already ends in a character sorting at or before ".".
TEST(FileFailure, MessageEndsWithoutASecondFullStop) {
    Sandbox box;
    const ProcessResult result = box.run({"--ruby", "draft.", "draft-"});

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Cannot open file draft.\nzanverc: Cannot open file draft-\n");
}

// Running out of memory ends the program with a message and status 1, not with a crash.
TEST(FileFailure, OutOfMemoryIsReportedNotCrashedOn) {
#ifdef ZANVERC_SANITIZED
    GTEST_SKIP() << "sanitizers reserve more address space than the cap allows";
#endif
#ifdef _WIN32
    GTEST_SKIP() << "the memory cap is a POSIX resource limit";
#endif
    Sandbox box;
    box.write("huge.ipp", "");
    std::filesystem::resize_file(box.at("huge.ipp"), std::uintmax_t{1} << 30);  // sparse, costs no disk

    const ProcessResult result = box.run_limited({"/ipp", "huge.ipp"}, std::size_t{256} << 20);

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("zanverc: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("alloc"), std::string::npos) << result.err;
    EXPECT_FALSE(box.exists("huge.ipp.ssl"));
}

}  // namespace
}  // namespace zanver::test
