/*
 * Makes the staging file on Windows in the user's temporary folder, under a new unique name,
 * shared with no other opener and deleted when closed. The handle is then wrapped as a C stream.
 */
#include "platform/staging_file.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <string>

namespace zanver::platform {

std::FILE* create_staging_file() {
    // tmpfile() makes its file in the drive's root, which Windows mostly refuses.
    std::wstring folder(MAX_PATH + 1, L'\0');
    // The result counts characters without the null; a path longer than the buffer gives a larger
    // number, which is refused.
    const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0 || length > folder.size()) return nullptr;
    folder.resize(length);
    static std::atomic<unsigned> made{0};
    // The process id, a counter and the tick count make each name unique. CREATE_NEW fails on a
    // name already taken, and then the next counter value is tried, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = folder + L"zanver-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(made.fetch_add(1)) + L"-" + std::to_wstring(GetTickCount()) + L".tmp";
        const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return nullptr;
        }
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
        if (descriptor < 0) {
            CloseHandle(handle);
            return nullptr;
        }
        std::FILE* file = _fdopen(descriptor, "w+b");
        // Once _open_osfhandle succeeds, the descriptor owns the handle, so closing it closes the
        // file and deletes it.
        if (file == nullptr) _close(descriptor);
        return file;
    }
    return nullptr;
}

}  // namespace zanver::platform
