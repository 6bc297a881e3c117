#include "window/contact.h"

#ifndef ZANVER_CONTACT_NAME
#define ZANVER_CONTACT_NAME "zanver authors"
#endif
#ifndef ZANVER_CONTACT_ADDRESS
#define ZANVER_CONTACT_ADDRESS "zanver@example.org"
#endif

namespace zanver::window {

const char* contact_name() { return ZANVER_CONTACT_NAME; }
const char* contact_address() { return ZANVER_CONTACT_ADDRESS; }
std::string contact_link() { return std::string("mailto:") + contact_address(); }

}  // namespace zanver::window
