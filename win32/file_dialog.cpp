/*
 * Wraps GetOpenFileNameW. The request's filters become the zero-separated list the dialog expects,
 * ending in an extra zero. The proposed file is placed at the start of a large buffer that the
 * dialog overwrites with the chosen path. On return the buffer is cut at its first zero.
 */
#include "win32/file_dialog.h"

#include <commdlg.h>

namespace zanver::win32 {

namespace {

// "Description\0patterns\0...\0\0", as the dialog takes its filters.
std::wstring filter_list(const FileDialog::Request& request) {
    std::wstring list;
    for (const auto& [description, patterns] : request.filters) {
        list += description;
        list += L'\0';
        list += patterns;
        list += L'\0';
    }
    // This extra zero ends the list. With no filters, the list is just this zero plus the one
    // c_str adds.
    list += L'\0';
    return list;
}

}  // namespace

std::optional<std::wstring> FileDialog::open_file_name(HWND owner, const Request& request) {
    // Room for a long path; the proposed file is the start of it.
    std::wstring file = request.selected_file;
    // The buffer holds 32768 wide characters, and nMaxFile passes that size to the dialog. A
    // proposed name longer than this is cut.
    file.resize(32768, L'\0');
    const std::wstring filters = filter_list(request);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.c_str();
    // The index counts from 1, so the first filter starts out selected.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = request.directory.empty() ? nullptr : request.directory.c_str();
    dialog.lpstrTitle = request.title.c_str();
    dialog.Flags = request.flags;
    // This is false both on cancel and on failure.
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
    file.resize(wcslen(file.c_str()));
    return file;
}

}  // namespace zanver::win32
