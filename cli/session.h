#pragma once
// Runs a job: loads the list once, then converts its files, several at a time where they
// cannot touch each other, and reports them in order.
#include <string>

#include "cli/exit_status.h"
#include "cli/job.h"

namespace zanverc {

// Converts every file of the job with the list file at `list_path`. A file that fails is
// reported and the next one goes on; an unreadable list converts nothing.
ExitStatus run_job(const Job& job, const std::string& list_path);

}  // namespace zanverc
