#pragma once
// Views that draw nothing: they remember what the window behaviour asked of them, and
// answer the file dialog with what a test set up.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "window/editor_view.h"
#include "window/main_view.h"

namespace zanver::window::testing {

struct RecordedBoxes {
    std::vector<std::string> errors;    // standard error boxes
    std::vector<std::string> messages;  // plain message boxes
};

class RecordingMainView final : public MainView {
public:
    void show_error(const std::string& message) override { boxes.errors.push_back(message); }
    void show_message(const std::string& text) override { boxes.messages.push_back(text); }
    void show_parts(MainParts parts) override { drawn |= parts; }
    std::optional<std::string> pick_file(const FileRequest& request) override {
        requests.push_back(request);
        return std::exchange(next_pick, std::nullopt);
    }
    void open_editor(Dialect dialect, const std::string& program_folder) override {
        editors.push_back({dialect, program_folder});
    }
    void process_events() override {
        ++event_rounds;
        if (on_events) on_events();
    }
    bool open_link(const std::string& link) override {
        links.push_back(link);
        return links_open;
    }
    void copy_text(const std::string& text) override { copied.push_back(text); }
    void quit(int exit_status) override { quits.push_back(exit_status); }
    void close_window() override { ++closes; }

    struct OpenedEditor {
        Dialect dialect;
        std::string program_folder;
    };
    RecordedBoxes boxes;
    MainParts drawn = 0;                   // every part drawn since the test last cleared it
    std::optional<std::string> next_pick;  // the file dialog's next answer; nothing: cancelled
    std::vector<FileRequest> requests;
    std::vector<OpenedEditor> editors;
    int event_rounds = 0;
    std::function<void()> on_events;  // runs whenever pending events are processed
    std::vector<std::string> links;
    bool links_open = true;           // whether the system opens a link
    std::vector<std::string> copied;  // texts put on the clipboard
    std::vector<int> quits;
    int closes = 0;
};

class RecordingEditorView final : public EditorView {
public:
    void show_error(const std::string& message) override { boxes.errors.push_back(message); }
    void show_message(const std::string& text) override { boxes.messages.push_back(text); }
    void show_parts(EditorParts parts) override { drawn |= parts; }
    void show_row_at_top(int row) override { top_rows.push_back(row); }
    void focus(EditorField field) override { focused = field; }
    void close_editor() override { ++closes; }

    RecordedBoxes boxes;
    EditorParts drawn = 0;
    std::vector<int> top_rows;
    std::optional<EditorField> focused;
    int closes = 0;
};

}  // namespace zanver::window::testing
