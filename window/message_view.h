#pragma once
// The message boxes every window of the program shows. Texts are UTF-8.
#include <string>

namespace zanver::window {

class MessageView {
public:
    virtual ~MessageView() = default;
    // The standard error box (stop icon, OK); `message` is whole, full stop included.
    virtual void show_error(const std::string& message) = 0;
    // The plain message box (no icon, OK pressed by Enter and Esc).
    virtual void show_message(const std::string& text) = 0;
};

// Shows the failure a handler met in the error box: a FileError as its message with the file
// name filled in, anything else by what it says. Call from inside a catch block only.
void show_current_failure(MessageView& view);

}  // namespace zanver::window
