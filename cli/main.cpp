// zanverc: converts ipp and Ruby script sources into BIS scripts from the console.
// The program's whole flow, step by step; each step lives in zanverc_lib.
#include <new>
#include <string>
#include <vector>

#include "cli/compiled_output.h"
#include "cli/console.h"
#include "cli/exit_status.h"
#include "cli/job.h"
#include "cli/program_folder.h"
#include "cli/run_job.h"
#include "cli/source_tree.h"
#include "cli/standard_streams.h"
#include "cli/wildcards.h"
#include "cli/zanverc_options.h"
#include "common/batch_command_line.h"
#include "io/file_error.h"
#include "platform/signals.h"

namespace {

using zanverc::CommandLine;

// Help and version, or the message that stdout would not take them.
zanverc::ExitStatus printed(bool written) {
    if (written) return zanverc::exit_converted;
    zanverc::report(zanver::with_full_stop(
        zanver::FileError(zanver::FileFailure::unable_to_write, std::string(zanverc::FileEnd::standard_output().name()))
            .what()));
    return zanverc::exit_file_failed;
}

int run(int argc, char** argv) {
    // 1. The arguments, split once: the batch form reads its line exactly as the window
    //    program does, the long form (first argument an option) as the system splits it.
    const std::vector<std::string> arguments = zanver::program_arguments(argc, argv, zanver::OptionLineRules::system);

    // 2. What they ask for; on Windows the long form's wildcards become the names they match.
    CommandLine command = zanverc::read_command_line(arguments);
    zanverc::expand_source_wildcards(command);
    switch (command.action) {
    case CommandLine::Action::show_help: return printed(zanverc::print_help());
    case CommandLine::Action::show_version: return printed(zanverc::print_version());
    case CommandLine::Action::wrong_batch:
        zanverc::report(zanver::wrong_command_line_message);
        return zanverc::exit_wrong_command_line;
    case CommandLine::Action::wrong_options:
        zanverc::report_wrong_options(command.problem);
        return zanverc::exit_wrong_command_line;
    case CommandLine::Action::convert: break;
    }

    // 2b. With --compile, the compiler: one that is missing or cannot be run is said once,
    //     before anything is converted or written.
    zanverc::Job job = command.job;
    if (job.compile) {
        const zanverc::JobCompiler compiler =
            zanverc::job_compiler(job, zanverc::program_folder(argc > 0 ? argv[0] : ""));
        if (!compiler.problem.empty()) {
            zanverc::report(compiler.problem);
            return zanverc::exit_file_failed;
        }
        job.compiler = compiler.settings.program;
        job.compiler_options = compiler.settings.options;
    }

    // 3. The list: the one named, or the dialect's beside the program.
    const std::string folder = job.list_path.empty() ? zanverc::program_folder(argc > 0 ? argv[0] : "") : "";
    const std::string list = zanverc::list_file_path(folder, job.list_path, zanver::list_file_name(job.dialect));

    // 4. The files (with -r a folder stands for the sources below it): load the list,
    //    convert each file, report.
    return zanverc::run_job(std::move(job), list);
}

}  // namespace

int main(int argc, char** argv) {
    zanverc::use_binary_standard_streams();
    // A file-size limit (ulimit -f) fails the write that meets it, reported as such.
    zanver::platform::ignore_file_size_signal();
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
