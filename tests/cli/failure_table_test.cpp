// Every way a file can fail, one row each: the message on stderr, the exit status, and
// what must still be on disk afterwards exactly as it was before the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/process.h"
#include "tests/cli/sandbox.h"
#include "tests/support/disk_snapshot.h"

namespace zanver::test {
namespace {

namespace fs = std::filesystem;

// Stands for the program folder, trailing separator included, in the texts of a row.
constexpr std::string_view program_mark = "{program}";

// Only the first mark is replaced, and each row text holds at most one. For example,
// "{program}ippmain.txt" becomes the program folder, then "/", then "ippmain.txt". Texts without
// the mark are returned unchanged.
std::string resolve(const Sandbox& box, std::string text) {
    const auto at = text.find(program_mark);
    if (at != std::string::npos) text.replace(at, program_mark.size(), box.program_folder().string() + "/");
    return text;
}

// What is on disk at a path of the sandbox.
std::string snapshot(const Sandbox& box, const fs::path& path) { return disk_snapshot(box.at(path)); }

// An ipp source whose output is about `lines` times 30 bytes, each line run through the list.
std::string many_line_source(std::size_t lines) {
    // Same head as ipp_source_of, but the loop counts lines rather than bytes.
    std::string source = "program big;\r\nVar\r\nfunction f;\r\n";
    for (std::size_t i = 0; i < lines; ++i) source += "  display_msg('line " + std::to_string(i) + "');\r\n";
    return source;
}

// About 200 KB, far over the 64 << 10 (65536 byte) cap the big rows set, so writing stops before
// the source is done.
constexpr std::size_t big_lines = 8000;  // about 200 KB of output
// Still over the 1 << 10 (1024 byte) cap of the closing row.
constexpr std::size_t small_lines = 80;  // about 2 KB: fits the write buffer, so it fails on closing

// Rows are built by aggregate initialization in this field order, so a row can leave off the
// trailing fields that have defaults, as most rows do.
struct FailureCase {
    const char* name;
    // May be nullptr; the test then runs on the files from put_sources alone.
    std::function<void(const Sandbox&)> prepare;
    std::vector<std::string> arguments;
    // May hold the program mark, which is resolved before the comparison.
    std::string message;  // the one stderr line after "zanverc: "
    int exit_status;
    // Entries here and in absent are sandbox paths and may start with the program mark.
    std::vector<std::string> kept;                        // exactly as before the run
    std::vector<std::string> absent;                      // still not there after the run
    std::size_t file_size_limit = 0;                      // a cap on every file zanverc writes, 0 for none
    std::function<void(const Sandbox&)> check = nullptr;  // what else the row looks at
    std::vector<std::string> written = {};                // what may appear in the work folder; nothing else does
};

// The files every row starts from; each row adds or takes away what it is about.
void put_sources(const Sandbox& box) {
    // Each row starts from these files. mine.txt is a one-entry list for the rows that pass
    // --list.
    box.write("demo.ipp", ipp_source());
    box.write("door.rb", ruby_source());
    box.write("mine.txt", "display_msg\tmine\r\n");
}

// The text differs from any converted output, so a kept snapshot shows whether zanverc overwrote
// or truncated the file.
void old_output(const Sandbox& box, const std::string& name) { box.write(name, "old output\r\n"); }

// Puts a file inside, so the path is a folder with content rather than an empty one.
void folder_holding_a_file(const Sandbox& box, const fs::path& folder) {
    fs::create_directory(box.at(folder));
    box.write(box.at(folder) / "inside.txt", "inside\r\n");
}

// Every row expects exit status 1 and nothing on stdout.
const std::vector<FailureCase>& failure_cases() {
    static const std::vector<FailureCase> cases{
        {"missing source, batch form",
         [](const Sandbox& box) { old_output(box, "gone.ipp.ssl"); },
         {"/ipp", "gone.ipp"},
         "Cannot open file gone.ipp.",
         1,
         {"gone.ipp.ssl", "{program}ippmain.txt"},
         {"gone.ipp"}},
        {"missing source, long form with its own list and output",
         [](const Sandbox& box) { old_output(box, "out.ssl"); },
         {"--ruby", "--list", "mine.txt", "-o", "out.ssl", "gone.rb"},
         "Cannot open file gone.rb.",
         1,
         {"out.ssl", "mine.txt", "{program}rubymain.txt"},
         {"gone.rb.ssl"}},
        {"folder as the source",
         [](const Sandbox& box) {
             // The source name is a folder, with an old output beside it that must survive.
             folder_holding_a_file(box, "scripts.ipp");
             old_output(box, "scripts.ipp.ssl");
         },
         {"--ipp", "scripts.ipp"},
         "Cannot open file scripts.ipp.",
         1,
         {"scripts.ipp", "scripts.ipp.ssl", "{program}ippmain.txt"},
         {}},
        {"output in a missing folder",
         nullptr,
         {"--ipp", "-o", "nowhere/demo.ssl", "demo.ipp"},
         "Cannot create file nowhere/demo.ssl.",
         1,
         {"demo.ipp", "{program}ippmain.txt"},
         {"nowhere", "demo.ipp.ssl"}},
        {"folder as the output, batch form",
         [](const Sandbox& box) { folder_holding_a_file(box, "door.rb.ssl"); },
         {"+ruby", "door.rb"},
         "Cannot create file door.rb.ssl.",
         1,
         {"door.rb.ssl", "door.rb", "{program}rubymain.txt"},
         {}},
        {"folder as the output, -o",
         [](const Sandbox& box) { folder_holding_a_file(box, "out"); },
         {"--ipp", "--list", "mine.txt", "-o", "out", "demo.ipp"},
         "Cannot create file out.",
         1,
         {"out", "mine.txt"},
         {"demo.ipp.ssl"}},
        {"program folder's list missing",
         [](const Sandbox& box) {
             // The missing list is also in absent, so the row fails if the run recreates it.
             fs::remove(box.program_folder() / "rubymain.txt");
             old_output(box, "door.rb.ssl");
         },
         {"/RUBY", "door.rb"},
         "Cannot open file {program}rubymain.txt.",
         1,
         {"door.rb.ssl", "{program}ippmain.txt"},
         {"{program}rubymain.txt"}},
        {"program folder's ipp list missing, no output from before",
         [](const Sandbox& box) { fs::remove(box.program_folder() / "ippmain.txt"); },
         {"/ipp", "demo.ipp"},
         "Cannot open file {program}ippmain.txt.",
         1,
         {"demo.ipp", "{program}rubymain.txt"},
         {"demo.ipp.ssl"}},
        {"list file option names a missing file, several sources",
         [](const Sandbox& box) { old_output(box, "demo.ipp.ssl"); },
         {"--ipp", "--list", "no/such.txt", "demo.ipp", "door.rb"},
         "Cannot open file no/such.txt.",
         1,
         {"demo.ipp.ssl", "{program}ippmain.txt"},
         {"door.rb.ssl", "no"}},
        {"program folder's list is a folder",
         [](const Sandbox& box) {
             // The file is replaced by a folder at the same path, so the path exists but cannot be
             // opened as a list.
             fs::remove(box.program_folder() / "ippmain.txt");
             folder_holding_a_file(box, box.program_folder() / "ippmain.txt");
             old_output(box, "demo.ipp.ssl");
         },
         {"+ipp", "demo.ipp"},
         "Cannot open file {program}ippmain.txt.",
         1,
         {"demo.ipp.ssl", "{program}ippmain.txt"},
         {}},
        {"list file option names a folder",
         [](const Sandbox& box) {
             folder_holding_a_file(box, "lists");
             old_output(box, "demo.ipp.ssl");
         },
         {"--ipp", "--list", "lists", "demo.ipp"},
         "Cannot open file lists.",
         1,
         {"lists", "demo.ipp.ssl", "{program}ippmain.txt"},
         {}},
        {"write fails part way: output larger than the file size cap",
         [](const Sandbox& box) { box.write("big.ipp", many_line_source(big_lines)); },
         {"/ipp", "big.ipp"},
         "Unable to write to big.ipp.ssl.",
         1,
         {"big.ipp", "{program}ippmain.txt"},
         {"big.ipp.ssl"},
         64 << 10},
        {"write fails on closing: a small output over a smaller cap, over an old output",
         [](const Sandbox& box) {
             // small.ssl is in kept, so a failure when closing must leave the old output byte for
             // byte.
             box.write("small.ipp", many_line_source(small_lines));
             old_output(box, "small.ssl");
         },
         {"--ipp", "-o", "small.ssl", "small.ipp"},
         "Unable to write to small.ssl.",
         1,
         {"small.ipp", "{program}ippmain.txt", "small.ssl"},
         {},
         1 << 10},
        {"write fails part way for one source, the next still converts",
         [](const Sandbox& box) { box.write("big.ipp", many_line_source(big_lines)); },
         {"--ipp", "big.ipp", "demo.ipp"},
         "Unable to write to big.ipp.ssl.",
         1,
         {"{program}ippmain.txt"},
         {"big.ipp.ssl"},
         64 << 10,
         [](const Sandbox& box) { EXPECT_EQ(box.read("demo.ipp.ssl"), ipp_expected()); },
         {"demo.ipp.ssl"}},
    };
    return cases;
}

// All rows run in one test. SCOPED_TRACE tags each failed expectation with the row's name.
TEST(FailureTable, EachFailureIsReportedAndLosesNothing) {
    for (const FailureCase& row : failure_cases()) {
        SCOPED_TRACE(row.name);
        // A fresh sandbox per row, so no files carry over from one row to the next.
        Sandbox box;
        put_sources(box);
        if (row.prepare) row.prepare(box);
        std::vector<std::string> before;
        // Taken after prepare and before the run, in kept order, so before[i] pairs with kept[i]
        // below.
        for (const std::string& path : row.kept) before.push_back(snapshot(box, resolve(box, path)));
        // The expected listing is the files already there plus the row's written names. It is
        // sorted and deduplicated so it can be compared as a whole with the listing taken after
        // the run.
        std::vector<std::string> files_after = box.work_files();
        files_after.insert(files_after.end(), row.written.begin(), row.written.end());
        std::sort(files_after.begin(), files_after.end());
        files_after.erase(std::unique(files_after.begin(), files_after.end()), files_after.end());

        // zanverc runs in the work folder, so relative arguments and outputs resolve there.
        // file_size_limit is 0 for the rows without a cap.
        const ProcessResult result =
            run_process(box.zanverc(), row.arguments, box.work_folder(), 0, row.file_size_limit);

        EXPECT_EQ(result.exit_status, row.exit_status);
        EXPECT_EQ(result.out, "");
        // Exactly one line on stderr: the prefix, the resolved message and one newline.
        EXPECT_EQ(result.err, "zanverc: " + resolve(box, row.message) + "\n");
        for (std::size_t i = 0; i < row.kept.size(); ++i)
            EXPECT_EQ(snapshot(box, resolve(box, row.kept[i])), before[i]) << row.kept[i] << " changed";
        for (const std::string& path : row.absent)
            EXPECT_FALSE(fs::exists(box.at(resolve(box, path)))) << path << " appeared";
        // Catches partial or temporary outputs that the kept and absent checks would not name.
        EXPECT_EQ(box.work_files(), files_after) << "something else appeared in the work folder";
        // Runs last, after the generic checks, for a row-specific check such as the second source
        // still converting.
        if (row.check) row.check(box);
    }
}

}  // namespace
}  // namespace zanver::test
