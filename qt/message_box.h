#pragma once
// The program's two message boxes, behind a wrapper tests can drive: in recording mode a
// box is not shown but remembered, so a test can check what the user would have seen.
#include <QString>
#include <QWidget>
#include <vector>

#include "io/file_error.h"

namespace zanver::qt {

class MessageBox {
public:
    enum class Kind { error, plain };
    struct Shown {
        Kind kind;
        QString caption;
        QString text;
    };

    // The standard error box: stop icon, the application title as caption, one OK button.
    // `message` gets a full stop unless it already ends in a character at or before '.'
    // (with_full_stop).
    static void error(QWidget* parent, const QString& message);
    static void error(QWidget* parent, const FileError& failure);
    // The plain box: no icon, word-wrapped text, OK pressed by Enter and Esc, centred on the screen.
    static void plain(QWidget* parent, const QString& text);

    // Tests: record boxes instead of showing them (until stopRecording).
    static void startRecording();
    static void stopRecording();
    static std::vector<Shown> takeRecorded();
};

// The executable's file name without its folder, cut at its first ".", first character
// unchanged and the rest in lower case: the caption of every message box.
QString application_title();

}  // namespace zanver::qt
