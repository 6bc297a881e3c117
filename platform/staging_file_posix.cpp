/*
 * Passes the work to the C library's tmpfile, which removes the file once closed or when the
 * program ends.
 */
#include "platform/staging_file.h"

#include <cstdio>

namespace zanver::platform {

std::FILE* create_staging_file() { return std::tmpfile(); }

}  // namespace zanver::platform
