#pragma once
// The main window as the harness and the window tests drive it: it tells them each time a
// run has let pending events through (a picture part way through a run, a close during it).
#include <functional>
#include <utility>

#include "qt/main_window.h"

namespace zanver::qt {

class ObservedWindow : public MainWindow {
public:
    using MainWindow::MainWindow;

    // Calls `observer` after each round of pending events a run lets through; empty for none.
    void observe_events(std::function<void()> observer) { after_events_ = std::move(observer); }

protected:
    void process_events() override {
        MainWindow::process_events();
        if (after_events_) after_events_();
    }

private:
    std::function<void()> after_events_;
};

}  // namespace zanver::qt
