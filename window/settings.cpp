#include "window/settings.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "common/settings_form.h"
#include "core/utf8.h"
#include "io/file_error.h"
#include "io/safe_save.h"
#include "io/text_files.h"
#include "platform/code_page.h"
#include "platform/paths.h"

namespace zanver::window {

namespace {

constexpr const char* section = "Paths";

// A stored path as the program's text. The program writes UTF-8, the same bytes on every
// system; a value that is not UTF-8 was written in the 8-bit code page (by the Windows
// profile functions of an older zanver), so it is read from that code page and an old
// file's paths still work.
std::string path_text(std::string value) {
    if (text::is_utf8(value)) return value;
    return text::utf8_from_utf16(code_page::to_text(value));
}

// A missing or unreadable file holds no keys.
std::string read_settings_text(const std::string& file) {
    try {
        return read_file_bytes(file);
    } catch (const FileError&) {
        return {};
    }
}

bool exists(const std::string& file) {
    std::error_code error;
    return std::filesystem::exists(platform::to_fs_path(file), error);
}

std::string read_key(const std::string& text, const char* key) {
    const auto value = profile::read_value(text, section, key);
    return value ? text::first_characters(path_text(*value), max_setting_length) : std::string(missing_setting);
}

}  // namespace

std::string settings_file(const std::string& program_folder) { return program_folder + "zanver.ini"; }

StoredPaths read_paths(const std::string& program_folder) {
    const std::string text = read_settings_text(settings_file(program_folder));
    return {read_key(text, "WorkPath"), read_key(text, "SourceFile"), read_key(text, "DestFile")};
}

void write_paths(const std::string& program_folder, const StoredPaths& paths) {
    const std::string file = settings_file(program_folder);
    std::string old_text;
    try {
        old_text = read_file_bytes(file);
    } catch (const FileError&) {
        // A file that is there but cannot be read is not overwritten: its other settings would be lost.
        if (exists(file)) throw FileError(FileFailure::unable_to_write, file);
    }
    const std::optional<std::string> text = profile::write_values(
        old_text, section,
        {{"WorkPath", paths.work_path}, {"SourceFile", paths.source_path}, {"DestFile", paths.ssl_path}});
    // A path holding a line break would end its line and could forge another setting: the
    // write is refused and the file keeps what it had.
    if (!text) throw FileError(FileFailure::unable_to_write, file);
    replace_file_bytes(file, *text, FileFailure::unable_to_write);
}

}  // namespace zanver::window
