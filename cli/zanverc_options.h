#pragma once
// Reads zanverc's command line: the two-argument batch form ("/ipp a.ipp") or the
// long form ("--ipp [options] SOURCE...").
#include <string>
#include <vector>

#include "cli/job.h"

namespace zanverc {

struct CommandLine {
    enum class Action {
        convert,        // run `job`
        show_help,      // usage on stdout
        show_version,   // "zanverc 1.0" on stdout
        wrong_batch,    // the batch form's own message
        wrong_options,  // `problem` and a usage hint
    };
    enum class Form {
        batch,      // "/ipp a.ipp", as the window program takes it
        long_form,  // "--ipp [options] SOURCE..."
    };
    Action action = Action::convert;
    Form form = Form::batch;
    Job job;
    std::string problem;  // what is wrong with a long-form command line

    friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

// The long form starts with an option ("-..."); anything else is the batch form.
bool is_long_form(const std::vector<std::string>& arguments);

// Examines the arguments after the program's own path.
CommandLine read_command_line(const std::vector<std::string>& arguments);

// The two forms, each on its own.
CommandLine read_batch_form(const std::vector<std::string>& arguments);
CommandLine read_long_form(const std::vector<std::string>& arguments);

}  // namespace zanverc
