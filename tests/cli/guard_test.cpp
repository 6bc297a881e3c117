// The guards through the real zanverc: an output that is the source itself under any of
// its names is refused with the source left whole; endless and huge sources end with a
// clear message in bounded memory; a special file as output fails as any write does; a
// source that fails part way leaves no partial output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/process.h"
#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

namespace fs = std::filesystem;

const std::string too_big = " is too big to read: the limit is 1 GiB, and 64 MiB for one line.";

struct SameFileCase {
    const char* name;
    std::function<void(const Sandbox&)> prepare;
    std::vector<std::string> arguments;
    std::string message;  // after "zanverc: "
};

TEST(Guard, OutputThatIsTheSourceItselfIsRefusedAndTheSourceStaysWhole) {
    const SameFileCase cases[] = {
        {"the same name",
         nullptr,
         {"--ruby", "-o", "door.rb", "door.rb"},
         "door.rb is the source itself; nothing written."},
        {"./ in front",
         nullptr,
         {"--ruby", "--output=./door.rb", "door.rb"},
         "./door.rb is the source itself; nothing written."},
        {"through a subfolder and ..",
         [](const Sandbox& box) { fs::create_directory(box.at("sub")); },
         {"--ruby", "-o", "sub/../door.rb", "door.rb"},
         "sub/../door.rb is the source itself; nothing written."},
        {"a hard link as the batch form's output",
         [](const Sandbox& box) { fs::create_hard_link(box.at("door.rb"), box.at("door.rb.ssl")); },
         {"/ruby", "door.rb"},
         "door.rb.ssl is the source itself; nothing written."},
        {"a symbolic link as the output",
         [](const Sandbox& box) { fs::create_symlink("door.rb", box.at("out.ssl")); },
         {"--ruby", "-o", "out.ssl", "door.rb"},
         "out.ssl is the source itself; nothing written."},
        {"a symbolic link as the source",
         [](const Sandbox& box) { fs::create_symlink("door.rb", box.at("link.rb")); },
         {"--ruby", "-o", "door.rb", "link.rb"},
         "door.rb is the source itself; nothing written."},
    };
    for (const SameFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        box.write("door.rb", ruby_source());
        if (c.prepare) c.prepare(box);
        const std::vector<std::string> before = box.work_files();

        const ProcessResult result = box.run(c.arguments);

        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "zanverc: " + c.message + "\n");
        EXPECT_EQ(box.read("door.rb"), ruby_source());
        EXPECT_EQ(box.work_files(), before);
    }
}

TEST(Guard, AbsoluteNameOfTheSourceIsRefusedToo) {
    Sandbox box;
    box.write("door.rb", ruby_source());
    const std::string output = (box.work_folder() / "door.rb").string();
    const ProcessResult result = box.run({"--ruby", "-o", output, "door.rb"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: " + output + " is the source itself; nothing written.\n");
    EXPECT_EQ(box.read("door.rb"), ruby_source());
}

// One refused source does not stop the others.
TEST(Guard, RefusedSourceLetsTheNextOneConvert) {
    Sandbox box;
    box.write("door.rb", ruby_source());
    box.write("other.rb", ruby_source());
    fs::create_hard_link(box.at("door.rb"), box.at("door.rb.ssl"));
    const ProcessResult result = box.run({"--ruby", "door.rb", "other.rb"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: door.rb.ssl is the source itself; nothing written.\n");
    EXPECT_EQ(box.read("door.rb"), ruby_source());
    EXPECT_EQ(box.read("other.rb.ssl"), ruby_expected());
}

// Memory the child may map: the real run needs a few megabytes, an endless line held whole
// would need all there is.
#ifdef ZANVERC_SANITIZED
constexpr std::size_t memory_cap = 0;  // sanitizers reserve more address space than any cap allows
#else
constexpr std::size_t memory_cap = std::size_t{256} << 20;
#endif

TEST(Guard, EndlessSourceEndsWithTheLimitMessage) {
    Sandbox box;
    const ProcessResult result = box.run_limited({"--ipp", "-o", "out.ssl", "/dev/zero"}, memory_cap);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "zanverc: /dev/zero" + too_big + "\n");
    EXPECT_FALSE(box.exists("out.ssl"));
}

// A pipe fed without end: the converter stops reading, and the feeder is let go.
TEST(Guard, PipeFedForeverEndsWithTheLimitMessage) {
    Sandbox box;
    const fs::path fifo = box.at("feed.ipp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::signal(SIGPIPE, SIG_IGN);
    std::thread feeder([&fifo] {
        const int out = ::open(fifo.c_str(), O_WRONLY);
        if (out < 0) return;
        const std::string block(1 << 16, 'x');
        while (::write(out, block.data(), block.size()) > 0) {}
        ::close(out);
    });
    const ProcessResult result = box.run_limited({"--ipp", "feed.ipp"}, memory_cap);
    // Should the converter not have opened the pipe, this lets the feeder's open return.
    const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (release >= 0) ::close(release);
    feeder.join();
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: feed.ipp" + too_big + "\n");
    EXPECT_FALSE(box.exists("feed.ipp.ssl"));
}

TEST(Guard, FullDeviceAsOutputIsUnableToWrite) {
    Sandbox box;
    box.write("demo.ipp", ipp_source());
    const ProcessResult result = box.run({"--ipp", "-o", "/dev/full", "demo.ipp"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Unable to write to /dev/full.\n");
    EXPECT_EQ(box.read("demo.ipp"), ipp_source());
}

// A source that fails part way, after output has gone to the file already (here a line far
// past the limit after 600 KB of lines), leaves no partial output: an old output stays as it
// was, a new one does not stay, and nothing is left beside it.
TEST(Guard, SourceFailingPartWayLeavesNoPartialOutput) {
    for (const bool old_output : {true, false}) {
        SCOPED_TRACE(old_output ? "over an old output" : "no output before");
        Sandbox box;
        std::string source = "p\r\nVar\r\nfunction f;\r\n";
        while (source.size() < 600'000) source += "  display_msg('a line of text');\r\n";
        box.write("big.ipp", source);
        fs::resize_file(box.at("big.ipp"), source.size() + (std::uintmax_t{65} << 20));  // sparse, costs no disk
        if (old_output) box.write("big.ipp.ssl", "old output\r\n");

        const ProcessResult result = box.run_limited({"/ipp", "big.ipp"}, memory_cap);

        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, "zanverc: big.ipp" + too_big + "\n");
        if (old_output)
            EXPECT_EQ(box.read("big.ipp.ssl"), "old output\r\n");
        else
            EXPECT_FALSE(box.exists("big.ipp.ssl"));
        EXPECT_EQ(box.work_files().size(), old_output ? 2u : 1u);
    }
}

}  // namespace
}  // namespace zanver::test
