#pragma once
// Dialogs for the window tests: a message box is remembered, not shown, so a test can check
// what the user would have seen; the open-file dialog answers what the test prepared and
// remembers what it was asked to show; a link is remembered, not opened, and the shell
// answers what the test set. The clipboard is the system's (the tests read it back).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win32/dialogs.h"

namespace zanver::win32::testing {

class RecordingDialogs final : public Dialogs {
public:
    struct Shown {
        MessageBoxes::Kind kind;
        std::wstring caption;
        std::wstring text;
        UINT style;  // the MessageBoxW style it is shown with
    };

    void show_box(HWND, MessageBoxes::Kind kind, const std::wstring& text, UINT style) override {
        shown_.push_back({kind, application_title(), text, style});
    }
    // The prepared answer, taken once; without one the dialog is cancelled.
    std::optional<std::wstring> open_file(HWND, const FileDialog::Request& request) override {
        last_request_ = request;
        return std::exchange(next_answer_, std::nullopt);
    }
    bool open_link(HWND, const std::wstring& link, HANDLE* started) override {
        if (started) *started = nullptr;
        links_.push_back(link);
        return link_answer_;
    }
    void copy_text(HWND owner, const std::wstring& text) override { system_dialogs().copy_text(owner, text); }

    // The boxes shown since the last call.
    std::vector<Shown> take_shown() { return std::exchange(shown_, {}); }
    // The next open-file dialog answers `name` at once (nothing: cancelled).
    void set_next_answer(std::optional<std::wstring> name) { next_answer_ = std::move(name); }
    const FileDialog::Request& last_request() const { return last_request_; }
    // The links asked to be opened since the last call.
    std::vector<std::wstring> take_links() { return std::exchange(links_, {}); }
    // Whether the shell opens the links (true unless set).
    void set_link_answer(bool opens) { link_answer_ = opens; }

private:
    std::vector<Shown> shown_;
    std::optional<std::wstring> next_answer_;
    FileDialog::Request last_request_;
    std::vector<std::wstring> links_;
    bool link_answer_ = true;
};

}  // namespace zanver::win32::testing
