// The real open-file dialog behind the wrapper, driven while it is open.
#include "qt/file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "recording_dialogs.h"

namespace {

using zanver::qt::FileDialog;

// The dialog is modal, so its checks run from a zero-delay timer that fires inside the event loop
// of getOpenFileName. Moving the current folder to `other` first lets the last check show that the
// dialog itself moved it to the start folder.
TEST(FileDialog, AcceptsATypedNameOfAMissingFileAddsNoExtensionAndLeavesTheCurrentFolderThere) {
    QTemporaryDir start, other;
    const QString old_current = QDir::currentPath();
    QDir::setCurrent(other.path());
    const QStringList filters{QStringLiteral("Исходники скриптов Fallout 2 (*ipp *.ssl)"),
                              QStringLiteral("Все файлы (*)")};
    bool inspected = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT here only leaves the lambda, so `inspected` stays false and the check
        // after the call catches it.
        ASSERT_NE(dialog, nullptr);
        inspected = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Выбор файла"));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        // With no default suffix, the typed "missing" comes back without an extension added.
        EXPECT_EQ(dialog->defaultSuffix(), QString());
        EXPECT_EQ(dialog->nameFilters(), filters);
        EXPECT_EQ(QDir(dialog->directory()), QDir(start.path()));
        // Room for the size, type and date columns beside the names.
        EXPECT_GE(dialog->width(), 700);
        EXPECT_GE(dialog->height(), 450);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // AnyFile mode lets Return accept a name with no file behind it.
        name->setText(QStringLiteral("missing"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString picked =
        FileDialog::getOpenFileName(nullptr, {QStringLiteral("Выбор файла"), start.path(), QString(), filters});
    EXPECT_TRUE(inspected);
    // cleanPath normalises the returned path before it is compared with the start folder joined
    // with the typed name.
    EXPECT_EQ(QDir::cleanPath(picked), QDir(start.path()).filePath(QStringLiteral("missing")));
    EXPECT_EQ(QDir::current(), QDir(start.path()));
    // Restored before the temporary folders are removed, so later tests do not start in a deleted
    // folder.
    QDir::setCurrent(old_current);
}

// At its start size, also at a scale of 1.5 on a 1024 x 768 screen (the scaled run of this
// suite), the size, type and date of every file show whole inside the view, and the names
// keep room.
TEST(FileDialog, SizeTypeAndDateColumnsShowTheirTextsWhole) {
    QTemporaryDir start;
    const QDir folder(start.path());
    folder.mkdir(QStringLiteral("scripts"));
    // Sizes of zero, bytes, kilobytes and megabytes give the size column texts of different
    // lengths; resize makes each file that long.
    const struct {
        const char* name;
        qint64 bytes;
    } files[] = {{"door.ipp", 781}, {"door.ipp.ssl", 12345}, {"a long script name.ssl", 3456789}, {"notes.txt", 0}};
    for (const auto& file : files) {
        QFile out(folder.filePath(QString::fromUtf8(file.name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.resize(file.bytes));
    }
    const QString old_current = QDir::currentPath();
    bool inspected = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->isVisible());  // the detail view, with its columns
        QAbstractItemModel* model = tree->model();
        const auto loaded = [&] {
            const QModelIndex root = tree->rootIndex();
            // Five rows: the four files and the scripts folder. Column 3, the date, is filled
            // last, so every row needs a date before the view counts as loaded.
            if (model->rowCount(root) != 5) return false;
            for (int row = 0; row < 5; ++row)
                if (model->index(row, 3, root).data().toString().isEmpty()) return false;
            return true;
        };
        // The file system model loads in the background, so this waits up to ten seconds for it.
        ASSERT_TRUE(QTest::qWaitFor(loaded, 10000));
        QTest::qWait(100);  // the columns are fitted after the entries came in
        inspected = true;
        const QHeaderView* header = tree->header();
        const QModelIndex root = tree->rootIndex();
        const QFontMetrics metrics(tree->font());
        for (int row = 0; row < model->rowCount(root); ++row) {
            for (int column = 1; column <= 3; ++column) {
                const QModelIndex index = model->index(row, column, root);
                const QString text = index.data().toString();
                // A column passes only if it is at least as wide as the view's own size hint for
                // the cell and wider than the bare text.
                EXPECT_GE(header->sectionSize(column), tree->sizeHintForIndex(index).width())
                    << qPrintable(text) << " in column " << column;
                EXPECT_GT(header->sectionSize(column), metrics.horizontalAdvance(text))
                    << qPrintable(text) << " in column " << column;
            }
        }
        // Every column inside the view, none pushed past its right edge; the names keep a
        // column of their own.
        int total = 0;
        for (int column = 0; column < header->count(); ++column)
            if (!header->isSectionHidden(column)) total += header->sectionSize(column);
        // One pixel of slack for rounding when the sections are summed.
        EXPECT_LE(total, tree->viewport()->width() + 1);
        EXPECT_GE(header->sectionSize(0), metrics.horizontalAdvance(QStringLiteral("door.ipp.ssl")));
        // Rejecting closes the dialog, so getOpenFileName returns and the test goes on.
        dialog->reject();
    });
    FileDialog::getOpenFileName(
        nullptr, {QStringLiteral("Выбор файла"), start.path(), QString(), {QStringLiteral("Все файлы (*)")}});
    EXPECT_TRUE(inspected);
    QDir::setCurrent(old_current);
}

// No dialog is shown: the prepared answer is returned once, and the request is recorded as given.
TEST(FileDialog, APreparedAnswerIsTakenOnceAndTheRequestIsKept) {
    QTemporaryDir folder;
    const QString old_current = QDir::currentPath();
    const QString answer = QDir(folder.path()).filePath(QStringLiteral("x.ipp"));
    zanver::qt::testing::RecordingDialogs dialogs;
    dialogs.set_next_answer(answer);
    // The request's third field comes back as selected_file.
    EXPECT_EQ(dialogs.open_file(nullptr, {QStringLiteral("t"), QString(), QStringLiteral("p"), {}}), answer);
    EXPECT_EQ(dialogs.last_request().selected_file, QStringLiteral("p"));
    // Accepting an answer moves the current folder to the folder that holds it.
    EXPECT_EQ(QDir::current(), QDir(folder.path()));

    // Cancelled: the folder it started in is the one last shown.
    dialogs.set_next_answer(QString());
    // On cancel, the current folder becomes the start folder passed in, which also puts the test's
    // own folder back.
    EXPECT_EQ(dialogs.open_file(nullptr, {QStringLiteral("t"), old_current, QString(), {}}), QString());
    EXPECT_EQ(QDir::current(), QDir(old_current));
}

}  // namespace
