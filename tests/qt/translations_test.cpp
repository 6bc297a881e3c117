/*
 * Checks that installing the Russian translations makes Qt's own texts Russian: "Cancel" is
 * untranslated before and "Отмена" after; the test skips when Qt's qtbase_ru.qm is absent.
 */
#include "qt/translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

TEST(Translations, QtsOwnTextsComeInRussianWhenInstalled) {
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
    if (!QFileInfo::exists(file)) GTEST_SKIP() << "Qt's Russian translations are not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    zanver::qt::install_russian_translations(*QCoreApplication::instance());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
}
