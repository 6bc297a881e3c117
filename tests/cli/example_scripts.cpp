/*
 * Holds, as fixed strings, ipp and Ruby sample scripts, the lists that map their calls to new
 * names, and the converted output expected for each, plain and in a debug form. Each expected
 * output is built by with_header, which puts the same include lines in front of the script's own
 * lines. The lists and expected outputs are function-local statics, built once on first call and
 * returned by reference. ipp_source_of builds a script of a chosen size.
 */
#include "tests/cli/example_scripts.h"

namespace zanver::test {

namespace {

// The last entry is empty, so a blank line follows the includes. Four header lines plus the
// seventeen of ipp_expected make the 21 of ipp_output_lines.
const char* const header_lines[] = {
    R"(#include "..\headers\define.h")",
    R"(#include "..\headers\updatmap.h")",
    R"(#include "..\headers\command.h")",
    "",
};

// The header lines go through crlf_lines one at a time, then the given lines are appended after
// them.
std::string with_header(std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (const char* line : header_lines) bytes += crlf_lines({line});
    return bytes + crlf_lines(lines);
}

}  // namespace

// The leading "/" line, the blank line and the trailing "//" text check that the list reader skips
// comments and blank lines.
const std::string& ipp_program_list() {
    static const std::string list =
        "/ ipp list of the program folder\r\n"
        "\r\n"
        "display_msg\tsay\r\n"
        "TabLine\t\ttab_line   // the line of the TAB test\r\n";
    return list;
}

const std::string& ruby_program_list() {
    static const std::string list =
        "/ ruby list of the program folder\r\n"
        "display_msg\tsay\r\n"
        "stop_x\thalt\r\n";
    return list;
}

// Every name in this list is also in a real list, so any output showing "WRONG" means this list
// was read.
const std::string& decoy_list() {
    static const std::string list = "display_msg\tWRONG\r\nTabLine\tWRONG\r\nstop_x\tWRONG\r\n";
    return list;
}

const std::string& ipp_source() {
    // One line ends in a lone LF; the output ends every line in CR LF all the same.
    static const std::string source =
        "program demo;\r\n"
        "Var\r\n"
        "  x: integer;\n"
        "\ty: string;\r\n"
        "function foo;\r\n"
        "function bar;\r\n"
        "begin\r\n"
        "  GVAR[GVAR_DOOR]:=5;\r\n"
        "  display_msg('Hi');\r\n"
        "  if x = 1 then y := 2;\r\n"
        "  SetExportedVar(1);\r\n"
        "\tTabLine\r\n"
        "end;\r\n"
        "begin\r\n"
        "end.\r\n"
        "never reached\r\n";
    return source;
}

const std::string& ipp_expected() {
    static const std::string output = with_header({
        "/*",
        "variable  x: integer;",
        "variable  y: string;",
        "*/",
        "",
        "// export variable",
        "",
        "function foo;",
        "function bar",
        "begin",
        "  set_global_var(GVAR_DOOR,5);",
        "  say(\"Hi\");",
        "  if x == 1 then y :== 2;",
        "*???*  SetExportedVar(1);",
        "  tab_line",
        "end;",
        "",
    });
    return output;
}

const std::string& ipp_expected_debug() {
    static const std::string output = with_header({
        "/*",
        "variable  x: integer;",
        "variable  y: string;",
        "*/",
        "",
        "// export variable",
        "",
        "function foo;",
        "function bar",
        "begin",
        "/*",
        "  set_global_var(GVAR_DOOR,5);",
        "  say(\"Hi\");",
        "  if x == 1 then y :== 2;",
        "*???*  SetExportedVar(1);",
        "  tab_line",
        "*/",
        "end;",
        "",
    });
    return output;
}

const std::string& ruby_source() {
    // The last line has no line break.
    static const std::string source =
        "# door script\r\n"
        "procedure checkPartyMembersNearDoor;\r\n"
        "variable a;\r\n"
        "\tvariable b := op_x;\r\n"
        "procedure start;\r\n"
        "  op_display_msg(op_message_str(1, 2));\r\n"
        "procedure checkPartyMembersNearDoor\r\n"
        "begin\r\n"
        "  op_foo;\r\n"
        "end\r\n"
        "procedure talk\r\n"
        "begin\r\n"
        "\top_display_msg(op_message_str(1, 2));\r\n"
        "  stop_x a,op_b\r\n"
        "end";
    return source;
}

// The "#" line and both checkPartyMembersNearDoor lines are dropped. TABs stay as they are. The
// forward line only loses "op_", while the same call inside talk is also mapped to say. "op_b"
// after the first word is left as it is.
const std::string& ruby_expected() {
    static const std::string output = with_header({
        "/*",
        "variable a;",
        "\tvariable b := op_x;",
        "*/",
        "",
        "procedure start;",
        "  display_msg(message_str(1, 2));",
        "procedure talk",
        "begin",
        "\tsay(message_str(1, 2));",
        "  halt a,op_b",
        "end",
    });
    return output;
}

const std::string& ruby_expected_debug() {
    static const std::string output = with_header({
        "/*",
        "variable a;",
        "\tvariable b := op_x;",
        "*/",
        "",
        "procedure start;",
        "  display_msg(message_str(1, 2));",
        "procedure talk",
        "begin",
        "/*",
        "\tsay(message_str(1, 2));",
        "  halt a,op_b",
        "*/",
        "end",
    });
    return output;
}

std::string ipp_source_of(std::size_t bytes) {
    std::string source = "program big;\r\nVar\r\nfunction f;\r\n";
    for (std::size_t i = 0; source.size() < bytes; ++i)
        source += "  display_msg('line " + std::to_string(i) + "');\r\n";
    return source;
}

}  // namespace zanver::test
