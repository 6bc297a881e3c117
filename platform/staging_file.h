#pragma once
// A nameless file for bytes that wait before they go elsewhere.
#include <cstdio>

namespace zanver::platform {

// A file for reading and writing bytes that wait before they go elsewhere, in the user's
// temporary folder, gone once closed or however the program ends; none when the system
// makes none.
std::FILE* create_staging_file();

}  // namespace zanver::platform
