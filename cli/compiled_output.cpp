/*
 * Prepares what the SSL compiler is given for one output and runs it, either on the output just
 * written or, under --check, on the converted text placed in a short-lived file. job_compiler
 * looks the compiler up once per job. compile_output and check_file each form a CompileRequest
 * with request_for and fold the result into the FileOutcome through take_compile, so compiler
 * reports join the file's other report lines. A LineMap filled during conversion gives the source
 * line of each output line. check_file removes the text and .int files it made once the compile
 * returns.
 */
#include "cli/compiled_output.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "compile/compiler_output.h"
#include "compile/diagnostics.h"
#include "io/checked_run.h"
#include "io/quoted_name.h"
#include "platform/open_files.h"
#include "platform/paths.h"

namespace zanverc {

namespace {

namespace fs = std::filesystem;

// The folder part of a path as typed, with its separator; empty for a bare name.
std::string folder_of(const std::string& path) {
    // Cuts after the last separator the platform names, so "a/b/c.ssl" gives "a/b/" and "c.ssl"
    // gives "".
    const std::size_t cut = path.find_last_of(zanver::platform::name_starts_after);
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The part after the last separator: "a/b/c.ssl" gives "c.ssl"; a bare name comes back whole.
std::string file_name_of(const std::string& path) {
    const std::size_t cut = path.find_last_of(zanver::platform::name_starts_after);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The source extension handed to int_file_name; any dialect but ipp gets ".rb".
std::string_view source_extension(zanver::Dialect dialect) { return dialect == zanver::Dialect::ipp ? ".ipp" : ".rb"; }

// Takes the compiler and options as the job typed them, unlike job_compiler, which looks the
// program up and passes each option through compiler_option_for_folder.
zanver::CompilerSettings settings_of(const Job& job) {
    zanver::CompilerSettings settings;
    settings.program = job.compiler;
    settings.options = job.compiler_options;
    settings.time_limit = std::chrono::seconds(job.compile_seconds);
    return settings;
}

// Joins each diagnostic's formed line in order; an empty list gives an empty text.
std::string formed(const std::vector<zanver::Diagnostic>& diagnostics, zanver::DiagnosticStyle style) {
    std::string text;
    for (const zanver::Diagnostic& diagnostic : diagnostics) text += zanver::diagnostic_line(diagnostic, style);
    return text;
}

// The names in the request are quoted for messages; source_lines points into line_map, so line_map
// must outlive the compile.
zanver::CompileRequest request_for(const FileJob& file, const std::string& text_path, const std::string& int_path,
                                   const LineMap& line_map) {
    zanver::CompileRequest request;
    request.text_path = text_path;
    request.int_path = int_path;
    request.output_name = zanver::quoted_name(file.output.name());
    request.output_folder = folder_of(file.output.path());
    request.source_name = zanver::quoted_name(file.source.name());
    request.source_lines = &line_map.lines();
    return request;
}

// compiled and compile_failed are set as opposites from the one flag; diagnostics are appended
// after any reports already there, such as a "would change" line.
void take_compile(const Job& job, zanver::CompileOutcome compiled, FileOutcome& outcome) {
    outcome.compiled = compiled.compiled;
    outcome.compile_failed = !compiled.compiled;
    outcome.reports += formed(compiled.diagnostics, job.diagnostics);
    outcome.compiler_output = std::move(compiled.compiler_output);
}

// A file that is new in `folder`, named after `like` with a random part; nothing when the
// folder takes none.
std::optional<std::string> new_file_with(const std::string& folder, const std::string& like, const std::string& bytes) {
    // Up to ten names are tried; only a name that already exists leads to another try. For folder
    // "maps/" and "door.ipp.ssl" the name is "maps/.door.ipp.ssl.zanver-check-" followed by the
    // random part.
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string name = folder;
        name += '.';
        name += like;
        name += ".zanver-check-";
        name += zanver::random_name_part();
        bool already_exists = false;
        std::FILE* file = zanver::platform::create_new_file(name, already_exists);
        if (!file) {
            if (already_exists) continue;
            return std::nullopt;
        }
        // Both the write and the close are checked, since a close can fail on data the write only
        // buffered; a file left half written is removed.
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (std::fclose(file) != 0 || !written) {
            std::error_code error;
            fs::remove(zanver::platform::to_fs_path(name), error);
            return std::nullopt;
        }
        return name;
    }
    return std::nullopt;
}

}  // namespace

// When no program is found, found.problem is passed on and the settings stay empty.
JobCompiler job_compiler(const Job& job, const std::string& program_folder) {
    JobCompiler compiler;
    const zanver::CompilerFound found = zanver::find_compiler(job.compiler, program_folder);
    if (!found.program) {
        compiler.problem = found.problem;
        return compiler;
    }
    compiler.settings.program = *found.program;
    for (const std::string& option : job.compiler_options)
        compiler.settings.options.push_back(zanver::compiler_option_for_folder(option));
    compiler.settings.time_limit = std::chrono::seconds(job.compile_seconds);
    return compiler;
}

void compile_output(const Job& job, const FileJob& file, const LineMap& line_map, FileOutcome& outcome) {
    const std::string& output = file.output.path();
    // For output "maps/door.ipp.ssl" in ipp, int_name comes from "door.ipp.ssl" and ".ipp" and
    // goes into "maps/", unless --int-dir names a folder.
    const std::string int_name = zanver::int_file_name(file_name_of(output), source_extension(job.dialect));
    const std::string int_path = job.int_folder.empty()
                                     ? folder_of(output) + int_name
                                     : zanver::platform::with_trailing_separator(job.int_folder) + int_name;
    take_compile(job, zanver::compile_file(settings_of(job), request_for(file, output, int_path, line_map)), outcome);
}

void check_file(const Job& job, const FileJob& file, zanver::ByteReader& source, const zanver::ReplacementList& list,
                zanver::ReplacementList::Scratch& scratch, zanver::QuietHost& host, zanver::LineSink* watcher,
                const LineMap& line_map, FileOutcome& outcome) {
    const std::string& output = file.output.path();
    zanver::CheckedRun run =
        zanver::check_stream(job.dialect, source, output, list, scratch, host, watcher, job.form, job.compile);
    outcome.counts = run.counts;
    outcome.would_change = !run.up_to_date;
    if (outcome.would_change) {
        const std::string name = zanver::quoted_name(file.output.name());
        // With github diagnostics the line takes the error form with line and column 0; otherwise
        // it is the plain "NAME: would change".
        outcome.reports +=
            job.diagnostics == zanver::DiagnosticStyle::github
                ? zanver::diagnostic_line({name, 0, 0, zanver::Severity::error, "would change"}, job.diagnostics)
                : name + ": would change\n";
    }
    // Without --compile the comparison is the whole check.
    if (!job.compile) return;

    // The text is compiled where the output stands, so that its relative includes
    // ("..\headers\define.h") find what they would find from the output; the .int goes to
    // the temporary folder. Both go once compiled.
    std::string folder = folder_of(output);
    std::error_code error;
    // A folder that takes no new file sends the text to the temporary folder instead, where its
    // relative includes are resolved from there.
    std::optional<std::string> text_path = new_file_with(folder, file_name_of(output), run.text);
    if (!text_path) {
        folder =
            zanver::platform::with_trailing_separator(zanver::platform::from_fs_path(fs::temp_directory_path(error)));
        text_path = new_file_with(folder, file_name_of(output), run.text);
    }
    if (!text_path) {
        outcome.compile_failed = true;
        outcome.reports +=
            zanver::diagnostic_line({zanver::quoted_name(file.output.name()), 0, 0, zanver::Severity::error,
                                     "no room for the text to compile beside it nor in the temporary folder"},
                                    job.diagnostics);
        return;
    }
    // The .int gets its own random name in the temporary folder, whichever folder the text went
    // to, so no .int is left beside the output.
    const std::string int_path =
        zanver::platform::with_trailing_separator(zanver::platform::from_fs_path(fs::temp_directory_path(error))) +
        "zanver-check-" + zanver::random_name_part() + ".int";
    take_compile(job, zanver::compile_file(settings_of(job), request_for(file, *text_path, int_path, line_map)),
                 outcome);
    // Errors of both removals are ignored, so a file that cannot be removed does not change the
    // outcome.
    fs::remove(zanver::platform::to_fs_path(*text_path), error);
    fs::remove(zanver::platform::to_fs_path(int_path), error);
}

}  // namespace zanverc
