#include "engine/platform.h"

#include <system_error>
#ifdef _WIN32
#include <windows.h>
#endif

namespace zanver::platform {

std::string with_trailing_separator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != folder_separator) folder += folder_separator;
    return folder;
}

std::filesystem::path to_fs_path(const std::string& name) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
    return std::filesystem::path(name);
#endif
}

std::string from_fs_path(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

std::FILE* open_file(const std::string& name, const char* mode) {
#ifdef _WIN32
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(to_fs_path(name).c_str(), wide_mode.c_str());
#else
    return std::fopen(name.c_str(), mode);
#endif
}

std::string executable_folder() {
    std::filesystem::path exe;
#ifdef _WIN32
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length);
    exe = buffer;
#else
    std::error_code error;
    exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
#endif
    return with_trailing_separator(from_fs_path(exe.parent_path()));
}

}  // namespace zanver::platform
