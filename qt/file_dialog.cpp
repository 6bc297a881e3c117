#include "qt/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace zanver::qt {

namespace {
// Room for the names and the size, type and date columns in full (fit_columns makes them
// so); never more than most of the screen.
QSize initial_size(const QWidget* parent) {
    QSize size(800, 500);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    return size;
}

// The size, type and date columns as wide as their texts (never narrower than the user
// made them), the names in what is left, at least a third of the view; the side bar of
// places gives up room to them on a small screen.
void fit_columns(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree || !tree->model()) return;
    QHeaderView* header = tree->header();
    int others = 0;
    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int wanted = std::max(static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column),
                                    header->sectionSizeHint(column));
        if (header->sectionSize(column) < wanted) header->resizeSection(column, wanted);
        others += header->sectionSize(column);
    }
    int view = tree->viewport()->width();
    const int least_names = std::max(header->sectionSizeHint(0), view / 3);
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
        splitter && splitter->count() == 2 && view < others + least_names) {
        QList<int> sizes = splitter->sizes();
        const int give = std::min(others + least_names - view, sizes[0] / 2);
        if (give > 0) {
            splitter->setSizes({sizes[0] - give, sizes[1] + give});
            view += give;
        }
    }
    header->resizeSection(0, std::max(least_names, view - others));
}

}  // namespace

QString FileDialog::getOpenFileName(QWidget* parent, const Request& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    if (!request.directory.isEmpty()) dialog.setDirectory(request.directory);
    if (!request.selected_file.isEmpty()) dialog.selectFile(request.selected_file);
    dialog.resize(initial_size(parent));
    // The columns are fitted once the dialog is laid out and whenever a folder's entries
    // (sizes and dates among them) have come in.
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog,
                         [&dialog] { QTimer::singleShot(0, &dialog, [&dialog] { fit_columns(dialog); }); });
    QTimer::singleShot(0, &dialog, [&dialog] { fit_columns(dialog); });
    const bool picked = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    QDir::setCurrent(dialog.directory().absolutePath());
    return picked ? QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath() : QString();
}

}  // namespace zanver::qt
