// The batch form: exactly a dialect switch and a source, as the window program takes them.
#include "cli/zanverc_options.h"
#include "common/batch_command_line.h"

namespace zanverc {

CommandLine read_batch_form(const std::vector<std::string>& arguments) {
    const zanver::BatchCommand batch = zanver::examine_command_line(arguments);
    CommandLine result;
    if (batch.verdict != zanver::BatchCommand::Verdict::convert) {
        // With no window to fall back on, no arguments at all is as wrong as three.
        result.action = CommandLine::Action::wrong_batch;
        return result;
    }
    result.job.dialect = batch.dialect;
    result.job.debug = batch.set_debug;
    result.job.files.push_back({FileEnd::named(batch.source_path), FileEnd::named(batch.ssl_path)});
    return result;
}

}  // namespace zanverc
