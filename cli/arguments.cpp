/*
 * Gathers the arguments after the program's path; on Windows they are reread from the wide command
 * line and turned into UTF-8, falling back to argv only when that fails.
 */
#include "cli/arguments.h"

#include "platform/platform.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace zanverc {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
    std::vector<std::string> arguments;
#ifdef _WIN32
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) arguments.push_back(zanver::platform::utf8_from_wide(wide[i]));
        LocalFree(wide);
        return arguments;
    }
#endif
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

}  // namespace zanverc
