#pragma once
// Runs a job: loads the list once, then converts its files, several at a time where they
// cannot touch each other, and reports them in order.
#include <cstddef>
#include <string>

#include "cli/exit_status.h"
#include "cli/job.h"

namespace zanverc {

// Converts every file of the job with the list file at `list_path`. A file that fails is
// reported and the next one goes on; an unreadable list converts nothing. A file whose
// output is the list itself, under any name, is refused before anything is written.
// `failed_before` files already failed on the way here (a tree walk); the totals count them.
ExitStatus run_job(const Job& job, const std::string& list_path, std::size_t failed_before = 0);

}  // namespace zanverc
