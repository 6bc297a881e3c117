// zanverc: converts ipp and Ruby script sources into BIS scripts from the console.
#include <new>
#include <string>
#include <vector>

#include "cli/zanverc_options.h"
#include "cli/console.h"
#include "cli/console_stream.h"
#include "cli/exit_status.h"
#include "cli/program_folder.h"
#include "cli/session.h"
#include "cli/source_tree.h"
#include "cli/standard_streams.h"
#include "cli/wildcards.h"
#include "common/batch_command_line.h"

namespace {

int run(int argc, char** argv) {
    using zanverc::CommandLine;
    // The batch form reads its line exactly as the window program does.
    const std::vector<std::string> arguments =
        zanver::program_arguments(argc, argv, zanver::OptionLineRules::system);
    CommandLine command = zanverc::read_command_line(arguments);
    if (zanverc::is_long_form(arguments)) zanverc::expand_source_wildcards(command);
    switch (command.action) {
    case CommandLine::Action::show_help:
        zanverc::print_help();
        return zanverc::exit_converted;
    case CommandLine::Action::show_version:
        zanverc::print_version();
        return zanverc::exit_converted;
    case CommandLine::Action::wrong_batch:
        zanverc::report(zanver::wrong_command_line_message);
        return zanverc::exit_wrong_command_line;
    case CommandLine::Action::wrong_options:
        zanverc::report_wrong_options(command.problem);
        return zanverc::exit_wrong_command_line;
    case CommandLine::Action::convert:
        break;
    }
    zanverc::Job job = command.job;
    const bool folders_listed = zanverc::expand_folders(job);
    const std::string folder = job.list_path.empty() ? zanverc::program_folder(argc > 0 ? argv[0] : "") : "";
    const zanverc::ExitStatus status =
        zanverc::run_job(job, zanverc::list_file_path(folder, job.list_path, zanver::list_file_name(job.dialect)));
    return folders_listed ? status : zanverc::exit_file_failed;
}

}  // namespace

int main(int argc, char** argv) {
    zanverc::use_binary_standard_streams();
    // Nothing may escape: a failure the converter does not expect still ends in a message.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        zanverc::report("not enough memory");
    } catch (...) {
        // A library's own exception text means nothing to the user: say what happened.
        zanverc::report("unexpected failure");
    }
    return zanverc::exit_file_failed;
}
