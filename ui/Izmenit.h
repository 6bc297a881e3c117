#pragma once
// Unit Izmenit ("change"): the replacement list editor.
#include <QString>
#include <QWidget>

#include "engine/dialect.h"

namespace zanver::ui {

// Creates the editor for the dialect's list file in `program_folder` (ending in a
// separator), shows it modally and destroys it after it closes.
void show_redupr(QWidget* parent, Dialect dialect, const QString& program_folder);

}  // namespace zanver::ui
