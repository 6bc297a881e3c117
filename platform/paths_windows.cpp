#include "platform/paths.h"

#include <windows.h>

#include <string_view>

#include "core/text_ops.h"
#include "platform/wide_text.h"

namespace zanver::platform {

std::string with_trailing_separator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != folder_separator) folder += folder_separator;
    return folder;
}

std::filesystem::path to_fs_path(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string from_fs_path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A name Windows takes as a device in any folder and with any extension ("con", "nul",
// "aux.ipp", "COM1.txt"): reading one can wait forever for input, writing one leaves no file.
bool is_device_name(const std::string& name) {
    // "nul:", "NUL .", "con::" name the device as "nul" does: trailing colons, dots and
    // spaces are dropped first.
    std::string_view whole(name);
    while (!whole.empty() && (whole.back() == ':' || whole.back() == ' ' || whole.back() == '.'))
        whole.remove_suffix(1);
    const std::size_t start = whole.find_last_of("\\/:") + 1;
    const std::size_t dot = whole.find('.', start);
    std::string base =
        text::lower_case(std::string(whole.substr(start, dot == std::string_view::npos ? dot : dot - start)));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (base == "con" || base == "prn" || base == "aux" || base == "nul" || base == "conin$" || base == "conout$")
        return true;
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) && base[3] >= '1' && base[3] <= '9';
}

std::string temporary_folder() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0 || length > folder.size()) return {};
    folder.resize(length);
    return with_trailing_separator(utf8_from_wide(folder.c_str()));
}

std::string executable_folder() {
    std::filesystem::path exe;
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length);
    exe = buffer;
    return with_trailing_separator(from_fs_path(exe.parent_path()));
}

}  // namespace zanver::platform
