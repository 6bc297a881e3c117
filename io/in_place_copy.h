#pragma once
// Writing a file over its own bytes, the way of replacing a file that its folder or its
// hard links leave: whole, old or new, or made whole again by the next write or read.
#include <cstdint>
#include <cstdio>
#include <string>

#include "io/replacing_file.h"
#include "platform/file_identity.h"

namespace zanver::replacement {

// Copies the first `size` bytes of `from` over the file `target` (created where it does not
// exist), holding the file's lock, so two writers copy one after the other. Room is set
// aside first, or where the file system sets none aside the file is made longer past its
// old end, and cut back if that fails. Before the first old byte is overwritten a whole copy
// of the old bytes is on the disk (its name from old_bytes_names), made by `calls` beside
// the file or by the system's own in the temporary folder; the signals that ask the program
// to stop wait until the copy is done. A copy that fails puts the old bytes back; their
// copy goes once the file holds the one or the other whole. False when the new bytes are not
// all there.
bool copy_in_place(const std::string& target, std::FILE* from, std::uint64_t size, bool exists,
                   const ReplacingFileCalls& calls);

// Whether a copy in place of `target` (of `identity`) was cut short and left the old bytes'
// copy behind.
bool old_bytes_left(const std::string& target, const platform::FileIdentity& identity, bool beside = true);

// The first `size` bytes of `from` (from its start) to where `to` stands.
bool copy_bytes(std::FILE* from, std::FILE* to, std::uint64_t size);
// Closes the file and forgets it: false when closing fails (its last bytes did not go out).
bool close_checked(std::FILE*& file);

}  // namespace zanver::replacement
