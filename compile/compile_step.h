#pragma once
// One converted output compiled with the SSL compiler into its .int: the compiler runs in
// the output's folder on the bare file name, with an empty standard input and a time limit,
// writes to a temporary name, and the .int takes the new bytes only when the compile
// succeeded, so a failed compile leaves the last good .int byte for byte as it was.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compile/diagnostics.h"

namespace zanver {

// The switches zanverc always gives: no waiting for a key, no banner, its own preprocessor
// (for the template's "..\headers\..." lines, and for CR LF files on Linux).
inline const std::vector<std::string> standard_compiler_switches = {"-q", "-l", "-p"};

// How long one compile may take before the compiler is stopped, unless the user says.
inline constexpr std::chrono::seconds default_compile_time_limit{120};

struct CompilerSettings {
    std::string program;               // a path that may be run
    std::vector<std::string> options;  // further switches, as they are passed
    std::chrono::milliseconds time_limit = default_compile_time_limit;
};

// Where the compiler is, looked for where a user keeps it: `named` when given (a bare name
// is looked for on the search path); else the ZANVER_COMPILER environment variable; else
// compile.exe or sslc in `program_folder`; else sslc on the search path. A bare "compile"
// is never taken from the search path: too common a name to trust. A node module (".mjs",
// ".js", as the compiler's WebAssembly build is) runs through node from the search path.
// The problem when none is found or it cannot be run.
struct CompilerFound {
    std::optional<std::string> program;
    std::string problem;
};
CompilerFound find_compiler(const std::string& named, const std::string& program_folder);

// A -I switch's folder made absolute against the current folder, since the compiler runs
// in the output's folder; other switches as they are.
std::string compiler_option_for_folder(const std::string& option);

// Six random letters and digits, for names of temporary files that must not meet.
std::string random_name_part();

// One file to compile.
struct CompileRequest {
    std::string text_path;      // the .ssl to compile
    std::string int_path;       // where its .int goes
    std::string output_name;    // how reports call the output (quoted for messages)
    std::string output_folder;  // the output's folder as reports name it, with its separator; may be empty
    std::string source_name;    // how reports call the source
    const std::vector<std::uint32_t>* source_lines = nullptr;  // source line of each output line
};

struct CompileOutcome {
    bool compiled = false;                // the .int is in place
    std::vector<Diagnostic> diagnostics;  // what the compiler reported, on the user's files
    std::string compiler_output;          // all it printed, as it came
};

// Compiles one file. At most one compile runs at a time in one folder (the compiler's own
// temporary files would clash), whichever thread or other zanverc process asks.
CompileOutcome compile_file(const CompilerSettings& compiler, const CompileRequest& request);

}  // namespace zanver
