#pragma once
// How the batch command line splits: whole lines, the program's own path first, and the
// items after it. Both the splitter's own test and the Windows run of the real
// GetCommandLineW path go through this table.
#include <string>
#include <vector>

namespace zanver::test {

struct SplitCase {
    std::string line;
    std::vector<std::string> items;
};

inline const std::vector<SplitCase>& split_cases() {
    static const std::vector<SplitCase> cases = {
        {"zanver.exe", {}},
        {"", {}},
        {"zanver.exe /ipp a.ipp", {"/ipp", "a.ipp"}},
        {R"("C:\Program Files\zanver.exe" /ipp a.ipp)", {"/ipp", "a.ipp"}},
        // every byte from 1 to 32 separates, runs of them count once
        {"z\t/ipp\x01\x1f  a.ipp\r\n", {"/ipp", "a.ipp"}},
        // quotes group text with separators in it, and are removed wherever they stand
        {R"(z /ipp "C:\my scripts\a.ipp")", {"/ipp", "C:\\my scripts\\a.ipp"}},
        {R"(z /ipp C:\"my scripts"\a.ipp)", {"/ipp", "C:\\my scripts\\a.ipp"}},
        {R"(z a"b"c "d""e")", {"abc", "de"}},
        // an unterminated quote runs to the end of the line, separators included
        {"z /ipp \"a b\tc", {"/ipp", "a b\tc"}},
        // a pair of quotes standing alone is no item
        {R"(z "" /ipp "" a.ipp)", {"/ipp", "a.ipp"}},
        {R"(z /ipp """" a.ipp)", {"/ipp", "a.ipp"}},
        // a lone quote at the end is an empty item: counting stops there
        {"z /ipp \" ", {"/ipp", " "}},
        {"z /ipp \"", {"/ipp"}},
        {"z \" b", {" b"}},
        // a quote has no escape character
        {R"(z a\"b c\")", {"a\\b c\\"}},
        // the line ends at a zero byte
        {std::string("z /ipp\0a.ipp", 12), {"/ipp"}},
        // bytes of 128 and above are text (UTF-8 names)
        {"z /ipp \xd1\x84.ipp", {"/ipp", "\xd1\x84.ipp"}},
        {"z +ruby b.rb c", {"+ruby", "b.rb", "c"}},
    };
    return cases;
}

}  // namespace zanver::test
