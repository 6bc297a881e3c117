/*
 * Splits the batch command line into arguments. program_arguments takes the line the system keeps,
 * on platforms that keep one, and passes it to split_command_line. That function drops the first
 * item and collects items from next_item until an empty one comes back, which happens only at the
 * line's end. On other platforms, argv after the program name is copied.
 */
#include "common/command_line_split.h"

#include "platform/platform.h"

namespace zanver {

namespace {

bool separator(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 32;
}

// One item from `at` on; `at` ends after it.
std::string next_item(std::string_view line, std::size_t& at) {
    for (;;) {
        while (at < line.size() && separator(line[at])) ++at;
        // Pairs of adjacent quotes are skipped along with separators, so «""» alone is no item.
        if (at + 1 < line.size() && line[at] == '"' && line[at + 1] == '"')
            at += 2;  // a pair of quotes on its own is no item
        else
            break;
    }
    std::string item;
    while (at < line.size() && !separator(line[at])) {
        if (line[at] != '"') {
            item += line[at++];
            continue;
        }
        // Separators inside the quotes are kept. An unterminated quote takes the rest of the line.
        ++at;
        while (at < line.size() && line[at] != '"') item += line[at++];
        if (at < line.size()) ++at;
    }
    return item;
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    std::size_t at = 0;
    next_item(line, at);  // the program's own path
    std::vector<std::string> items;
    for (std::string item = next_item(line, at); !item.empty(); item = next_item(line, at))
        items.push_back(std::move(item));
    return items;
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    // argc and argv are ignored on this branch.
    if constexpr (platform::keeps_command_line) return split_command_line(platform::command_line());
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

}  // namespace zanver
