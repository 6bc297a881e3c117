#pragma once
// The main window as the harness and the window tests drive it: it tells them each time a
// run has let pending messages through, and opens its editors for them to drive.
#include <functional>
#include <string>
#include <utility>

#include "core/dialect.h"
#include "win32/dialogs.h"
#include "win32/list_editor.h"
#include "win32/main_window.h"

namespace zanver::win32 {

class ObservedWindow : public MainWindow {
public:
    explicit ObservedWindow(Dialogs& dialogs = system_dialogs()) : MainWindow(dialogs), dialogs_(dialogs) {}

    // Calls `observer` after each round of pending messages a run lets through; empty for none.
    void observe_events(std::function<void()> observer) { after_events_ = std::move(observer); }
    // Each editor the window opens from now on is shown and has loaded its list, then
    // `drive` runs with it instead of the editor's own message loop, and the editor closes;
    // empty: editors run modally as in the program.
    void drive_editors(std::function<void(ListEditor&)> drive) { drive_ = std::move(drive); }

    void process_events() override {
        MainWindow::process_events();
        if (after_events_) after_events_();
    }
    void open_editor(Dialect dialect, const std::string& program_folder) override {
        if (!drive_) return MainWindow::open_editor(dialect, program_folder);
        ListEditor editor(hwnd(), dialect, program_folder, dialogs_);
        editor.open_modal();
        drive_(editor);
        editor.close_modal();
    }

private:
    Dialogs& dialogs_;
    std::function<void()> after_events_;
    std::function<void(ListEditor&)> drive_;
};

}  // namespace zanver::win32
