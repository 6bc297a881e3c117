#pragma once
// The program's two message boxes as the system shows them; the windows reach them through
// their Dialogs (qt/dialogs.h).
#include <QString>
#include <QWidget>

#include "window/dialogs.h"

namespace zanver::qt {

class MessageBox {
public:
    using Kind = window::BoxKind;

    // Shows `text` as it stands, with the application title as caption and one OK button:
    // the error box with a stop icon; the plain box with no icon, word-wrapped text, OK
    // pressed by Enter and Esc. Both are centred on the screen.
    static void show(QWidget* parent, Kind kind, const QString& text);
};

// The executable's file name without its folder, cut at its first ".", first character
// unchanged and the rest in lower case: the caption of every message box.
QString application_title();

}  // namespace zanver::qt
