#pragma once
// Runs a job: loads the list once, then converts its files, several at a time where they
// cannot touch each other, and reports them in order.
#include <cstddef>
#include <string>

#include "cli/exit_status.h"
#include "cli/job.h"

namespace zanverc {

// Converts every file of the job with the list file at `list_path`; with -r a folder stands
// for the dialect's sources below it, and each path the walk cannot reach is reported as
// "Cannot open file" and counted, before any file's report. A file that fails is reported
// and the next one goes on; an unreadable list converts nothing. A file whose output is the
// list itself, under any name, is refused before anything is written.
ExitStatus run_job(Job job, const std::string& list_path);

}  // namespace zanverc
