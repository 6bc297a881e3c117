/*
 * Opens links through the shell. Between start_recording and stop_recording, links are added to a
 * list instead; take_recorded hands that list out and empties it.
 */
#include "win/shell_link.h"

#include <shellapi.h>

#include <optional>
#include <utility>

namespace zanver::win {

namespace {
// An empty optional means links are opened; a present one means they are recorded.
std::optional<std::vector<std::wstring>>& recorded() {
    static std::optional<std::vector<std::wstring>> links;
    return links;
}
}  // namespace

void ShellLink::open(HWND owner, const std::wstring& link) {
    if (recorded()) {
        recorded()->push_back(link);
        return;
    }
    // Which mail program opens, and how, is the shell's business.
    ShellExecuteW(owner, L"open", link.c_str(), nullptr, nullptr, SW_HIDE);
}

void ShellLink::start_recording() { recorded().emplace(); }
void ShellLink::stop_recording() { recorded().reset(); }

std::vector<std::wstring> ShellLink::take_recorded() {
    if (!recorded()) return {};
    // The list left behind is empty, and recording goes on.
    return std::exchange(*recorded(), {});
}

}  // namespace zanver::win
