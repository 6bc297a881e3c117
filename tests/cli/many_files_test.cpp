// One call with many files: every output as a call for that file alone writes it, and
// everything said of the files in the order they were named, however many are converted
// at the same time; files that one another's conversion touches go one after the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

namespace fs = std::filesystem;

// An ipp script that the test list and every rewrite of the pass change, a little
// different for each number; `repeats` makes it longer.
std::string numbered_source(int number, int repeats = 1) {
    const std::string n = std::to_string(number);
    std::string source = "program p" + n + ";\r\nVar\r\n  v" + n + ": integer;\r\nfunction f;\r\nbegin\r\n";
    for (int line = 0; line < (number % 7 + 1) * repeats; ++line) {
        const std::string l = std::to_string(line);
        for (const std::string_view part :
             {std::string_view("  Foo("), std::string_view(n), std::string_view(", 'x"), std::string_view(l),
              std::string_view("');\r\n  GVAR["), std::string_view(n), std::string_view("]:="), std::string_view(l),
              std::string_view(";\r\n  if v"), std::string_view(n), std::string_view(" = 1 then Foo(0);\r\n")})
            source += part;
    }
    return source + "end;\r\nbegin\r\nend.\r\n";
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

TEST(ManyFiles, EachOutputAndMessageIsWhatAConversionOfThatFileAloneGives) {
    Sandbox together;
    Sandbox alone;
    for (Sandbox* box : {&together, &alone}) box->write("list.txt", "Foo\t\t\t\t\tfoo_called\r\n");
    std::vector<std::string> arguments{"--ipp", "-v", "--list", "list.txt"};
    std::string expected_messages;
    int converted = 0;
    for (int number = 0; number < 60; ++number) {
        // Now and then a file that cannot be read: a missing one, a folder.
        std::string name = number % 13 == 5 ? "missing" : number % 17 == 3 ? "dir" : "s";
        name += std::to_string(number);
        name += ".ipp";
        if (name.front() == 'd')
            for (Sandbox* box : {&together, &alone}) fs::create_directory(box->at(name));
        // Long enough for the conversions to overlap.
        if (name.front() == 's') {
            together.write(name, numbered_source(number, 100));
            alone.write(name, numbered_source(number, 100));
        }
        arguments.push_back(name);
        const ProcessResult single = alone.run({"--ipp", "-v", "--list", "list.txt", name});
        expected_messages += first_line(single.err);
        if (single.exit_status == 0) ++converted;
    }
    ASSERT_GT(converted, 50);
    ASSERT_LT(converted, 60);

    const ProcessResult result = together.run(arguments);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    ASSERT_EQ(result.err.substr(0, expected_messages.size()), expected_messages);
    EXPECT_EQ(result.err.substr(expected_messages.size(), 9 + std::to_string(converted).size()),
              "total: " + std::to_string(converted) + " o");
    EXPECT_EQ(together.work_files(), alone.work_files());
    for (const std::string& name : alone.work_files()) {
        if (name.size() > 4 && name.substr(name.size() - 4) == ".ssl") {
            EXPECT_EQ(together.read(name), alone.read(name)) << name;
        }
    }
}

// Sources and outputs that are one file, under any names: the call converts them in their
// order, as if each had its own call.
TEST(ManyFiles, FilesTouchingOneAnotherAreConvertedInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> sources;
        bool old_output;                 // a.ipp.ssl is there from an earlier run
        std::vector<std::string> links;  // hard links to a.ipp
    };
    const std::vector<Case> cases{
        {"the output of the first is the second", {"a.ipp", "a.ipp.ssl"}, false, {}},
        {"the second writes the first", {"a.ipp.ssl", "a.ipp"}, true, {}},
        {"one source twice", {"a.ipp", "./a.ipp", "a.ipp"}, false, {}},
#ifndef _WIN32
        {"one source under two names", {"a.ipp", "b.ipp"}, false, {"b.ipp"}},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox together;
        Sandbox alone;
        std::vector<std::string> arguments{"--ipp"};
        for (Sandbox* box : {&together, &alone}) {
            // Long enough to be under way still when the files after it start.
            box->write("a.ipp", numbered_source(3, 5000));
            if (c.old_output) box->write("a.ipp.ssl", "old output\r\n");
            for (const std::string& link : c.links) fs::create_hard_link(box->at("a.ipp"), box->at(link));
        }
        for (std::size_t i = 0; i < c.sources.size(); ++i) {
            // Other files between them, enough for several conversions at a time.
            const std::string other = "other" + std::to_string(i) + ".ipp";
            for (Sandbox* box : {&together, &alone}) box->write(other, numbered_source(static_cast<int>(i) + 4));
            for (const std::string& source : {c.sources[i], other}) {
                arguments.push_back(source);
                EXPECT_EQ(alone.run({"--ipp", source}).exit_status, 0) << source;
            }
        }
        const ProcessResult result = together.run(arguments);
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        ASSERT_EQ(together.work_files(), alone.work_files());
        for (const std::string& name : alone.work_files()) EXPECT_EQ(together.read(name), alone.read(name)) << name;
    }
}

}  // namespace
}  // namespace zanver::test
