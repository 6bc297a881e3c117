#pragma once
// Another program run to its end with a time limit: its standard input empty, its standard
// output and standard error caught together, in the folder asked for.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zanver::platform {

struct ProgramRun {
    enum class Ending {
        exited,       // it ended by itself; `exit_code` says how
        timed_out,    // it ran past the time limit and was stopped, with whatever it started
        not_started,  // it could not be started; `problem` says why
    };
    Ending ending = Ending::not_started;
    int exit_code = -1;   // the exit code, or 128 + the signal that ended it
    std::string output;   // standard output and standard error, in the order they came
    std::string problem;  // why it could not be started
};

// Held while a program runs in `folder`, so that other processes holding it for the same
// folder wait until it is let go: runs of one program in one folder take turns across
// processes too. A lock on the folder itself where POSIX systems allow one (nothing is made
// in it), a named mutex on Windows; where neither can be had the holder goes on unlocked.
// `folder` is the absolute, normalised path, so that two names of one folder meet.
class FolderTurn {
public:
    explicit FolderTurn(const std::string& folder);
    ~FolderTurn();
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;

private:
    std::intptr_t held_ = -1;  // the folder's descriptor, or the mutex's handle; -1 when none
};

// Runs `program` (a path, as it is given) with `arguments` (UTF-8) in `folder`. On Windows
// a batch file (.bat, .cmd) runs through cmd.exe with every argument quoted for it, so no
// argument can run a command of its own.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                       std::chrono::milliseconds time_limit);

// Why `program` cannot be started, looked at beforehand: nothing when it is a file that may
// be run.
std::optional<std::string> why_not_runnable(const std::string& program);

// The file a bare program name (no folder in it) stands for on the search path; nothing when
// no folder of the path holds a runnable file of that name.
std::optional<std::string> find_on_search_path(const std::string& name);

// The value of an environment variable; nothing when it is not set or empty.
std::optional<std::string> environment_value(const char* name);

}  // namespace zanver::platform
