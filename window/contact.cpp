#include "window/contact.h"

// Given by the build (window/CMakeLists.txt), so the name and the address are set in one place.
#if !defined(ZANVER_CONTACT_NAME) || !defined(ZANVER_CONTACT_ADDRESS)
#error "ZANVER_CONTACT_NAME and ZANVER_CONTACT_ADDRESS come from window/CMakeLists.txt"
#endif

namespace zanver::window {

const char* contact_name() { return ZANVER_CONTACT_NAME; }
const char* contact_address() { return ZANVER_CONTACT_ADDRESS; }
std::string contact_link() { return std::string("mailto:") + contact_address(); }

std::string contact_unopened_message() {
    return std::string("Не удалось открыть почтовую программу.\nАдрес для писем: ") + contact_address() +
           "\nОн скопирован в буфер обмена.";
}

}  // namespace zanver::window
