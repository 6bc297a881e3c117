#pragma once
// Unit Main without a toolkit: what the main window, Tzanver_main, does. It holds the
// window's state (the paths, the debug switch, busy or idle, the gauge, the contact label)
// and the buffers and active replacement list the conversion works on; its handlers are
// the window's events, and it tells its MainView what to draw and which boxes to show.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "core/dialect.h"
#include "io/buffered_run.h"
#include "window/event_pacer.h"
#include "window/main_view.h"
#include "window/picked_file.h"

namespace zanver::window {

// Shown in `vis` while a conversion runs.
inline constexpr const char* busy_text = "...я не висю, я медленно думаю...";
// Shown in `vis` instead once the user has asked to close during a run: the close is
// taken, and the window goes as soon as the output is written.
inline constexpr const char* closing_text = "...дописываю файл, потом закроюсь...";
// The file picker's title.
inline constexpr const char* picker_title = "Выбор файла";
// The file picker's three filters.
std::vector<FileFilter> picker_filters();

// What the main window shows. Texts are UTF-8.
struct MainState {
    std::string work_path;    // hidden field: where the file picker starts
    std::string source_path;  // source script to convert
    std::string ssl_path;     // output file to write
    bool otladka = false;     // debug switch
    bool busy = false;        // a run is going on: the action buttons and the picker are disabled
    std::string vis;          // status label: the busy (or closing) text during a run, empty otherwise
    std::size_t gauge_position = 0;
    std::size_t gauge_maximum = 100;
    bool contact_hovered = false;  // contact label green, bold, underlined; otherwise purple, bold

    // ipp_bis_conv, ruby_bis_conv, red_spisok_ipp, red_spisok_ruby and the file picker.
    bool actions_enabled() const { return !busy; }
};

class Tzanver_main : public RunHost {
public:
    explicit Tzanver_main(MainView& view);

    // The folder of zanver.ini and the lists, ending in a separator; the executable's
    // folder unless set before FormActivate.
    void set_program_folder(const std::string& folder);
    const std::string& program_folder() const { return program_folder_; }
    // The arguments after the program's own path, examined by FormActivate.
    void set_command_line(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
    // How long a run may go between two rounds of pending events.
    void set_event_interval(std::chrono::milliseconds interval) { events_pacer_.set_interval(interval); }

    const MainState& state() const { return state_; }
    bool running() const noexcept { return running_; }
    // The buffers, header template and active list (Spisok_main).
    const Conversion& conversion() const { return conversion_; }

    // --- events; a failure a handler meets ends it and is shown in the error box ---

    // The window is shown for the first time (once per start): program folder, load_paths,
    // the command-line step.
    void FormActivate();
    void ipp_bis_convClick();
    void ruby_bis_convClick();
    void red_spisok_ippClick();
    void red_spisok_rubyClick();
    // Opens the file picker; a picked file sets the three fields; save_paths in any case.
    void SpeedButton1Click();
    // A file dropped on the window: as if picked.
    void file_dropped(const std::string& file);
    // Leaving a path field for another part of the window.
    void source_pathExit();
    void ssl_pathExit();
    void work_pathExit();
    // The user changed a field's text or the check box (no drawing is asked for).
    void source_pathChange(const std::string& text) { state_.source_path = text; }
    void ssl_pathChange(const std::string& text) { state_.ssl_path = text; }
    void work_pathChange(const std::string& text) { state_.work_path = text; }
    void otladkaClick(bool checked) { state_.otladka = checked; }
    // The cursor is over the contact label's text (`over`) or over any other part of the window.
    void contact_hover(bool over);
    // Opens a new mail to the contact address; when the system cannot, a plain box shows
    // the address, which is put on the clipboard too.
    void contactClick();
    // The program the system started for the link gave up on it (told by the view later).
    void contact_unopened();
    // The user asks to close the window: true when it may close now. During a run it waits
    // for the run to end, and the window closes after it (MainView::close_window); the
    // status shows the closing text meanwhile.
    bool FormCloseQuery();

    // RunHost: what a conversion shows in the window.
    void begin_busy() override;
    void process_events() override;
    void set_progress_maximum(std::size_t maximum) override;
    void set_progress(std::size_t position) override;
    bool debug() override { return state_.otladka; }
    void end_busy() override;

    // --- the steps the handlers are made of; these raise FileError ---

    void load_paths();
    void save_paths();
    void command_line_step();
    // The three fields for a picked (or dropped) file.
    void take_file(const std::string& file);
    // The dialect's list file in the program folder.
    std::string list_path(Dialect dialect) const;

private:
    void convert_source(Dialect dialect);
    void run_conversion(Dialect dialect);
    void edit_list(Dialect dialect);
    template <class Step>
    void handle(Step&& step);

    MainView& view_;
    MainState state_;
    Conversion conversion_;  // buffers, header template and active list (Spisok_main)
    std::string program_folder_;
    std::vector<std::string> arguments_;
    std::string last_picked_;  // the file the picker proposes next time
    bool running_ = false;
    bool close_pending_ = false;  // closed during a run: close once it is done
    EventPacer events_pacer_;     // when the run processes pending events again
};

}  // namespace zanver::window
