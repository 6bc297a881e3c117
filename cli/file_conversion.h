#pragma once
// One file of a job converted, and what came of it.
#include <exception>
#include <optional>
#include <string>

#include "cli/job.h"
#include "core/line_sink.h"
#include "core/replacement_list.h"
#include "core/run_frame.h"
#include "platform/file_identity.h"

namespace zanverc {

struct FileOutcome {
    zanver::RunCounts counts;
    std::optional<std::string> failure;  // the file's error message, when it failed
    std::exception_ptr escaped;          // anything else that went wrong, to be rethrown
    // With --compile and --check (cli/compiled_output.h): whether the step failed, and
    // the report lines it leaves for the file.
    bool compiled = false;
    bool compile_failed = false;
    bool would_change = false;
    std::string reports;          // report lines, formed, for stderr
    std::string compiler_output;  // what the compiler printed, as it came (for -v)
};

// The list the job's files are converted with, and the file it was read from (none when
// that is no ordinary file), which no output may overwrite.
struct ListInUse {
    const zanver::ReplacementList& entries;
    std::optional<zanver::platform::FileIdentity> file;
};

// Converts one file of the job; the output lines go to `watcher` too, when there is one.
// An output that is the list file is refused before anything is opened. `scratch` serves
// the list, from file to file of one thread. `walked` is what a walk of the file's folder
// knew of the source and the output, when nothing can have changed them since (no file
// before it in the job touches them): neither is then looked at again. `threads`: how many
// threads a large source may be converted on, when no other file is converted meanwhile.
FileOutcome convert_file(const Job& job, const FileJob& file, const ListInUse& list,
                         zanver::ReplacementList::Scratch& scratch, zanver::LineSink* watcher,
                         const WalkedFile* walked = nullptr, std::size_t threads = 1);

}  // namespace zanverc
