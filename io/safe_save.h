#pragma once
// Saving a file the user keeps and edits (the settings file, the replacement lists) so that a
// failure never costs its old content.
#include <string>
#include <string_view>

#include "io/file_error.h"

namespace zanver {

// Replaces the content of the file `name` with `bytes`, raising FileError `failure` naming
// `name` when it cannot.
//
// - A symbolic link is followed: the file it leads to is saved and the link stays.
// - A file this user may not write is refused and left as it is.
// - The bytes go to a new file beside the real one, with its permissions and owner, are
//   flushed to disk and then renamed over it, so a failure leaves the old file whole.
// - Where the folder allows no new file or no rename (or the owner cannot be kept, or the
//   file has further hard links), the file is written in place instead, after the room
//   for the new bytes has been set aside on disk, so that running out of space still
//   leaves the old file whole.
void replace_file_bytes(const std::string& name, std::string_view bytes, FileFailure failure);

}  // namespace zanver
