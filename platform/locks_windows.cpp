#include "platform/locks.h"

#include <windows.h>
#include <io.h>

namespace zanver::platform {

bool lock_exclusively(std::FILE* file) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE) return false;
    // The whole of any length the file may reach; the lock goes with the handle.
    OVERLAPPED from_start{};
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from_start) != 0;
}

}  // namespace zanver::platform
