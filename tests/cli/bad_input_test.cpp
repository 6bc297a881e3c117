// Sources and lists no one would write by hand: NUL bytes, bytes of 128 and above, odd
// line ends, huge lines, huge line counts, huge lists and huge entries. Each converts
// without a crash or a hang, and into exactly the output the line rules give.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "tests/cli/example_scripts.h"
#include "tests/cli/sandbox.h"

namespace zanver::test {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// The big inputs are a quarter of their size in a sanitizer build, which runs several
// times slower; they stay far above every buffer and block size either way.
#ifdef ZANVERC_SANITIZED
constexpr std::size_t size_divisor = 4;
#else
constexpr std::size_t size_divisor = 1;
#endif

const std::string& header() {
    static const std::string text =
        crlf_lines({R"(#include "..\headers\define.h")", R"(#include "..\headers\updatmap.h")",
                    R"(#include "..\headers\command.h")", ""});
    return text;
}

// An ipp source with no variables whose code section starts right away, and its output up
// to that point: the code lines follow "function f;".
const std::string ipp_start = "x\r\nVar\r\nfunction f;\r\n";
std::string ipp_output_start() {
    return header() + crlf_lines({"/*", "*/", "", "// export variable", "", "function f;"});
}

// A Ruby source whose code section, where the list applies, starts right away.
const std::string ruby_start =
    "# door\r\nprocedure checkPartyMembersNearDoor;\r\nv\r\nprocedure start;\r\n"
    "procedure checkPartyMembersNearDoor\r\nend\r\n";
std::string ruby_output_start() { return header() + crlf_lines({"/*", "v", "*/", "", "procedure start;"}); }

// Converts `source` with `list` through the real zanverc; the output, once it says it worked.
std::string convert(const char* dialect, std::string_view list, std::string_view source) {
    Sandbox box;
    box.write("list.txt", list);
    box.write("source", source);
    const ProcessResult result = box.run({dialect, "--list", "list.txt", "source"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    return box.exists("source.ssl") ? box.read("source.ssl") : "(no output)";
}

// `unit` `times` over, built by doubling.
std::string repeated(std::string_view unit, std::size_t times) {
    const std::size_t size = unit.size() * times;
    std::string text;
    text.reserve(size);
    if (times > 0) text = unit;
    while (text.size() * 2 <= size) text.append(text);
    text.append(text, 0, size - text.size());
    return text;
}

// Whether `text` holds `unit` `times` over from `at` on; `at` moves past them.
bool holds_repeats(std::string_view text, std::size_t& at, std::string_view unit, std::size_t times) {
    for (std::size_t i = 0; i < times; ++i, at += unit.size())
        if (at > text.size() || text.compare(at, unit.size(), unit) != 0) return false;
    return true;
}

// Whether `text` holds `expected` from `at` on; `at` moves past it.
bool holds(std::string_view text, std::size_t& at, std::string_view expected) {
    if (at > text.size() || text.compare(at, expected.size(), expected) != 0) return false;
    at += expected.size();
    return true;
}

// NUL bytes are ordinary bytes, in sources and lists alike; bytes of 128 and above count
// as letters next to an apostrophe and are never changed otherwise.
TEST(BadInput, NulAndHighBytesAreOrdinaryBytes) {
    const std::string ipp_list = "A\0B\tZ\0Z\r\n\xE9\t\xD0\xB0\r\n"s;
    const std::string ipp_text = ipp_start +
                                 "A\0B say\0me\r\n"
                                 "\xC0'\xC1 ='\xE9';\r\n"
                                 "if \xFF=\xFE then\r\n"
                                 "\0\r\n"
                                 "'\x80 \x80'\r\n"s;
    EXPECT_EQ(convert("--ipp", ipp_list, ipp_text),
              ipp_output_start() + crlf_lines({"Z\0Z say\0me"sv, "\xC0'\xC1 =\"\xD0\xB0\";"sv, "if \xFF==\xFE then"sv,
                                               "\0"sv, "\"\x80 \x80'"sv}));

    const std::string ruby_list = "\x80x\t\0\r\n"s;
    const std::string ruby_text =
        "# r\r\nprocedure checkPartyMembersNearDoor;\r\n\x01\xFE\0\r\n"
        "export variable v;\r\nprocedure checkPartyMembersNearDoor\r\nend\r\n"
        "\top_c(op_\x80x)\r\n"
        "\xA0op_e\0op_f\r\n"s;
    EXPECT_EQ(
        convert("--ruby", ruby_list, ruby_text),
        header() + crlf_lines({"/*", "\x01\xFE\0"sv, "*/", "", "export variable v;", "\tc(\0)"sv, "\xA0op_e\0op_f"sv}));
}

// A lone CR, a lone LF and CR LF each end one line, in any mix, in the source and the list.
TEST(BadInput, LoneCrAndMixedLineEndsEachEndOneLine) {
    const std::string list = "a1\tA1\rd4\tD4\r\n/c\rb2 B2/x\n";
    const std::string source = "x\rVar\n  v;\r\nfunction f;\n\ra1\rb2\r\n\r\nc3\n\n\rd4\r\r\ne";
    EXPECT_EQ(convert("--ipp", list, source),
              header() + crlf_lines({"/*", "variable  v;", "*/", "", "// export variable", "", "function f;", "", "A1",
                                     "B2", "", "c3", "", "", "D4", "", "e"}));
}

// One line of 50 MB in the code section: the quotes, every entry and the one match in the
// middle all come out right, and nothing of the line is lost.
TEST(BadInput, FiftyMegabyteLineIsConvertedWhole) {
    const std::string_view unit = "foo 'bar' baz; ";  // 15 bytes
    const std::size_t units = 50'000'000 / unit.size() / size_divisor;
    const std::string list = "foo\tF\r\nbaz\tqux_baz\r\nz;\tZ;\r\nneedle\tFOUND\r\n";
    const std::string line = repeated(unit, units / 2) + "needle " + repeated(unit, units - units / 2);

    const std::string output = convert("--ipp", list, ipp_start + line + "\r\n");

    const std::string_view out_unit = "F \"bar\" qux_baZ; ";
    std::size_t at = 0;
    EXPECT_EQ(output.size(), ipp_output_start().size() + out_unit.size() * units + 6 + 2);
    ASSERT_TRUE(holds(output, at, ipp_output_start()));
    EXPECT_TRUE(holds_repeats(output, at, out_unit, units / 2)) << "wrong at byte " << at;
    EXPECT_TRUE(holds(output, at, "FOUND ")) << "wrong at byte " << at;
    EXPECT_TRUE(holds_repeats(output, at, out_unit, units - units / 2)) << "wrong at byte " << at;
    EXPECT_TRUE(holds(output, at, "\r\n")) << "wrong at byte " << at;
}

// A Ruby line of 50 MB made of "op_" prefixes: every one that follows a space, TAB or "("
// goes, the others stay, and the list applies to what is left.
TEST(BadInput, FiftyMegabyteLineOfOpPrefixesIsConvertedWhole) {
    const std::string_view unit = "op_x(op_y) a,op_b ";  // 18 bytes
    const std::size_t units = 50'000'000 / unit.size() / size_divisor;
    const std::string list = "x(\tcall(\r\nop_b\tB\r\n";

    const std::string output = convert("--ruby", list, ruby_start + repeated(unit, units) + "\r\n");

    const std::string_view out_unit = "call(y) a,B ";
    std::size_t at = 0;
    EXPECT_EQ(output.size(), ruby_output_start().size() + out_unit.size() * units + 2);
    ASSERT_TRUE(holds(output, at, ruby_output_start()));
    EXPECT_TRUE(holds_repeats(output, at, out_unit, units)) << "wrong at byte " << at;
    EXPECT_TRUE(holds(output, at, "\r\n")) << "wrong at byte " << at;
}

// A million empty lines in three line-end styles: those before the code section are
// dropped (also inside the variable block), those in it are copied one for one.
TEST(BadInput, MillionEmptyLinesGiveAPredictableLineCount) {
    constexpr std::size_t in_prologue = 300'000, in_variables = 200'000, in_code = 500'000;
    const std::string source = "x\r\n" + repeated("\r\n", in_prologue) + "Var\r\n" + repeated("\n", in_variables) +
                               "function f;\r" + repeated("\r", in_code);

    const std::string output = convert("--ipp", "", source);

    // The header, "/*", the four lines closing the variable block, the routine line, the code lines.
    constexpr std::size_t expected_lines = 4 + 1 + 4 + 1 + in_code;
    std::size_t lines = 0;
    for (std::size_t at = output.find("\r\n"); at != std::string::npos; at = output.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, expected_lines);
    EXPECT_EQ(output, ipp_output_start() + repeated("\r\n", in_code));
}

// 100,000 distinct entries, a few of which occur; the last one matches only what an earlier
// one brought in.
TEST(BadInput, HundredThousandEntryListReplacesTheFewThatOccur) {
    constexpr int entries = 100'000;
    std::string list = "/ generated\r\n\r\n";
    char entry[64];
    for (int i = 0; i < entries - 1; ++i) {
        std::snprintf(entry, sizeof entry, "k%06d\tK%d\r\n", i, i);
        list += entry;
    }
    list += "K54321\tfound\r\n";

    const std::string output =
        convert("--ipp", list, ipp_start + "k000007 k054321 x099998 k099998 k100000 k0999\r\nk000000k099998\r\n");

    EXPECT_EQ(output, ipp_output_start() + crlf_lines({"K7 found x099998 K99998 k100000 k0999", "K0K99998"}));
}

// Find and replacement texts take part with their first 255 characters only, however long
// the list line is.
TEST(BadInput, TenThousandCharacterEntriesAreCutTo255) {
    const std::string f(10'000, 'F'), r(10'000, 'R'), s(10'000, 'S'), g(10'000, 'G');
    const std::string list = f + "\t" + r + "\r\nshort\t" + s + "\r\n" + g + "\r\n";
    const std::string source = ipp_start + "<" + f.substr(0, 255) + ">\r\n" + "<" + f.substr(0, 254) + ">\r\n" +
                               f.substr(0, 600) + "\r\nshort\r\n<" + g.substr(0, 300) + ">\r\n";

    const std::string output = convert("--ipp", list, source);

    const std::string expected = ipp_output_start() + "<" + r.substr(0, 255) + ">\r\n" + "<" + f.substr(0, 254) +
                                 ">\r\n" + r.substr(0, 510) + f.substr(0, 90) + "\r\n" + s.substr(0, 255) + "\r\n<" +
                                 g.substr(0, 45) + ">\r\n";
    EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace zanver::test
