#pragma once
// Locks on open files.
#include <cstdio>

namespace zanver::platform {

// Waits until this open file is the only one of its kind to hold the file's lock, which
// it keeps until it is closed; so writers of one file that all take it write one after the
// other. False when the file cannot be locked.
bool lock_exclusively(std::FILE* file);

}  // namespace zanver::platform
