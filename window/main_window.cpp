#include "window/main_window.h"

#include "common/batch_command_line.h"
#include "io/text_files.h"
#include "platform/paths.h"
#include "window/contact.h"
#include "window/settings.h"

namespace zanver::window {

std::vector<FileFilter> picker_filters() {
    return {{"Исходники скриптов Fallout 2", {"*ipp", "*.ssl"}},
            {"Текстовые файлы  (*.txt)", {"*.txt"}},
            {"Все файлы", {"*.*"}}};
}

Tzanver_main::Tzanver_main(MainView& view) : view_(view) {
    // The threads of a large run, started while the window opens, so the first run does
    // not wait for them.
    conversion_.threads.start_ahead();
}

void Tzanver_main::set_program_folder(const std::string& folder) {
    program_folder_ = platform::with_trailing_separator(folder);
}

template <class Step>
void Tzanver_main::handle(Step&& step) {
    try {
        step();
    } catch (...) {
        show_current_failure(view_);
    }
    if (close_pending_ && !running_) {
        close_pending_ = false;
        view_.close_window();
    }
}

// --- start-up ---

void Tzanver_main::FormActivate() {
    handle([this] {
        if (program_folder_.empty()) program_folder_ = platform::executable_folder();
        load_paths();
        command_line_step();
    });
}

void Tzanver_main::command_line_step() {
    using Verdict = BatchCommand::Verdict;
    const BatchCommand command = examine_command_line(arguments_);
    if (command.verdict == Verdict::interactive) return;
    if (command.verdict == Verdict::wrong_count) {
        view_.show_message(wrong_command_line_message);
        return;
    }
    // The command line's paths win over the stored ones; the settings file is not written.
    state_.source_path = command.source_path;
    state_.ssl_path = command.ssl_path;
    if (command.set_debug) state_.otladka = true;
    view_.show_parts(MainPart::fields | MainPart::debug);
    if (command.verdict == Verdict::wrong_switch) {
        view_.show_message(wrong_command_line_message);
        return;
    }
    load_spisok(conversion_.Spisok_main, list_path(command.dialect));
    run_conversion(command.dialect);
    view_.quit(0);
}

// --- settings ---

void Tzanver_main::load_paths() {
    const StoredPaths paths = read_paths(program_folder_);
    state_.work_path = paths.work_path;
    state_.source_path = paths.source_path;
    state_.ssl_path = paths.ssl_path;
    view_.show_parts(static_cast<MainParts>(MainPart::fields));
}

void Tzanver_main::save_paths() {
    write_paths(program_folder_, {state_.work_path, state_.source_path, state_.ssl_path});
}

void Tzanver_main::source_pathExit() {
    handle([this] { save_paths(); });
}
void Tzanver_main::ssl_pathExit() {
    handle([this] { save_paths(); });
}
void Tzanver_main::work_pathExit() {
    handle([this] { save_paths(); });
}

// --- conversions and the editor ---

// The buttons are disabled during a run; a view that still passes a click on is ignored.
void Tzanver_main::ipp_bis_convClick() {
    if (!running_) handle([this] { convert_source(Dialect::ipp); });
}
void Tzanver_main::ruby_bis_convClick() {
    if (!running_) handle([this] { convert_source(Dialect::ruby); });
}
void Tzanver_main::red_spisok_ippClick() {
    if (!running_) handle([this] { edit_list(Dialect::ipp); });
}
void Tzanver_main::red_spisok_rubyClick() {
    if (!running_) handle([this] { edit_list(Dialect::ruby); });
}

void Tzanver_main::convert_source(Dialect dialect) {
    save_paths();
    load_spisok(conversion_.Spisok_main, list_path(dialect));
    run_conversion(dialect);
}

std::string Tzanver_main::list_path(Dialect dialect) const {
    return program_folder_ + std::string(list_file_name(dialect));
}

void Tzanver_main::run_conversion(Dialect dialect) {
    // The paths as they stand when the run starts; the fields stay usable meanwhile.
    const RunPaths paths{state_.source_path, state_.ssl_path, list_path(dialect)};
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(running_);
    convert(dialect, conversion_, paths, *this);
}

void Tzanver_main::edit_list(Dialect dialect) {
    save_paths();
    view_.open_editor(dialect, program_folder_);
}

// --- file picker and dropped files ---

void Tzanver_main::SpeedButton1Click() {
    if (running_) return;
    handle([this] {
        const FileRequest request{picker_title, state_.work_path, last_picked_, picker_filters()};
        if (const std::optional<std::string> picked = view_.pick_file(request); picked && !picked->empty()) {
            last_picked_ = *picked;
            take_file(*picked);
        }
        save_paths();  // also when cancelled
    });
}

void Tzanver_main::file_dropped(const std::string& file) {
    handle([this, &file] {
        take_file(file);
        save_paths();
    });
}

void Tzanver_main::take_file(const std::string& file) {
    PickedFile fields = picked_file_fields(file);
    state_.source_path = std::move(fields.source_path);
    state_.ssl_path = std::move(fields.ssl_path);
    state_.work_path = std::move(fields.work_path);
    view_.show_parts(static_cast<MainParts>(MainPart::fields));
}

// --- contact label ---

void Tzanver_main::contact_hover(bool over) {
    if (over == state_.contact_hovered) return;
    state_.contact_hovered = over;
    view_.show_parts(static_cast<MainParts>(MainPart::contact));
}

void Tzanver_main::contactClick() {
    if (!view_.open_link(contact_link())) contact_unopened();
}

void Tzanver_main::contact_unopened() {
    // No mail program took the link: the user gets the address to write to by hand.
    view_.copy_text(contact_address());
    view_.show_message(contact_unopened_message());
}

// --- closing ---

bool Tzanver_main::FormCloseQuery() {
    if (!running_) return true;
    // The run goes on to its end and writes its output; the window closes after it. The
    // status says so, or the user, seeing nothing happen, would click again.
    close_pending_ = true;
    if (state_.vis != closing_text) {
        state_.vis = closing_text;
        view_.show_parts(static_cast<MainParts>(MainPart::busy));
    }
    return false;
}

// --- the run's host ---

void Tzanver_main::begin_busy() {
    state_.busy = true;
    state_.vis = busy_text;
    view_.show_parts(static_cast<MainParts>(MainPart::busy));
    view_.process_events();
    events_pacer_.restart();
}

void Tzanver_main::process_events() {
    // Cheap on most lines: events are processed only when the interval has passed, and
    // the gauge is drawn then, when the window can paint it.
    if (!events_pacer_.due()) return;
    view_.show_parts(static_cast<MainParts>(MainPart::gauge));
    view_.process_events();
    events_pacer_.restart();
}

void Tzanver_main::set_progress_maximum(std::size_t maximum) {
    state_.gauge_maximum = maximum;
    view_.show_parts(static_cast<MainParts>(MainPart::gauge));
}

void Tzanver_main::set_progress(std::size_t position) {
    // Drawn at the next round of events: a run moves it every line.
    state_.gauge_position = position;
}

void Tzanver_main::end_busy() {
    state_.gauge_position = 0;
    state_.vis.clear();
    state_.busy = false;
    view_.show_parts(MainPart::gauge | MainPart::busy);
}

}  // namespace zanver::window
