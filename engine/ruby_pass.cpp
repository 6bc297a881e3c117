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
    std::ptrdiff_t at = pos_from("op_", line, 1);
    while (at != 0) {
        const char before = at == 1 ? '\0' : line[static_cast<std::size_t>(at - 2)];
        if (at == 1 || before == ' ' || before == '\t' || before == '(') {
            text::erase(line, at, 3);
            at = pos_from("op_", line, at);
        } else {
            at = pos_from("op_", line, at + 3);
        }
    }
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
