#include <cstdio>

#include "platform/staging_file.h"

namespace zanver::platform {

std::FILE* create_staging_file() { return std::tmpfile(); }

}  // namespace zanver::platform
