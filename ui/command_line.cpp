/*
 * Splits a command line into program arguments. On Windows the whole wide command line is
 * converted to UTF-8 and cut into items by split_command_line, which drops the first item (the
 * program's path) and stops at the first empty item. Elsewhere each argv entry after the first is
 * copied as it stands. next_item works through the line with a cursor that each call moves past
 * the item it returns.
 */
#include "ui/command_line.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zanver::ui {

namespace {

// Every control byte and the space count as separators. A zero byte never reaches here, because
// split_command_line cuts the line at the first one.
bool separator(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 32;
}

// One item from `at` on; `at` ends after it.
std::string next_item(std::string_view line, std::size_t& at) {
    for (;;) {
        while (at < line.size() && separator(line[at])) ++at;
        // For example, in `a "" b` the `""` after `a` is stepped over and `b` comes next. Without
        // this step, `""` would give an empty item, and an empty item ends the list.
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
        // Between quotes, separators are kept, and an unclosed quote runs to the end of the line:
        // `ab"c d"e` gives `abc de`.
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
    // An empty item ends the loop, so this is how the end of the line is detected.
    for (std::string item = next_item(line, at); !item.empty(); item = next_item(line, at))
        items.push_back(std::move(item));
    return items;
}

std::vector<std::string> program_arguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
    const wchar_t* wide = GetCommandLineW();
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The size includes the terminating zero, so 1 means an empty line and 0 means the conversion
    // failed.
    if (size <= 1) return {};
    std::string line(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, line.data(), size, nullptr, nullptr);
    line.pop_back();  // the terminating zero
    return split_command_line(line);
#else
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
#endif
}

}  // namespace zanver::ui
