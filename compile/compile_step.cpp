#include "compile/compile_step.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>

#include "compile/compiler_output.h"
#include "core/text_ops.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace zanver {

namespace {

namespace fs = std::filesystem;

// The folder the compiler runs in, absolute and normalised, so that two names of it meet.
std::string absolute_folder(const fs::path& folder) {
    std::error_code error;
    const fs::path absolute = fs::weakly_canonical(fs::absolute(folder, error), error);
    return platform::from_fs_path(absolute.lexically_normal());
}

// One lock per folder the compiler runs in, named by its absolute path.
std::mutex& folder_lock(const std::string& absolute) {
    static std::mutex registry_lock;
    static std::map<std::string, std::unique_ptr<std::mutex>> locks;
    std::string key = absolute;
    if (platform::paths_ignore_case) key = text::lower_case(key);
    const std::lock_guard<std::mutex> guard(registry_lock);
    std::unique_ptr<std::mutex>& lock = locks[key];
    if (!lock) lock = std::make_unique<std::mutex>();
    return *lock;
}

std::string random_letters() {
    static std::mutex lock;
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::lock_guard<std::mutex> guard(lock);
    std::string text;
    for (int i = 0; i < 6; ++i) text += letters[generator() % (sizeof letters - 1)];
    return text;
}

}  // namespace

std::string random_name_part() { return random_letters(); }

namespace {

// "12345_6b8b4567.tmp": the compiler's own temporary file (its process id and a random
// number in hexadecimal, padded with spaces), which it cannot remove when it is stopped.
bool is_compiler_temporary(const std::string& name) {
    const std::size_t underscore = name.find('_');
    if (underscore == 0 || underscore == std::string::npos || name.size() != underscore + 13) return false;
    if (name.compare(underscore + 9, 4, ".tmp") != 0) return false;
    for (std::size_t i = 0; i < underscore; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    for (std::size_t i = underscore + 1; i < underscore + 9; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ' ')) return false;
    }
    return true;
}

// Removes the compiler's temporary files made in `folder` since `since`.
void remove_compiler_leftovers(const fs::path& folder, fs::file_time_type since) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = platform::from_fs_path(entry->path().filename());
        if (!is_compiler_temporary(name)) continue;
        std::error_code ignored;
        if (fs::last_write_time(entry->path(), ignored) >= since && !ignored) fs::remove(entry->path(), ignored);
    }
}

bool runnable(const std::string& path) { return !platform::why_not_runnable(path); }

// The compiler's WebAssembly build is a module for node ("compiler.mjs"): run by node,
// found on the search path, with its own path first.
bool is_node_module(const std::string& path) {
    const std::string name = text::lower_case(path);
    return name.ends_with(".mjs") || name.ends_with(".js");
}

std::optional<std::string> node_program() {
    return platform::find_on_search_path(platform::paths_ignore_case ? "node.exe" : "node");
}

}  // namespace

CompilerFound find_compiler(const std::string& named, const std::string& program_folder) {
    CompilerFound found;
    const auto take = [&](const std::string& path) {
        if (is_node_module(path)) {
            std::error_code error;
            if (!fs::is_regular_file(platform::to_fs_path(path), error)) {
                found.problem = "cannot run the compiler " + path + ": no such file";
                return;
            }
            if (!node_program()) {
                found.problem = "cannot run the compiler " + path + ": node is not on the search path";
                return;
            }
        } else if (const auto problem = platform::why_not_runnable(path)) {
            found.problem = "cannot run the compiler " + path + ": " + *problem;
            return;
        }
        std::error_code error;
        const fs::path absolute = fs::absolute(platform::to_fs_path(path), error);
        found.program = error ? path : platform::from_fs_path(absolute);
    };
    if (!named.empty()) {
        const bool bare = named.find_first_of(platform::name_starts_after) == std::string::npos;
        if (bare && !fs::exists(platform::to_fs_path(named))) {
            if (const auto on_path = platform::find_on_search_path(named)) {
                take(*on_path);
                return found;
            }
        }
        take(named);
        return found;
    }
    if (const auto from_environment = platform::environment_value("ZANVER_COMPILER")) {
        take(*from_environment);
        return found;
    }
    for (const char* name : {"compile.exe", "sslc", "sslc.exe"}) {
        const std::string beside = program_folder + name;
        if (!program_folder.empty() && runnable(beside)) {
            take(beside);
            return found;
        }
    }
    if (const auto on_path = platform::find_on_search_path("sslc")) {
        take(*on_path);
        return found;
    }
    found.problem =
        "no compiler found: name it with --compiler or ZANVER_COMPILER, or put compile.exe or sslc "
        "beside zanverc or sslc on the search path";
    return found;
}

std::string compiler_option_for_folder(const std::string& option) {
    if (option.size() <= 2 || option.compare(0, 2, "-I") != 0) return option;
    std::error_code error;
    const fs::path folder = fs::absolute(platform::to_fs_path(option.substr(2)), error);
    return error ? option : "-I" + platform::from_fs_path(folder);
}

CompileOutcome compile_file(const CompilerSettings& compiler, const CompileRequest& request) {
    CompileOutcome outcome;
    const fs::path text = platform::to_fs_path(request.text_path);
    fs::path folder = text.parent_path();
    if (folder.empty()) folder = ".";
    const std::string compiled_name = platform::from_fs_path(text.filename());
    const fs::path int_path = platform::to_fs_path(request.int_path);
    fs::path int_folder = int_path.parent_path();
    if (int_folder.empty()) int_folder = ".";

    std::error_code missing;
    if (!fs::is_directory(int_folder, missing)) {
        outcome.diagnostics.push_back(
            {request.output_name, 0, 0, Severity::error, "cannot create " + request.int_path + ": no such folder"});
        return outcome;
    }

    // The compiler writes here; the .int gets the bytes once the compile succeeded. Beside
    // the .int, so the rename stays on one disk.
    const fs::path temporary = int_folder / platform::to_fs_path("." + platform::from_fs_path(int_path.filename()) +
                                                                 ".zanver-tmp-" + random_letters());
    // Named from the folder the compiler runs in, which keeps it short (the compiler takes
    // at most 259 bytes), or absolute where that is shorter.
    std::error_code error;
    const fs::path absolute_temporary = fs::absolute(temporary, error);
    std::string temporary_argument = platform::from_fs_path(absolute_temporary);
    const fs::path relative_temporary = fs::relative(absolute_temporary, fs::absolute(folder, error), error);
    if (!error && !relative_temporary.empty() &&
        platform::from_fs_path(relative_temporary).size() < temporary_argument.size())
        temporary_argument = platform::from_fs_path(relative_temporary);

    std::vector<std::string> arguments = standard_compiler_switches;
    arguments.insert(arguments.end(), compiler.options.begin(), compiler.options.end());
    arguments.push_back(compiled_name);
    arguments.emplace_back("-o");
    arguments.push_back(temporary_argument);

    platform::ProgramRun run;
    {
        // One compile at a time in a folder, from this process and from any other zanverc:
        // the compiler's temporary file may have the same name in every run (its
        // WebAssembly build names it from a process id and a random number that never vary).
        const std::string absolute_run_folder = absolute_folder(folder);
        const std::lock_guard<std::mutex> one_at_a_time(folder_lock(absolute_run_folder));
        const platform::FolderTurn other_processes_wait(absolute_run_folder);
        const fs::file_time_type started = fs::file_time_type::clock::now() - std::chrono::seconds(2);
        std::string program = compiler.program;
        if (is_node_module(program)) {
            arguments.insert(arguments.begin(), program);
            program = node_program().value_or("node");
        }
        run = platform::run_program(program, arguments, platform::from_fs_path(folder), compiler.time_limit);
        // A compiler stopped (or crashed) part way leaves its temporary file in the folder.
        if (run.ending == platform::ProgramRun::Ending::timed_out ||
            (run.ending == platform::ProgramRun::Ending::exited && run.exit_code >= 128 && run.exit_code != 255))
            remove_compiler_leftovers(folder, started);
    }
    outcome.compiler_output = run.output;

    std::string why_failed;
    bool failed = true;
    const CompilerOutput read = read_compiler_output(run.output);
    switch (run.ending) {
    case platform::ProgramRun::Ending::not_started:
        why_failed = "cannot run the compiler " + compiler.program + ": " + run.problem;
        break;
    case platform::ProgramRun::Ending::timed_out:
        why_failed = "the compiler ran past its time limit of " + std::to_string(compiler.time_limit.count() / 1000) +
                     " s and was stopped";
        break;
    case platform::ProgramRun::Ending::exited:
        if (run.exit_code != 0) {
            why_failed = "the compiler failed (exit status " + std::to_string(run.exit_code) + ")";
        } else if (has_error(read)) {
            why_failed = "the compiler reported an error";
        } else if (!fs::is_regular_file(temporary, error)) {
            why_failed = "the compiler wrote no compiled file";
        } else {
            failed = false;
        }
        break;
    }
    if (!failed) {
        fs::rename(temporary, int_path, error);
        if (error) {
            failed = true;
            why_failed = "cannot create file " + platform::from_fs_path(int_path) + ": " + error.message();
        }
    }
    fs::remove(temporary, error);

    CompiledFile compiled;
    compiled.compiled_name = compiled_name;
    compiled.output_name = request.output_name;
    compiled.output_folder = request.output_folder;
    compiled.source_name = request.source_name;
    compiled.source_lines = request.source_lines;
    compiled.separator = platform::folder_separator;
    // A timed-out or unstartable compiler is said so whatever it printed.
    if (failed && run.ending != platform::ProgramRun::Ending::exited) {
        outcome.diagnostics = map_compiler_output(read, compiled, false, {});
        outcome.diagnostics.push_back({request.output_name, 0, 0, Severity::error, why_failed});
    } else {
        outcome.diagnostics = map_compiler_output(read, compiled, failed, why_failed);
    }
    outcome.compiled = !failed;
    return outcome;
}

}  // namespace zanver
