/*
 * Rewrites the long form's file list so that each source pattern becomes the names the platform
 * matches for it. A pattern paired with an -o output must match exactly one name.
 */
#include "cli/wildcards.h"

#include <string>
#include <vector>

#include "platform/wildcards.h"

namespace zanverc {

void expand_source_wildcards(CommandLine& command) {
    if (!zanver::platform::program_expands_wildcards) return;
    if (command.action != CommandLine::Action::convert || command.form != CommandLine::Form::long_form) return;
    std::vector<FileJob> files;
    for (const FileJob& file : command.job.files) {
        if (!file.source.is_file()) {
            files.push_back(file);  // standard input has no name to expand
            continue;
        }
        // An output is named when it differs from the one beside its source, which is the case
        // with -o.
        const bool named_output = file != FileJob::beside(file.source.path());
        const std::vector<std::string> sources = zanver::platform::names_matching(file.source.path());
        // With one match, a named output stays paired with the matched name.
        if (sources.size() == 1) {
            files.push_back(named_output ? FileJob{FileEnd::named(sources.front()), file.output}
                                         : FileJob::beside(sources.front()));
            continue;
        }
        // One -o output cannot serve several sources, so the command line is rejected and
        // job.files is left as it was.
        if (named_output) {
            command.action = CommandLine::Action::wrong_options;
            command.problem = "-o names the output of one source only";
            return;
        }
        for (const std::string& source : sources) files.push_back(FileJob::beside(source));
    }
    command.job.files = std::move(files);
}

}  // namespace zanverc
