#pragma once
// The main window, Tzanver_main, on the Windows API: draws the state of the toolkit-free
// main window (window/main_window.h) and forwards the user's events to it. It keeps only
// widget code: what a click does is decided there.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win32/dialogs.h"
#include "win32/form.h"
#include "window/main_window.h"

namespace zanver::win32 {

class MainWindow : public FormWindow, public window::MainView {
public:
    // The window shows its boxes, dialogs and links through `dialogs`, which outlives it.
    explicit MainWindow(Dialogs& dialogs = system_dialogs());
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Shows the window with the show command the program was started with; FormActivate
    // runs (posted) once the window is first shown restored.
    void show(int show_command);

    window::Tzanver_main& behaviour() { return behaviour_; }
    // The status a batch conversion ends the program with; none in interactive use.
    std::optional<int> exit_status() const { return exit_status_; }

    // window::MainView.
    void show_parts(window::MainParts parts) final;  // also drawn from the constructor
    std::optional<std::string> pick_file(const window::FileRequest& request) override;
    void open_editor(Dialect dialect, const std::string& program_folder) override;
    void process_events() override;
    bool open_link(const std::string& link) override;
    void copy_text(const std::string& text) override;
    void quit(int exit_status) override;
    void close_window() override;
    void show_error(const std::string& message) override;
    void show_message(const std::string& text) override;

private:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    static LRESULT CALLBACK picker_proc(HWND picker, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                        DWORD_PTR owner);
    void command(int id, int code, HWND control);
    bool set_cursor(HWND under, int hit);
    void lay_out(UINT dpi);
    void centre_on_monitor();
    void make_fonts(UINT dpi);
    void delete_fonts();
    void draw_picker(const DRAWITEMSTRUCT& item) const;
    void maybe_activate();
    void set_actions_enabled(bool enabled);
    void set_text(int id, const std::string& text);
    void watch_link();
    void stop_watching_link();

    Dialogs& dialogs_;
    window::Tzanver_main behaviour_;
    HWND gauge_ = nullptr;           // Gauge1, told of every line of a run
    std::size_t shown_maximum_ = 0;  // what Gauge1 was last given
    int shown_percent_ = -1;
    HFONT font_ = nullptr;              // every control's
    HFONT contact_font_ = nullptr;      // bold
    HFONT contact_hot_font_ = nullptr;  // bold, underlined
    bool picker_hot_ = false;           // the mouse is over the file picker
    bool picker_pressing_ = false;      // the file picker is held down with the mouse
    bool activated_ = false;            // FormActivate has been posted
    bool drawing_ = false;              // texts set by drawing are no edits
    HWND focus_before_run_ = nullptr;   // the action button that had the focus when a run began
    HANDLE link_program_ = nullptr;     // what the shell started for the contact link, watched
    int link_checks_ = 0;
    std::optional<int> exit_status_;
};

}  // namespace zanver::win32
