#include "window/settings.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "common/settings_form.h"
#include "io/file_error.h"
#include "io/safe_save.h"
#include "io/text_files.h"
#include "platform/platform.h"

namespace zanver::window {

namespace {

constexpr const char* section = "Paths";

// The first `limit` characters of UTF-8 text; a byte that starts no character counts as one.
std::string first_characters(const std::string& text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte & 0xC0) == 0x80) continue;  // continues the character before
        if (characters == limit) return text.substr(0, at);
        ++characters;
    }
    return text;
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
    return value ? first_characters(*value, max_setting_length) : std::string(missing_setting);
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
