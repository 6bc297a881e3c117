#pragma once
// Unit Main: the main window, Tzanver_main. Holds the paths, the debug switch, the
// conversion and editor buttons, the status label and the gauge, and hosts the buffers and
// the active replacement list the conversion works on.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

<<<<<<< HEAD
#include "core/dialect.h"
#include "core/run_frame.h"
#include "ui/event_pacer.h"
=======
#include "engine/dialect.h"
#include "engine/run.h"
#include "window/event_pacer.h"
>>>>>>> 612a6dd (Window behaviour without a toolkit: main window handlers and the editor model)

namespace Ui {
class Tzanver_main;
}

namespace zanver::ui {

class Tzanver_main : public QWidget, public RunHost {
    Q_OBJECT
public:
    explicit Tzanver_main(QWidget* parent = nullptr);
    ~Tzanver_main() override;

    // The folder of zanver.ini and the lists, ending in a separator; the executable's
    // folder unless set before the window is first shown.
    void setProgramFolder(const QString& folder);
    QString programFolder() const { return program_folder_; }
    // The arguments after the program's own path, examined when the window is first shown.
    void setCommandLine(std::vector<std::string> arguments);
    // How long a run may go between two rounds of pending events.
    void setEventInterval(std::chrono::milliseconds interval) { events_pacer_.set_interval(interval); }
    // Called each time a run has processed pending events.
    void setEventsHook(std::function<void()> hook) { events_hook_ = std::move(hook); }

    bool running() const noexcept { return running_; }

    // RunHost: what a conversion shows in the window.
    void begin_busy() override;
    void process_events() override;
    void set_progress_maximum(std::size_t maximum) override;
    void set_progress(std::size_t position) override;
    bool debug() override;
    void end_busy() override;

signals:
    // The window has been shown for the first time and has examined the command line.
    void formActivated();
    // A batch conversion is done: the program ends with this exit status.
    void quitRequested(int exit_status);
    // A run has turned busy, or idle again.
    void runStarted();
    void runFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Event handlers.
    void FormActivate();
    void ipp_bis_convClick();
    void ruby_bis_convClick();
    void red_spisok_ippClick();
    void red_spisok_rubyClick();
    void SpeedButton1Click();
    void source_pathExit();
    void ssl_pathExit();
    void work_pathExit();
    void contactClick();

    void load_paths();
    void save_paths();
    void command_line_step();
    void convert_source(Dialect dialect);
    void run_conversion(Dialect dialect);
    void edit_list(Dialect dialect);
    // The dialect's list file in the program folder.
    std::string list_path(Dialect dialect) const;
    // The four action buttons and the file picker.
    void set_action_buttons_enabled(bool enabled);
    // The three fields for a picked (or dropped) file.
    void take_file(const QString& file);
    // Shows the contact label purple (`hovered` false) or green and underlined.
    void show_contact(bool hovered);
    // Runs a handler; a failure it meets ends it and is shown in the error box.
    template <class Handler>
    void handle(Handler&& handler);
    void maybe_activate();

    std::unique_ptr<::Ui::Tzanver_main> ui_;
    Conversion conversion_;          // buffers, header template and active list (Spisok_main)
    QString program_folder_;
    std::vector<std::string> arguments_;
    QString last_picked_;             // the file the picker proposes next time
    bool activated_ = false;          // FormActivate has been queued
    bool running_ = false;
    bool close_pending_ = false;      // closed during a run: close once it is done
    bool closing_ = false;
    bool contact_hovered_ = false;
    QPointer<QWidget> focus_before_run_;  // the action button that had the focus when a run began
    window::EventPacer events_pacer_;          // when the run processes pending events again
    std::function<void()> events_hook_;
};

}  // namespace zanver::ui
