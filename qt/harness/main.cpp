// zanver-harness: the zanver window, driven for the documentation's pictures and for the
// window benchmark. Built for `make screenshots` and bench/window-run only; never installed.
//   zanver-harness --screenshots FOLDER      pictures of the window and the editor into FOLDER
//   zanver-harness --event-gaps ARGUMENT...  the window with that command line; on a batch
//                                            run's end, the longest event gaps on stderr
#include <QApplication>
#include <QIcon>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/batch_command_line.h"
#include "qt/engine_path.h"
#include "qt/harness/event_gap_probe.h"
#include "qt/harness/observed_window.h"
#include "qt/harness/screenshot_mode.h"
#include "qt/translations.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: zanver-harness --screenshots FOLDER | --event-gaps ARGUMENT...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments = zanver::program_arguments(argc, argv);
    if (arguments.empty()) return usage();
    const std::string mode = arguments.front();
    arguments.erase(arguments.begin());
    const bool screenshots = mode == "--screenshots";
    if (!(screenshots && arguments.size() == 1) && mode != "--event-gaps") return usage();

    QApplication application(argc, argv);
    Q_INIT_RESOURCE(zanver);
    zanver::qt::install_russian_translations(application);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zanver-64.png")));

    zanver::qt::ObservedWindow window;
    QObject::connect(&window, &zanver::qt::MainWindow::quitRequested, &application,
                     [](int exit_status) { QCoreApplication::exit(exit_status); });

    zanver::qt::EventGapProbe probe(std::chrono::milliseconds(5));
    if (screenshots) {
        zanver::qt::start_screenshot_mode(window, zanver::qt::from_engine_path(arguments.front()));
    } else {
        window.setCommandLine(arguments);
        probe.start();
        QObject::connect(&window, &zanver::qt::MainWindow::runStarted, &probe, &zanver::qt::EventGapProbe::begin_run);
        QObject::connect(&window, &zanver::qt::MainWindow::runFinished, &probe, &zanver::qt::EventGapProbe::end_run);
        QObject::connect(&window, &zanver::qt::MainWindow::quitRequested, &probe, [&probe] {
            std::fprintf(stderr, "longest event gap: %lld ms (while busy: %lld ms)\n",
                         static_cast<long long>(probe.longest_gap().count()),
                         static_cast<long long>(probe.longest_run_gap().count()));
        });
    }
    window.show();
    return application.exec();
}
