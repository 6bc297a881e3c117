#pragma once
// What every test suite needs around real files: a fresh temporary folder that goes away
// with everything in it, whole-file bytes, and names between the file system and the
// UTF-8 text the programs keep them in (the wide names on Windows).
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zanver::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with every link resolved, so it compares equal to what a program reports.
    const std::filesystem::path& path() const noexcept { return path_; }
    // The full name of `name` inside the folder, in UTF-8 as the engine takes it.
    std::string file(std::string_view name) const;

private:
    std::filesystem::path path_;
};

// A path from UTF-8 text and back, on every system.
std::filesystem::path utf8_path(std::string_view text);
std::string utf8_text(const std::filesystem::path& path);

// The whole file; both throw std::runtime_error naming the file when that fails.
void write_bytes(const std::filesystem::path& file, std::string_view bytes);
std::string read_bytes(const std::filesystem::path& file);

// Every name in the folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);

// Every line followed by CR LF, as the converter writes its outputs.
std::string crlf_lines(std::initializer_list<std::string_view> lines);
std::string crlf_lines(const std::vector<std::string>& lines);

}  // namespace zanver::test
