// What zanverc does where a careless run would lose or forge something: a tree walk that
// cannot reach part of the tree, files that depend on each other through a linked folder,
// names that would break a report line, help that cannot be written, and an output that
// is the list in use.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

namespace fs = std::filesystem;

bool has_line_starting(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0 || text.find("\n" + start) != std::string::npos;
}

// Each path the walk cannot reach is named and counted; what it can reach is converted.
TEST(SafetyRecursive, EveryPathTheWalkCannotReachIsAFailure) {
    Sandbox box;
    fs::create_directories(box.at("t/sub"));
    box.write("t/a.ipp", ipp_source());
    box.write("t/sub/b.ipp", ipp_source());
    fs::create_symlink("gone.ipp", box.at("t/dangling.ipp"));
    fs::create_symlink("gone", box.at("t/dangling-notes"));  // not a source: nothing to say
    fs::create_symlink("loop.IPP", box.at("t/loop.IPP"));

    const ProcessResult result = box.run({"--ipp", "-r", "-v", "t"});

    EXPECT_EQ(result.exit_status, 1) << result.err;
    EXPECT_NE(result.err.find("zanverc: Cannot open file t/dangling.ipp.\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("zanverc: Cannot open file t/loop.IPP.\n"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("dangling-notes"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("total: 2 of 4 files converted"), std::string::npos) << result.err;
    EXPECT_EQ(box.read("t/a.ipp.ssl"), ipp_expected());
    EXPECT_EQ(box.read("t/sub/b.ipp.ssl"), ipp_expected());
}

TEST(SafetyRecursive, AFolderThatCannotBeListedOrEnteredIsAFailure) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    Sandbox box;
    fs::create_directories(box.at("t/noexec"));
    fs::create_directories(box.at("t/noread"));
    box.write("t/a.ipp", ipp_source());
    box.write("t/noexec/b.ipp", ipp_source());
    box.write("t/noread/c.ipp", ipp_source());
    ::chmod(box.at("t/noexec").c_str(), 0600);  // listed, not entered
    ::chmod(box.at("t/noread").c_str(), 0300);  // entered, not listed

    const ProcessResult result = box.run({"--ipp", "-r", "-v", "t"});
    ::chmod(box.at("t/noexec").c_str(), 0700);
    ::chmod(box.at("t/noread").c_str(), 0700);

    EXPECT_EQ(result.exit_status, 1) << result.err;
    EXPECT_NE(result.err.find("zanverc: Cannot open file t/noexec/b.ipp.\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("zanverc: Cannot open file t/noread.\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("total: 1 of 3 files converted"), std::string::npos) << result.err;
    EXPECT_EQ(box.read("t/a.ipp.ssl"), ipp_expected());
}

// Below the system's path length limit the walk cannot name an entry at all.
TEST(SafetyRecursive, APathPastTheLengthLimitIsAFailure) {
    Sandbox box;
    fs::create_directories(box.at("t"));
    box.write("t/a.ipp", ipp_source());
    // Folders of 200 bytes, made one inside the other through open folders, past 4096 bytes.
    const std::string step(200, 'd');
    int folder = ::open(box.at("t").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    for (int depth = 0; depth < 25; ++depth) {
        ASSERT_EQ(::mkdirat(folder, step.c_str(), 0700), 0);
        const int inner = ::openat(folder, step.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(folder);
        ASSERT_GE(inner, 0);
        folder = inner;
    }
    const int deep = ::openat(folder, "deep.ipp", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(deep, 0);
    ::close(deep);
    ::close(folder);

    const ProcessResult result = box.run({"--ipp", "-r", "-v", "t"});
    // std::filesystem cannot remove what it cannot name; rm walks by open folders.
    ASSERT_EQ(std::system(("rm -rf '" + box.at("t/" + step).string() + "'").c_str()), 0);

    EXPECT_EQ(result.exit_status, 1) << result.err;
    EXPECT_NE(result.err.find("zanverc: Cannot open file t/dd"), std::string::npos) << result.err.substr(0, 300);
    EXPECT_NE(result.err.find("total: 1 of 2 files converted"), std::string::npos);
    EXPECT_EQ(box.read("t/a.ipp.ssl"), ipp_expected());
}

// d2 is d1: the second file reads what the first writes, so they go one after the other.
TEST(SafetyChains, ALinkedFolderIsTheSameFolder) {
    Sandbox box;
    fs::create_directory(box.at("d1"));
    fs::create_directory_symlink("d1", box.at("d2"));
    box.write("d1/a", ipp_source());
    Sandbox reference;
    reference.write("a", ipp_source());
    ASSERT_EQ(reference.run({"--ipp", "a"}).exit_status, 0);
    ASSERT_EQ(reference.run({"--ipp", "a.ssl"}).exit_status, 0);

    for (int run = 0; run < 10; ++run) {
        fs::remove(box.at("d1/a.ssl"));
        fs::remove(box.at("d1/a.ssl.ssl"));
        const ProcessResult result = box.run({"--ipp", "d1/a", "d2/a.ssl"});
        ASSERT_EQ(result.exit_status, 0) << "run " << run << ": " << result.err;
        ASSERT_EQ(box.read("d1/a.ssl.ssl"), reference.read("a.ssl.ssl")) << "run " << run;
    }
}

// Control bytes in a name are escaped, so no name starts a report line of its own.
TEST(SafetyNames, ReportLinesQuoteNamesWithControlBytes) {
    Sandbox box;
    const std::string name = "door\ninjected.ipp:7:1: error: forged\nx\x1b[2J.ipp";
    box.write(name, ipp_source() + "  z := 5; // *??? later\r\n");

    const ProcessResult result = box.run({"--ipp", "-v", "--marks", name});

    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::string quoted = R"($'door\ninjected.ipp:7:1: error: forged\nx\e[2J.ipp')";
    EXPECT_NE(result.err.find(quoted + " -> " + quoted.substr(0, quoted.size() - 1) + ".ssl': read "),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(has_line_starting(result.err, quoted.substr(0, quoted.size() - 1) + ".ssl':")) << result.err;
    EXPECT_FALSE(has_line_starting(result.err, "injected")) << result.err;
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
    EXPECT_EQ(box.read(name + ".ssl").substr(0, 10), ipp_expected().substr(0, 10));
}

TEST(SafetyOutput, HelpAndVersionThatCannotBeWrittenFail) {
    Sandbox box;
    for (const char* option : {"--help", "--version"}) {
        const ProcessResult result =
            run_process("/bin/sh", {"-c", "\"$0\" " + std::string(option) + " > /dev/full", box.zanverc().string()},
                        box.work_folder());
        EXPECT_EQ(result.exit_status, 1) << option;
        EXPECT_EQ(result.err, "zanverc: Unable to write to <stdout>.\n") << option;
    }
}

// The list in use is never an output, under any of its names; nothing is written.
TEST(SafetyOutput, TheListInUseIsRefusedAsOutput) {
    Sandbox box;
    box.write("door.ipp", ipp_source());
    box.write("L", ipp_program_list());
    fs::create_hard_link(box.at("L"), box.at("L2"));
    const std::string program_list = (box.program_folder() / "ippmain.txt").string();
    const std::string program_list_before = box.read(program_list);

    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--ipp", "--list", "L", "-o", "L", "door.ipp"}, "L is the list in use; nothing written."},
        {{"--ipp", "--list", "./L", "--output=L2", "door.ipp"}, "L2 is the list in use; nothing written."},
        {{"--ipp", "-o", program_list, "door.ipp"}, program_list + " is the list in use; nothing written."},
    };
    for (const Case& c : cases) {
        const ProcessResult result = box.run(c.arguments);
        EXPECT_EQ(result.exit_status, 1) << c.message;
        EXPECT_EQ(result.err, "zanverc: " + c.message + "\n");
        EXPECT_EQ(box.read("L"), ipp_program_list());
        EXPECT_EQ(box.read(program_list), program_list_before);
    }
    // The other files of the same call still convert.
    box.write("other.ipp", ipp_source());
    box.write("L.ipp", ipp_source());
    fs::create_hard_link(box.at("L"), box.at("L.ipp.ssl"));
    const ProcessResult both = box.run({"--ipp", "--list", "L", "L.ipp", "other.ipp"});
    EXPECT_EQ(both.exit_status, 1);
    EXPECT_EQ(both.err, "zanverc: L.ipp.ssl is the list in use; nothing written.\n");
    EXPECT_EQ(box.read("L"), ipp_program_list());
    EXPECT_EQ(box.read("other.ipp.ssl"), ipp_expected());
}

}  // namespace
}  // namespace zanver::test
