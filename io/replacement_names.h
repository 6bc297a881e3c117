#pragma once
// The names of the files a replacement makes beside the real one: the new file
// ".NAME.zanver-tmp-XXXXXX", and the old bytes' copy ".NAME.zanver-old-XXXXXX" a copy in
// place keeps until the new bytes are whole.
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"

namespace zanver::replacement {

// The folder part of a path, its separator kept ("" for a name in the current folder).
std::string_view folder_of(std::string_view path);

// A name for a new file beside `target`, in its folder: ".NAME.zanver-tmp-XXXXXX" with NAME
// cut (never inside a UTF-8 character) to its first 200 bytes, so the name stays within the
// length a folder entry may have, and XXXXXX six random letters and digits, new each call.
std::string temporary_name(std::string_view target);

// Where the old bytes' copy of the file `target` (of `identity`) may be: beside it, then in
// the user's temporary folder (only there when `beside` is false). ".NAME.zanver-old-XXXXXX",
// XXXXXX from the identity: the same name every time for one file, so that the next run
// finds it with one look.
std::vector<std::string> old_bytes_names(std::string_view target, const platform::FileIdentity& identity,
                                         bool beside = true);

bool is_temporary_name(std::string_view file_name);
bool is_old_bytes_name(std::string_view file_name);

}  // namespace zanver::replacement
