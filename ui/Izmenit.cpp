#include "ui/Izmenit.h"

#include <QDialog>

namespace zanver::ui {

// Replaced by the full editor (Tzanver_redupr).
void show_redupr(QWidget* parent, Dialect, const QString&) {
    QDialog dialog(parent);
    dialog.exec();
}

}  // namespace zanver::ui
