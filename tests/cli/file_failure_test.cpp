// How a file failure reads, and a failure no file is to blame for; every other way a file
// can fail is a row of the failure table.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

// The full stop is left off when the name already ends in a character sorting at or before ".".
TEST(FileFailure, MessageEndsWithoutASecondFullStop) {
    Sandbox box;
    const ProcessResult result = box.run({"--ruby", "draft.", "draft-"});

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Cannot open file draft.\nzanverc: Cannot open file draft-\n");
}

// A source too big to hold ends the program with the clear message and status 1, not with
// a crash or an exception name.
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
    EXPECT_EQ(result.err, "zanverc: huge.ipp is too big to read: the limit is 1 GiB, and 64 MiB for one line.\n");
    EXPECT_FALSE(box.exists("huge.ipp.ssl"));
}

}  // namespace
}  // namespace zanver::test
