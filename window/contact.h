#pragma once
// The contact label of the main window's about panel: the author's name, and the address a
// click mails to. Both are settings of the build.
#include <string>

namespace zanver::window {

// The name the label shows (UTF-8).
const char* contact_name();
// The address, without "mailto:".
const char* contact_address();
// The link a click asks the system shell to open: "mailto:" and the address.
std::string contact_link();

}  // namespace zanver::window
