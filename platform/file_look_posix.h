#pragma once
// One look at a name relative to an open folder (POSIX systems), shared by the looks at a
// whole name and those of a folder being walked.
#include "platform/file_identity.h"

namespace zanver::platform {

// What look_at() tells of `name` in the folder open as `folder` (AT_FDCWD for the current
// folder): one look where the name is no symbolic link, two where it is.
FileLook look_at(int folder, const char* name);

}  // namespace zanver::platform
