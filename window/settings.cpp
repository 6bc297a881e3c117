#include "window/settings.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "common/settings_form.h"
#include "io/file_error.h"
#include "io/safe_save.h"
#include "io/text_files.h"
#include "platform/code_page.h"
#include "platform/paths.h"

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

// Whether `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF.
bool is_utf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1Fu, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0Fu, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07u, least = 0x10000;
        } else {
            return false;
        }
        if (text.size() - at < length) return false;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        at += length;
    }
    return true;
}

void append_utf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t code = text[at];
        if (code >= 0xD800 && code <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++at] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        append_utf8(bytes, code);
    }
    return bytes;
}

// A stored path as the program's text. The program writes UTF-8, the same bytes on every
// system; a value that is not UTF-8 was written in the 8-bit code page (by the Windows
// profile functions of an older zanver), so it is read from that code page and an old
// file's paths still work.
std::string path_text(std::string value) {
    if (is_utf8(value)) return value;
    return utf8_from_utf16(code_page::to_text(value));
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
    return value ? first_characters(path_text(*value), max_setting_length) : std::string(missing_setting);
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
