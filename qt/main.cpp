// zanver: converts Fallout 2 script sources in the ipp and Ruby dialects into BIS scripts,
// interactively in its window or as a batch run from the command line.
#include <QApplication>
#include <QIcon>

#include "common/batch_command_line.h"
#include "platform/signals.h"
#include "qt/main_window.h"
#include "qt/translations.h"

int main(int argc, char** argv) {
    // Before QApplication takes out the options it knows: the program reads its whole line.
    const std::vector<std::string> arguments = zanver::program_arguments(argc, argv);
    // A file-size limit (ulimit -f) fails the save that meets it, reported as such.
    zanver::platform::ignore_file_size_signal();
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(zanver);
    zanver::qt::install_russian_translations(application);
    // Each size drawn for itself, so the window manager's small ones are no blur.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 256}) icon.addFile(QStringLiteral(":/zanver-%1.png").arg(size));
    QApplication::setWindowIcon(icon);

    zanver::qt::MainWindow window;
    window.setCommandLine(arguments);
    // A batch conversion ends the program once it has returned.
    QObject::connect(&window, &zanver::qt::MainWindow::quitRequested, &application,
                     [](int exit_status) { QCoreApplication::exit(exit_status); });

    window.show();
    return application.exec();
}
