/*
 * Opens and creates files on Windows from the program's UTF-8 paths, converting each with
 * to_fs_path and refusing device names as though the file were missing. open_regular_file opens
 * through open_file and then checks the open stream's identity. create_new_file goes through a
 * descriptor so that creation fails when the file already exists.
 */
#include "platform/open_files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/file_identity.h"
#include "platform/paths.h"

namespace zanver::platform {

std::FILE* open_file(const std::string& name, const char* mode) {
    if (is_device_name(name)) {
        errno = ENOENT;
        return nullptr;
    }
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(to_fs_path(name).c_str(), wide_mode.c_str());
}

std::FILE* open_regular_file(const std::string& name) {
    std::FILE* file = open_file(name, "rb");
    // A stream that opened but has no regular identity is closed and reported with EINVAL, so the
    // caller sees a plain failure.
    if (file != nullptr && !regular_file_identity(file)) {
        std::fclose(file);
        errno = EINVAL;
        return nullptr;
    }
    return file;
}

std::FILE* create_new_file(const std::string& name, bool& already_exists) {
    already_exists = false;
    if (is_device_name(name)) return nullptr;
    const int descriptor = _wopen(to_fs_path(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                  _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
        already_exists = errno == EEXIST;
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        _close(descriptor);
        // The file was just created by this call, so removing it leaves no empty file behind when
        // _fdopen fails.
        _wunlink(to_fs_path(name).c_str());
    }
    return file;
}

}  // namespace zanver::platform
