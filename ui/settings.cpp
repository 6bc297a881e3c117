/*
 * Reads and writes the three main-window paths in the settings file. Reading never throws: a
 * missing or unreadable file gives empty text, and each absent key reads as missing_setting.
 * Writing first reads the old text so that profile::write_values can keep the file's other
 * content, then replaces the whole file. A file that exists but cannot be read is refused rather
 * than overwritten.
 */
#include "ui/settings.h"

#include <QFile>
#include <filesystem>
#include <string>
#include <system_error>

#include "io/file_error.h"
#include "io/text_files.h"
#include "platform/platform.h"
#include "io/safe_save.h"
#include "common/settings_form.h"
#include "ui/engine_path.h"

namespace zanver::ui {

namespace {

constexpr const char* section = "Paths";

// The file holds 8-bit text: values go through the platform's file-name encoding.
std::string to_stored(const QString& value) { return QFile::encodeName(value).toStdString(); }

QString from_stored(const std::string& value) {
    // A value longer than max_setting_length is cut; for example, 3000 characters come back as
    // 2047.
    QString text = QFile::decodeName(QByteArray(value.data(), static_cast<qsizetype>(value.size())));
    if (text.size() <= max_setting_length) return text;
    qsizetype length = max_setting_length;
    // If the last kept unit is a high surrogate, its pair would be split, so 2046 units are kept
    // instead.
    if (text.at(length - 1).isHighSurrogate()) --length;  // never half a character
    return text.left(length);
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
    // This overload reports errors in `error` instead of throwing, so a failed check reads as
    // false.
    return std::filesystem::exists(platform::to_fs_path(file), error);
}

QString read_key(const std::string& text, const char* key) {
    const auto value = profile::read_value(text, section, key);
    // A key that is absent from the section, or a file that gives no text, reads as
    // missing_setting.
    return value ? from_stored(*value) : QString::fromLatin1(missing_setting);
}

}  // namespace

QString settings_file(const QString& program_folder) { return program_folder + QStringLiteral("zanver.ini"); }

StoredPaths read_paths(const QString& program_folder) {
    const std::string text = read_settings_text(to_engine_path(settings_file(program_folder)));
    return {read_key(text, "WorkPath"), read_key(text, "SourceFile"), read_key(text, "DestFile")};
}

void write_paths(const QString& program_folder, const StoredPaths& paths) {
    const std::string file = to_engine_path(settings_file(program_folder));
    std::string old_text;
    try {
        // A missing file is not an error here; old_text stays empty and the file is created fresh.
        old_text = read_file_bytes(file);
    } catch (const FileError&) {
        // A file that is there but cannot be read is not overwritten: its other settings would be lost.
        if (exists(file)) throw FileError(FileFailure::unable_to_write, file);
    }
    // All three keys go into section "Paths" in one pass, built on whatever text the file already
    // held.
    const std::string text = profile::write_values(old_text, section,
                                                   {{"WorkPath", to_stored(paths.work_path)},
                                                    {"SourceFile", to_stored(paths.source_path)},
                                                    {"DestFile", to_stored(paths.ssl_path)}});
    // The whole file is replaced in one step; a failure raises FileError with unable_to_write.
    replace_file_bytes(file, text, FileFailure::unable_to_write);
}

}  // namespace zanver::ui
