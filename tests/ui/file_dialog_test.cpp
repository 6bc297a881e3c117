// The real open-file dialog behind the wrapper, driven while it is open.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/file_dialog.h"

namespace {

using zanver::ui::FileDialog;

TEST(FileDialog, AcceptsATypedNameOfAMissingFileAddsNoExtensionAndLeavesTheCurrentFolderThere) {
    // The dialog starts in `start`. `other` is made current beforehand, so the final check proves
    // that the dialog moved the current folder to the folder of the picked file.
    QTemporaryDir start, other;
    const QString old_current = QDir::currentPath();
    QDir::setCurrent(other.path());
    const QStringList filters{QStringLiteral("Исходники скриптов Fallout 2 (*ipp *.ssl)"),
                              QStringLiteral("Все файлы (*)")};
    bool inspected = false;
    // getOpenFileName blocks in the dialog's own event loop, so this zero-delay timer fires while
    // the dialog is open.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // An ASSERT failing here only returns from the lambda. `inspected` then stays false, and
        // the check after the dialog reports it.
        ASSERT_NE(dialog, nullptr);
        inspected = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Выбор файла"));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->defaultSuffix(), QString());
        EXPECT_EQ(dialog->nameFilters(), filters);
        EXPECT_EQ(QDir(dialog->directory()), QDir(start.path()));
        // Room for the size, type and date columns beside the names.
        EXPECT_GE(dialog->width(), 700);
        EXPECT_GE(dialog->height(), 450);
        // The name field is looked up by its object name. Typing a name and pressing Return
        // accepts the dialog even though the file does not exist.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("missing"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString picked =
        FileDialog::getOpenFileName(nullptr, {QStringLiteral("Выбор файла"), start.path(), QString(), filters});
    EXPECT_TRUE(inspected);
    // cleanPath removes doubled separators, so the comparison rests on the name alone. No suffix
    // is added because defaultSuffix is empty.
    EXPECT_EQ(QDir::cleanPath(picked), QDir(start.path()).filePath(QStringLiteral("missing")));
    EXPECT_EQ(QDir::current(), QDir(start.path()));
    // Restores the current folder, so later tests start from where this one began.
    QDir::setCurrent(old_current);
}

TEST(FileDialog, APreparedAnswerIsTakenOnceAndTheRequestIsKept) {
    QTemporaryDir folder;
    const QString old_current = QDir::currentPath();
    const QString answer = QDir(folder.path()).filePath(QStringLiteral("x.ipp"));
    // The prepared answer is returned by the next call without a dialog being shown. The request
    // is still recorded, and the current folder becomes the answer's folder.
    FileDialog::setNextFileName(answer);
    EXPECT_EQ(FileDialog::getOpenFileName(nullptr, {QStringLiteral("t"), QString(), QStringLiteral("p"), {}}), answer);
    EXPECT_EQ(FileDialog::lastRequest().selected_file, QStringLiteral("p"));
    EXPECT_EQ(QDir::current(), QDir(folder.path()));

    // Cancelled: the folder it started in is the one last shown.
    FileDialog::setNextFileName(QString());
    // An empty prepared answer counts as a cancel. It returns an empty name and leaves the current
    // folder at the request's start folder.
    EXPECT_EQ(FileDialog::getOpenFileName(nullptr, {QStringLiteral("t"), old_current, QString(), {}}), QString());
    EXPECT_EQ(QDir::current(), QDir(old_current));
}

}  // namespace
