#pragma once
// What the main window's behaviour (Tzanver_main) asks of the view that draws it: the Qt
// window, the Windows API window, or a test's recording fake.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/dialect.h"
#include "window/message_view.h"

namespace zanver::window {

// Parts of the main window whose state has changed and wants drawing again.
enum class MainPart : std::uint8_t {
    fields = 1,    // work_path, source_path, ssl_path
    debug = 2,     // otladka
    busy = 4,      // the four action buttons and the file picker enabled or not, the `vis` text
    gauge = 8,     // Gauge1's position and maximum
    contact = 16,  // the contact label purple, or green and underlined
};
using MainParts = std::uint8_t;
constexpr MainParts operator|(MainPart a, MainPart b) {
    return static_cast<MainParts>(static_cast<MainParts>(a) | static_cast<MainParts>(b));
}
constexpr bool has(MainParts parts, MainPart part) { return (parts & static_cast<MainParts>(part)) != 0; }

// What the open-file dialog is asked to show.
struct FileFilter {
    std::string description;            // "Все файлы"
    std::vector<std::string> patterns;  // "*.*"
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};
struct FileRequest {
    std::string title;
    std::string directory;            // the folder it starts in; empty for the dialog's own choice
    std::string selected_file;        // the file it proposes; may be empty
    std::vector<FileFilter> filters;  // the first one selected
};

class MainView : public MessageView {
public:
    // Draws the parts named from the window's state (Tzanver_main::state()).
    virtual void show_parts(MainParts parts) = 0;
    // Shows the open-file dialog: any typed name is accepted, also of a file that does not
    // exist, no extension is added, and the program's current folder is left at the folder
    // last shown. The picked file's full path, or nothing when cancelled.
    virtual std::optional<std::string> pick_file(const FileRequest& request) = 0;
    // Opens the list editor for the dialect's list in the program folder, modally; returns
    // once it is closed.
    virtual void open_editor(Dialect dialect, const std::string& program_folder) = 0;
    // Processes pending window events (a run calls it between lines).
    virtual void process_events() = 0;
    // Asks the system shell to open the link ("open", no parameters, no folder, hidden);
    // false when it could not (no program takes such links).
    virtual bool open_link(const std::string& link) = 0;
    // Puts the text (UTF-8) on the system clipboard.
    virtual void copy_text(const std::string& text) = 0;
    // A batch run is done: the program ends with `exit_status` once the handler returns.
    virtual void quit(int exit_status) = 0;
    // A close that waited for a run to end goes ahead now.
    virtual void close_window() = 0;
};

}  // namespace zanver::window
