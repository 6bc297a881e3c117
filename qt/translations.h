#pragma once
// Qt's own texts (dialog buttons, the file picker) in Russian, like the rest of the window.
#include <QCoreApplication>

namespace zanver::qt {

// Loads Qt's Russian translations when they are installed; nothing happens otherwise.
void install_russian_translations(QCoreApplication& application);

}  // namespace zanver::qt
