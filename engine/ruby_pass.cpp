#include "engine/ruby_pass.h"

#include "engine/spisok.h"
#include "engine/text_ops.h"

namespace zanver {

namespace {
constexpr std::string_view declaration = "procedure checkPartyMembersNearDoor;";
constexpr std::string_view definition = "procedure checkPartyMembersNearDoor";
}  // namespace

namespace ruby {

void remove_op_prefixes(std::string& line) {
    // Deleting a prefix and searching on from where it stood is the same as skipping it
    // while copying the line: the text in front of it stays as it is. So the line is
    // built in one pass, and a line full of prefixes costs its length, not its length
    // times their number.
    constexpr std::string_view prefix = "op_";
    std::size_t found = line.find(prefix);
    if (found == std::string::npos) return;
    std::string result;
    result.reserve(line.size());
    std::size_t done = 0;
    while (found != std::string::npos) {
        result.append(line, done, found - done);
        // A prefix that everything before has left at the front of the line goes, too.
        const bool dropped =
            result.empty() || result.back() == ' ' || result.back() == '\t' || result.back() == '(';
        if (!dropped) result.append(prefix);
        done = found + prefix.size();
        found = line.find(prefix, done);
    }
    result.append(line, done, std::string::npos);
    line = std::move(result);
}

}  // namespace ruby

StepResult RubyPass::step(std::string& line, const StepContext& context) {
    using text::begins_with;
    if (line.empty()) return emit_ ? StepResult::append_line : StepResult::drop_line;

    switch (section_) {
    case Section::before:
        if (line == declaration) {
            context.output.append("/*");
            section_ = Section::header;
            return StepResult::drop_line;
        }
        break;
    case Section::header:
        if (begins_with(line, "export") || begins_with(line, "import") || begins_with(line, "procedure")) {
            context.output.append("*/");
            context.output.append("");
            context.output.append(line);
            section_ = Section::middle;
            emit_ = true;
        } else {
            context.output.append(line);
        }
        return StepResult::drop_line;
    case Section::middle:
        if (line == definition) {
            section_ = Section::skipping;
            emit_ = false;
            return StepResult::drop_line;
        }
        break;
    case Section::skipping:
        if (line == "end") {
            emit_ = substitute_ = true;
            section_ = Section::code;
        }
        return StepResult::drop_line;
    case Section::code:
        break;
    }

    ruby::remove_op_prefixes(line);
    if (context.debug) {
        if (line == "begin") {
            context.output.append("begin");
            line = "/*";
        }
        if (line == "end") context.output.append("*/");
    }
    if (substitute_ && (line.empty() || (line.front() != '/' && line.front() != '*'))) apply_spisok(line, context.list);
    return emit_ ? StepResult::append_line : StepResult::drop_line;
}

}  // namespace zanver
