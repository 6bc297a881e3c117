#include "platform/open_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zanver::platform {

std::FILE* open_file(const std::string& name, const char* mode) { return std::fopen(name.c_str(), mode); }

std::FILE* open_regular_file(const std::string& name) {
    // Not blocking, so a pipe with no writer does not hold the program before it is looked at.
    const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return nullptr;
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        errno = EINVAL;
        return nullptr;
    }
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags >= 0) fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) close(descriptor);
    return file;
}

std::FILE* create_new_file(const std::string& name, bool& already_exists) {
#ifdef __GLIBC__
    // "x": O_EXCL, "e": O_CLOEXEC; no second call to ask the new descriptor's flags, as
    // fdopen would make.
    std::FILE* created = std::fopen(name.c_str(), "wbxe");
    already_exists = created == nullptr && errno == EEXIST;
    return created;
#else
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    already_exists = descriptor < 0 && errno == EEXIST;
    if (descriptor < 0) return nullptr;
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        close(descriptor);
        unlink(name.c_str());
    }
    return file;
#endif
}

}  // namespace zanver::platform
