// The window's run, held whole in memory, under a memory cap: whichever allocation meets the
// cap, the run ends in "Not enough memory" (or "too big"), never in a library's own failure.
#include <gtest/gtest.h>

#include <string>

#include "io/buffered_run.h"
#include "io/file_error.h"
#include "tests/support/temp_folder.h"

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace zanver {
namespace {

// The address space this process has mapped now.
std::size_t mapped_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

enum Outcome { converted = 0, out_of_memory = 1, other_failure = 2, library_failure = 3 };

constexpr std::size_t source_bytes = std::size_t{24} << 20;
constexpr const char* cap_variable = "ZANVER_TEST_HELD_RUN_CAP";
constexpr const char* folder_variable = "ZANVER_TEST_HELD_RUN_FOLDER";

// One run under a cap of `eighths` eighths of the source above what is mapped now.
Outcome run_under_cap(const std::string& folder, std::size_t eighths) {
    const std::size_t cap = mapped_bytes() + source_bytes / 8 * eighths;
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
    try {
        Conversion conversion;
        QuietHost host;
        convert(Dialect::ipp, conversion, {folder + "/big.ipp", folder + "/big.ssl"}, host);
    } catch (const FileError& error) {
        return error.failure() == FileFailure::out_of_memory || error.failure() == FileFailure::too_big ? out_of_memory
                                                                                                        : other_failure;
    } catch (...) {
        return library_failure;
    }
    return converted;
}

// Each run is a fresh start of this test program, doing only that run: memory the tests
// before this one left free (a finished thread's heap, above all, which grows without
// mapping more) would otherwise take the run's blocks without the cap noticing.
TEST(HeldRunMemory, EveryCapEndsInTheProgramsOwnMessage) {
    if (const char* eighths = std::getenv(cap_variable))
        _exit(run_under_cap(std::getenv(folder_variable), std::stoul(eighths)));
    test::TempFolder folder;
    std::string text = "program big;\r\nVar\r\nfunction f;\r\n";
    text.reserve(source_bytes + 64);
    for (std::size_t i = 0; text.size() < source_bytes; ++i) text += "  display_msg('" + std::to_string(i) + "');\r\n";
    test::write_bytes(folder.file("big.ipp"), text);
    text = std::string();
    int memory_failures = 0;
    // From a cap that barely holds the source to one that holds the whole run.
    for (std::size_t eighths = 6; eighths <= 40; eighths += 2) {
        SCOPED_TRACE("cap of " + std::to_string(eighths) + "/8 of the source");
        const pid_t child = fork();
        if (child == 0) {
            setenv(cap_variable, std::to_string(eighths).c_str(), 1);
            setenv(folder_variable, folder.path().string().c_str(), 1);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            execl("/proc/self/exe", "io_tests", "--gtest_filter=HeldRunMemory.EveryCapEndsInTheProgramsOwnMessage",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
        ASSERT_NE(WEXITSTATUS(status), 127) << "the test program could not be started again";
        EXPECT_NE(WEXITSTATUS(status), library_failure);
        EXPECT_NE(WEXITSTATUS(status), other_failure);
        if (WEXITSTATUS(status) == out_of_memory) ++memory_failures;
    }
    EXPECT_GT(memory_failures, 0) << "no cap was tight enough";
}

}  // namespace
}  // namespace zanver
#endif
