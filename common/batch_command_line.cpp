#include "common/batch_command_line.h"

#include "platform/platform.h"
#include "core/text_ops.h"

namespace zanver {

BatchCommand examine_command_line(const std::vector<std::string>& arguments) {
    std::size_t count = 0;
    while (count < arguments.size() && !arguments[count].empty()) ++count;
    BatchCommand command;
    if (count == 0) return command;
    if (count != 2) {
        command.verdict = BatchCommand::Verdict::wrong_count;
        return command;
    }
    const std::string& source = arguments[1];
    command.source_path = platform::paths_ignore_case ? text::lower_case(source) : source;
    command.ssl_path = command.source_path + ".ssl";
    command.set_debug = arguments[0] == "+ipp" || arguments[0] == "+ruby";
    const std::string name = text::lower_case(arguments[0]);
    if (name == "/ipp" || name == "+ipp") {
        command.verdict = BatchCommand::Verdict::convert;
        command.dialect = Dialect::ipp;
    } else if (name == "/ruby" || name == "+ruby") {
        command.verdict = BatchCommand::Verdict::convert;
        command.dialect = Dialect::ruby;
    } else {
        command.verdict = BatchCommand::Verdict::wrong_switch;
    }
    return command;
}

}  // namespace zanver
