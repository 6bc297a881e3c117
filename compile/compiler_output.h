#pragma once
// What the SSL compiler prints, read line by line, and its reports moved onto the files a
// user opens: the converted output, the source line each output line came from, a header.
// Pure text work: the caller brings the compiler's output and the output's line map.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compile/diagnostics.h"

namespace zanver {

// Where a preprocessor error's file was included from.
struct IncludedFrom {
    std::string file;
    std::size_t line = 0;
};

// One report of the compiler: "[Error] <door.ssl>:12:5: MESSAGE" and its kin.
struct CompilerMessage {
    Severity severity = Severity::error;
    std::optional<std::string> file;  // as the compiler named it; nothing for "<none>"
    std::size_t line = 0;             // 0 when none (or "-1")
    std::size_t column = 0;           // 0 when none (the preprocessor gives none)
    std::string message;
    std::vector<IncludedFrom> included_from;  // innermost first
};

struct CompilerOutput {
    std::vector<CompilerMessage> messages;
    // Lines that are no report and none of the compiler's routine lines ("Couldn't find
    // file x", "Warning: x not found"): what to say when the compile failed without a report.
    std::vector<std::string> other_lines;
};

// Reads the compiler's whole output. Left out: the banner and "Compiling" lines, the
// summaries ("THERE WERE ERRORS", "N errors in preprocessor."), the source lines the
// preprocessor quotes, and the warning that a CR LF file was read as LF.
CompilerOutput read_compiler_output(std::string_view text);

// The output file as the compiler met it and as the user knows it.
struct CompiledFile {
    std::string compiled_name;  // the name the compiler was given (a bare file name)
    std::string output_name;    // how reports call the output
    std::string output_folder;  // the output's folder as the user names it, with its separator; may be empty
    std::string source_name;    // how reports call the source
    // Source line (1-based, 0 for none) of each output line, the first output line first;
    // empty when the source lines are not known.
    const std::vector<std::uint32_t>* source_lines = nullptr;
    char separator = '/';  // the system's folder separator, for a header's name
};

// The compiler's reports as report lines on the files the user opens: a place in the
// output, then a note on the source line it came from; a place in a header stays on the
// header, named from the output's folder; a report without a place is on the output. When
// `failed` and nothing said why, the other lines say it, or `why_failed` does.
std::vector<Diagnostic> map_compiler_output(const CompilerOutput& output, const CompiledFile& file, bool failed,
                                            std::string_view why_failed);

// Whether the compiler reported an error.
bool has_error(const CompilerOutput& output);

// The name of the compiled file for an output file name: without ".ssl" and without the
// dialect's `source_extension` (".ipp", ".rb") before it, in any case, and ".int" after:
// "door.ipp.ssl" is "door.int", "x.ssl" "x.int".
std::string int_file_name(std::string_view output_file_name, std::string_view source_extension);

}  // namespace zanver
