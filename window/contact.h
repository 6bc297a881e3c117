#pragma once
// The contact label of the main window's about panel: the author's name, and the address a
// click mails to. Both are settings of the build, made in one place (window/CMakeLists.txt:
// ZANVER_CONTACT_NAME and ZANVER_CONTACT_ADDRESS); "zanver@example.org" there is a
// placeholder that a build of one's own replaces.
#include <string>

namespace zanver::window {

// The name the label shows (UTF-8).
const char* contact_name();
// The address, without "mailto:".
const char* contact_address();
// The link a click asks the system shell to open: "mailto:" and the address.
std::string contact_link();
// The plain box's text when no program opens the link: the address, and that it is on
// the clipboard.
std::string contact_unopened_message();

}  // namespace zanver::window
