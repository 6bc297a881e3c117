// How names are printed in report lines: as they are when printable, quoted otherwise.
#include "common/quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace zanver {
namespace {

TEST(QuotedName, EscapesWhatCouldBreakALineOrDriveATerminal) {
    struct Case {
        std::string name;
        std::string printed;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        // printable names stay as they are, spaces, quotes and Cyrillic included
        {"door.ipp", "door.ipp"},
        {"my scripts/it's.ipp", "my scripts/it's.ipp"},
        {"Дверь αβ 門.ipp", "Дверь αβ 門.ipp"},
        {"", ""},
        // control bytes: named escapes, others in octal, the printable runs quoted
        {"a\nb", "'a'$'\\n''b'"},
        {"\ninjected", "$'\\n''injected'"},
        {"tab\t", "'tab'$'\\t'"},
        {"x\x1b[2Jy", "'x'$'\\033''[2Jy'"},
        {"\r\n", "$'\\r\\n'"},
        {"a\x7f", "'a'$'\\177'"},
        {"nul\0x"s, "'nul'$'\\000''x'"},
        // a quote in a quoted name closes, escapes and reopens
        {"it's\n", "'it'\\''s'$'\\n'"},
        // C1 controls and bytes outside well-formed UTF-8 are escaped byte by byte
        {"a\xc2\x9b"
         "b",
         "'a'$'\\302\\233''b'"},
        {"\xe4\xee\xf0.ipp", R"($'\344\356\360''.ipp')"},
        {"\xc0\xaf", "$'\\300\\257'"},
        {"\xed\xa0\x80", R"($'\355\240\200')"},
        {"cut\xd0", "'cut'$'\\320'"},
    };
    for (const Case& c : cases) EXPECT_EQ(quoted_name(c.name), c.printed) << c.printed;
}

}  // namespace
}  // namespace zanver
