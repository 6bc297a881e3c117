// -r/--recursive: a folder stands for the dialect's sources below it; -v totals the run.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/example_scripts.h"
#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

namespace fs = std::filesystem;

// The stderr lines, without their line breaks.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return lines;
}

std::string verbose_line(const std::string& source) {
    return source + " -> " + source + ".ssl: read 0, written 4, marked 0";
}

// Every file name below the work folder (links as themselves), as relative paths, sorted.
std::vector<std::string> files_below(const Sandbox& box) {
    std::vector<std::string> names;
    for (auto entry = fs::recursive_directory_iterator(box.work_folder()); entry != fs::recursive_directory_iterator();
         ++entry) {
        if (!fs::is_directory(entry->symlink_status()))
            names.push_back(entry->path().lexically_relative(box.work_folder()).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Recursive, ConvertsEveryDialectSourceBelowTheFolderOnceInSortedOrder) {
    Sandbox box;
    for (const char* folder : {"mods", "mods/sub", "mods/sub/deep", "mods/folder.rb", "outside"})
        fs::create_directory(box.at(folder));
    for (const char* source :
         {"mods/b.rb", "mods/A.RB", "mods/c.Rb", "mods/sub/deep/d.rb", "mods/folder.rb/f.rb", "outside/x.rb"})
        box.write(source, ruby_source());
    // Not sources: another dialect, other names, an earlier output, a FIFO that would never end.
    box.write("mods/e.ipp", ipp_source());
    box.write("mods/notes.txt", "rb\r\n");
    box.write("mods/rb", "rb\r\n");
    box.write("mods/old.rb.ssl", "kept\r\n");
    ASSERT_EQ(::mkfifo(box.at("mods/pipe.rb").c_str(), 0600), 0);
    // Links: back up to the top and to its parent (loops), out to a folder beside it.
    fs::create_directory_symlink("..", box.at("mods/sub/up"));
    fs::create_directory_symlink("../..", box.at("mods/sub/deep/top"));
    fs::create_directory_symlink("../../outside", box.at("mods/sub/ext"));

    const ProcessResult result = box.run({"--ruby", "--recursive", "-v", "mods"});

    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // Folders and files in byte order of their names, each folder where it sorts.
    const std::vector<std::string> order{"mods/A.RB",           "mods/b.rb",          "mods/c.Rb",
                                         "mods/folder.rb/f.rb", "mods/sub/deep/d.rb", "mods/sub/ext/x.rb"};
    std::vector<std::string> reported;
    for (const std::string& line : lines_of(result.err)) reported.push_back(line.substr(0, line.find(" -> ")));
    ASSERT_EQ(reported.size(), order.size() + 1) << result.err;
    reported.pop_back();
    EXPECT_EQ(reported, order);
    for (const std::string& source : order) EXPECT_EQ(box.read(source + ".ssl"), ruby_expected()) << source;
    EXPECT_EQ(files_below(box),
              (std::vector<std::string>{"mods/A.RB",         "mods/A.RB.ssl",       "mods/b.rb",
                                        "mods/b.rb.ssl",     "mods/c.Rb",           "mods/c.Rb.ssl",
                                        "mods/e.ipp",        "mods/folder.rb/f.rb", "mods/folder.rb/f.rb.ssl",
                                        "mods/notes.txt",    "mods/old.rb.ssl",     "mods/pipe.rb",
                                        "mods/rb",           "mods/sub/deep/d.rb",  "mods/sub/deep/d.rb.ssl",
                                        "mods/sub/deep/top", "mods/sub/ext",        "mods/sub/up",
                                        "outside/x.rb",      "outside/x.rb.ssl"}));
    EXPECT_EQ(box.read("mods/old.rb.ssl"), "kept\r\n");
}

TEST(Recursive, TakesTheIppEndingForIppAndFilesNamedOnTheCommandLineAsTheyAre) {
    Sandbox box;
    fs::create_directories(box.at("tree/in"));
    box.write("tree/in/a.IPP", "");
    box.write("tree/b.rb", "");
    box.write("single.txt", "");

    const ProcessResult result = box.run({"--ipp", "-r", "-v", "tree/", "single.txt"});

    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(lines_of(result.err), (std::vector<std::string>{verbose_line("tree/in/a.IPP"), verbose_line("single.txt"),
                                                              "total: 2 of 2 files converted, read 0, written 8, "
                                                              "marked 0"}));
    EXPECT_FALSE(box.exists("tree/b.rb.ssl"));
}

TEST(Recursive, WithoutTheOptionAFolderCannotBeOpened) {
    Sandbox box;
    fs::create_directory(box.at("mods"));
    box.write("mods/a.rb", ruby_source());

    const ProcessResult result = box.run({"--ruby", "mods"});

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Cannot open file mods.\n");
    EXPECT_FALSE(box.exists("mods/a.rb.ssl"));
}

TEST(Recursive, AnUnreadableFolderIsReportedAndTheRestConverted) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    Sandbox box;
    fs::create_directories(box.at("mods/locked"));
    box.write("mods/locked/hidden.rb", ruby_source());
    box.write("mods/open.rb", ruby_source());
    fs::permissions(box.at("mods/locked"), fs::perms::none);

    const ProcessResult result = box.run({"--ruby", "-r", "mods"});
    fs::permissions(box.at("mods/locked"), fs::perms::owner_all);

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "zanverc: Cannot open file mods/locked.\n");
    EXPECT_EQ(box.read("mods/open.rb.ssl"), ruby_expected());
    EXPECT_FALSE(box.exists("mods/locked/hidden.rb.ssl"));
}

// Deep trees cost about what their folders cost: every level is walked, reported and
// converted as in a shallow one.
TEST(Recursive, ATreeTwoThousandFoldersDeepIsConvertedAndReportedInOrder) {
#if defined(__SANITIZE_ADDRESS__)
    // The walk goes one call deeper a level, as deep as the path length limit lets a tree go.
    // The address sanitizer's frames are several times the program's own, so its zanverc gets
    // the room a normal stack gives the program.
    rlimit stack{};
    if (getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY) {
        stack.rlim_cur = stack.rlim_max == RLIM_INFINITY ? rlim_t{1} << 30 : stack.rlim_max;
        setrlimit(RLIMIT_STACK, &stack);
    }
#endif
    Sandbox box;
    constexpr int depth = 2000;
    std::string folder = "t";
    std::vector<std::string> expected;
    for (int level = 0; level < depth; ++level) {
        fs::create_directory(box.at(folder));
        box.write(folder + "/a.ipp", "");
        if (level % 500 == 0) box.write(folder + "/b.IPP", "");
        expected.push_back(verbose_line(folder + "/a.ipp"));
        if (level % 500 == 0) expected.push_back(verbose_line(folder + "/b.IPP"));
        folder += "/d";
    }
    // A dangling link and a link back up at the bottom.
    fs::create_symlink("gone.ipp", box.at(folder.substr(0, folder.size() - 2) + "/z.ipp"));
    fs::create_directory_symlink("../..", box.at(folder.substr(0, folder.size() - 2) + "/up"));
    const std::string dangling = folder.substr(0, folder.size() - 2) + "/z.ipp";
    expected.insert(expected.begin(), "zanverc: Cannot open file " + dangling + ".");
    expected.push_back("total: " + std::to_string(expected.size() - 1) + " of " + std::to_string(expected.size()) +
                       " files converted, read 0, written " + std::to_string(4 * (expected.size() - 1)) + ", marked 0");

    const ProcessResult result = box.run({"--ipp", "-r", "-v", "t"});

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(lines_of(result.err), expected);
    const std::string first = box.read("t/a.ipp.ssl");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(box.read("t/b.IPP.ssl"), first);
    EXPECT_EQ(box.read(folder.substr(0, folder.size() - 2) + "/a.ipp.ssl"), first);
}

// A tree whose every level has a folder left to walk after the deep one: the walk comes
// back to each level, and each level's sources come in their place.
TEST(Recursive, EveryLevelOfADeepTreeWithFoldersLeftBehindIsWalked) {
    Sandbox box;
    constexpr int depth = 300;
    std::string folder = "t";
    std::vector<std::string> expected;
    for (int level = 0; level < depth; ++level) {
        fs::create_directories(box.at(folder + "/b"));
        box.write(folder + "/b/x.ipp", "");
        box.write(folder + "/c.ipp", "");
        // After the folder "a" below (all the levels further down): "b", then this level's
        // own source.
        expected.insert(expected.begin(), verbose_line(folder + "/c.ipp"));
        expected.insert(expected.begin(), verbose_line(folder + "/b/x.ipp"));
        folder += "/a";
    }
    fs::create_directory(box.at(folder));
    expected.push_back("total: " + std::to_string(2 * depth) + " of " + std::to_string(2 * depth) +
                       " files converted, read 0, written " + std::to_string(8 * depth) + ", marked 0");

    const ProcessResult result = box.run({"--ipp", "-r", "-v", "t"});

    EXPECT_EQ(result.exit_status, 0) << result.err.substr(0, 2000);
    EXPECT_EQ(lines_of(result.err), expected);
}

// Files of a tree that are one file under two names (hard links) are converted one after
// the other, in the walk's order, as each converted alone would be.
TEST(Recursive, FilesOfATreeTouchingOneAnotherAreConvertedInTheirOrder) {
    struct Case {
        const char* what;
        std::string existing, link;
        bool symbolic = false;  // a symbolic link rather than a hard one
    };
    // The walk hands each file out as it finds it: the last cases meet the one that touches
    // another only at the walk's end, when those before it are being converted already.
    const std::vector<Case> cases{
        {"the output of the first source is the second source", "t/a.ipp", "t/0/b.ipp.ssl"},
        {"two outputs are one file", "t/a.ipp.ssl", "t/0/b.ipp.ssl"},
        {"the last source is the output of an earlier one", "t/a.ipp.ssl", "t/z.ipp"},
        {"the last output leads to an earlier source", "a.ipp", "t/z.ipp.ssl", true},
    };
    // Long enough to be under way still when the files after it start.
    std::string long_source = ipp_source();
    for (int line = 0; line < 20000; ++line) long_source += "  GVAR[" + std::to_string(line) + "]:=1;\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox together;
        Sandbox alone;
        for (const Sandbox* box : {&together, &alone}) {
            fs::create_directories(box->at("t/0"));
            box->write("t/0/b.ipp", long_source + long_source);
            box->write("t/a.ipp", long_source);
            box->write("t/a.ipp.ssl", "old output\r\n");
            for (int i = 0; i < 8; ++i) box->write("t/m" + std::to_string(i) + ".ipp", ipp_source());
            if (c.symbolic) {
                box->write("t/z.ipp", ipp_source());
                fs::create_symlink(c.existing, box->at(c.link));
            } else {
                fs::create_hard_link(box->at(c.existing), box->at(c.link));
            }
        }
        std::vector<std::string> order{"t/0/b.ipp", "t/a.ipp"};
        for (int i = 0; i < 8; ++i) order.push_back("t/m" + std::to_string(i) + ".ipp");
        if (fs::exists(alone.at("t/z.ipp"))) order.emplace_back("t/z.ipp");
        for (const std::string& source : order) ASSERT_EQ(alone.run({"--ipp", source}).exit_status, 0) << source;

        const ProcessResult result = together.run({"--ipp", "-r", "t"});

        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        ASSERT_EQ(files_below(together), files_below(alone));
        for (const std::string& name : files_below(alone)) EXPECT_EQ(together.read(name), alone.read(name)) << name;
    }
}

TEST(Recursive, VerboseTotalsCountTheConvertedFilesAmongAll) {
    Sandbox box;
    box.write("one.ipp", ipp_source());
    box.write("two.ipp", ipp_source());

    const ProcessResult result = box.run({"--ipp", "-v", "one.ipp", "gone.ipp", "two.ipp"});

    EXPECT_EQ(result.exit_status, 1);
    const std::vector<std::string> lines = lines_of(result.err);
    ASSERT_EQ(lines.size(), 4u) << result.err;
    EXPECT_EQ(lines[1], "zanverc: Cannot open file gone.ipp.");
    EXPECT_EQ(lines[3], "total: 2 of 3 files converted, read " + std::to_string(2 * ipp_source_lines) + ", written " +
                            std::to_string(2 * ipp_output_lines) + ", marked " + std::to_string(2 * ipp_marked_lines));
}

}  // namespace
}  // namespace zanver::test
