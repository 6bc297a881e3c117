// zanver.exe: converts Fallout 2 script sources in the ipp and Ruby dialects into BIS
// scripts, interactively in its window or as a batch run from the command line, on the
// Windows API alone (no DLLs beside it).
#include <windows.h>

#include "common/batch_command_line.h"
#include "platform/console.h"
#include "win32/main_window.h"
#include "win32/message_loop.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show_command) {
    zanver::win32::MainWindow window;
    // The program splits its own line, as zanverc.exe does.
    window.behaviour().set_command_line(zanver::split_command_line(zanver::platform::command_line()));
    window.show(show_command);
    // A batch conversion ends the loop with its exit status once it has returned.
    return zanver::win32::run_message_loop();
}
