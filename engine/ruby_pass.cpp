#include "engine/ruby_pass.h"

#include <cstring>

#include "engine/spisok.h"
#include "engine/text_ops.h"

namespace zanver {

namespace {
constexpr std::string_view declaration = "procedure checkPartyMembersNearDoor;";
constexpr std::string_view definition = "procedure checkPartyMembersNearDoor";
}  // namespace

namespace ruby {

namespace {

// Position of the first "op_" at or after `from`, or npos. Its "p" is looked up: in
// scripts full of "op_" calls it comes up less often than "o" or "_".
std::size_t find_prefix(std::string_view line, std::size_t from) {
    const char* const text = line.data();
    const std::size_t size = line.size();
    for (std::size_t at = from + 1; at + 1 < size; ++at) {
        const void* p = std::memchr(text + at, 'p', size - 1 - at);
        if (p == nullptr) break;
        at = static_cast<std::size_t>(static_cast<const char*>(p) - text);
        if (text[at - 1] == 'o' && text[at + 1] == '_') return at - 1;
    }
    return std::string_view::npos;
}

}  // namespace

void remove_op_prefixes(std::string& line) {
    // Deleting a prefix and searching on from where it stood is the same as skipping it
    // while copying the line: the text in front of it stays as it is. So the line is
    // built in one pass, and a line full of prefixes costs its length, not its length
    // times their number. The kept text never runs ahead of the text still to be read,
    // so it is built in the line itself.
    constexpr std::string_view prefix = "op_";
    std::size_t found = find_prefix(line, 0);
    if (found == std::string::npos) return;
    char* const text = line.data();
    std::size_t kept = found;  // the line's first bytes kept so far
    std::size_t done = found;  // the bytes read so far
    while (found != std::string::npos) {
        std::memmove(text + kept, text + done, found - done);
        kept += found - done;
        // A prefix that everything before has left at the front of the line goes, too.
        const bool dropped = kept == 0 || text[kept - 1] == ' ' || text[kept - 1] == '\t' || text[kept - 1] == '(';
        if (!dropped) {
            std::memcpy(text + kept, prefix.data(), prefix.size());
            kept += prefix.size();
        }
        done = found + prefix.size();
        found = find_prefix(line, done);
    }
    std::memmove(text + kept, text + done, line.size() - done);
    line.resize(kept + line.size() - done);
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
    return finish_step(line, context, "end", substitute_, emit_);
}

}  // namespace zanver
