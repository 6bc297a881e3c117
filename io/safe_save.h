#pragma once
// Saving a file the user keeps and edits (the settings file, the replacement lists) so that a
// failure never costs its old content.
#include <string>
#include <string_view>

#include "io/file_error.h"
#include "io/replacing_file.h"

namespace zanver {

// Replaces the content of the file `name` with `bytes`, raising FileError `failure` naming
// `name` when it cannot.
//
// The file is replaced as every file the programs write is (see ReplacingFile): through a
// new file beside it, flushed to disk and renamed over it, so a failure leaves the old
// file whole. Only an ordinary file is replaced; a file this user may not write (by its
// permission bits, also for root) is refused and left as it is.
// `calls` are the system calls the replacing makes.
void replace_file_bytes(const std::string& name, std::string_view bytes, FileFailure failure,
                        const ReplacingFileCalls& calls = {});

}  // namespace zanver
