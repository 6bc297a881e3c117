/*
 * Takes a whole-file exclusive flock, retrying whenever a signal interrupts the wait (EINTR).
 */
#include "platform/locks.h"

#include <sys/file.h>

#include <cerrno>

namespace zanver::platform {

bool lock_exclusively(std::FILE* file) {
    for (;;) {
        if (flock(fileno(file), LOCK_EX) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace zanver::platform
