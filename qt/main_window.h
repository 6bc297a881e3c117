#pragma once
// Unit Main: the main window, Tzanver_main, drawn with Qt. What the window does lives in
// window::Tzanver_main; this class shows its state, forwards the events and answers what it
// asks for (boxes, the file dialog, the editor).
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "qt/dialogs.h"
#include "window/main_window.h"

namespace zanver::qt {

class MainWindow : public QWidget, private window::MainView {
    Q_OBJECT
public:
    // The window shows its boxes, dialogs and links through `dialogs`, which outlives it.
    explicit MainWindow(Dialogs& dialogs = system_dialogs(), QWidget* parent = nullptr);
    ~MainWindow() override;

    // The folder of zanver.ini and the lists, ending in a separator; the executable's
    // folder unless set before the window is first shown.
    void setProgramFolder(const QString& folder);
    // The arguments after the program's own path, examined when the window is first shown.
    void setCommandLine(std::vector<std::string> arguments);

    // What the window does and holds, its buffers and active list among it.
    window::Tzanver_main& behaviour() { return behaviour_; }
    const window::Tzanver_main& behaviour() const { return behaviour_; }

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
    // MainView: a run lets pending events through, from time to time.
    void process_events() override;

private:
    // MainView: what the behaviour asks of the window.
    void show_error(const std::string& message) override;
    void show_message(const std::string& text) override;
    void show_parts(window::MainParts parts) override;
    std::optional<std::string> pick_file(const window::FileRequest& request) override;
    void open_editor(Dialect dialect, const std::string& program_folder) override;
    bool open_link(const std::string& link) override;
    void copy_text(const std::string& text) override;
    void quit(int exit_status) override;
    void close_window() override;

    void maybe_activate();
    // The four action buttons and the file picker.
    void set_action_buttons_enabled(bool enabled);
    // Shows the contact label purple (`hovered` false) or green and underlined.
    void show_contact(bool hovered);
    // Whether a point of the window (in its own coordinates) is over the contact label's text.
    bool over_contact_text(const QPoint& point) const;

    Dialogs& dialogs_;
    struct Controls;
    std::unique_ptr<Controls> ui_;    // the window's controls, built from window::main_form()
    window::Tzanver_main behaviour_;  // what the window does; owns the buffers and Spisok_main
    bool activated_ = false;          // FormActivate has been queued
    bool closing_ = false;
    bool drawing_ = false;                // fields being set from the behaviour's state, not typed
    bool busy_shown_ = false;             // the busy state last drawn
    QPointer<QWidget> focus_before_run_;  // the action button that had the focus when a run began
};

}  // namespace zanver::qt
