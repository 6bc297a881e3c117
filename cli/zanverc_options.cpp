/*
 * Chooses between the batch and long forms by the first argument.
 */
#include "cli/zanverc_options.h"

namespace zanverc {

bool is_long_form(const std::vector<std::string>& arguments) {
    // A lone "-" is not the long form: "-x" is, while "-" and "/ipp" go to the batch form.
    return !arguments.empty() && arguments.front().size() > 1 && arguments.front().front() == '-';
}

CommandLine read_command_line(const std::vector<std::string>& arguments) {
    return is_long_form(arguments) ? read_long_form(arguments) : read_batch_form(arguments);
}

}  // namespace zanverc
