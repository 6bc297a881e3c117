#include "engine/platform.h"

#include <cerrno>
#include <system_error>
#ifdef _WIN32
#include <windows.h>
#endif

namespace zanver::platform {

std::string command_line() {
#ifdef _WIN32
    const wchar_t* wide = GetCommandLineW();
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string line(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, line.data(), size, nullptr, nullptr);
    line.pop_back();  // the terminating zero
    return line;
#else
    return {};
#endif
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

#ifdef _WIN32
namespace {

// A name Windows takes as a device in any folder and with any extension ("con", "nul",
// "aux.ipp", "COM1.txt"): reading one can wait forever for input, writing one leaves no file.
bool is_device_name(const std::string& name) {
    const std::size_t start = name.find_last_of("\\/:") + 1;
    std::string base = name.substr(start, name.find('.', start) - start);
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$")
        return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' &&
           base[3] <= '9';
}

}  // namespace
#endif

std::FILE* open_file(const std::string& name, const char* mode) {
#ifdef _WIN32
    if (is_device_name(name)) {
        errno = ENOENT;
        return nullptr;
    }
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
    std::string folder = from_fs_path(exe.parent_path());
    if (folder.empty()) return {};
    if (folder.back() != folder_separator) folder += folder_separator;
    return folder;
}

}  // namespace zanver::platform
