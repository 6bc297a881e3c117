/*
 * Loads qtbase_ru from Qt's translations folder and installs it for the whole application.
 */
#include "qt/translations.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace zanver::qt {

void install_russian_translations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    // Parented to the application, a loaded translator lives as long as the application does.
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace zanver::qt
