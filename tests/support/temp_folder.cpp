/*
 * Gives the test suites real files to work on. TempFolder creates a randomly named folder under
 * the system temporary directory, and its destructor removes the folder with everything in it.
 * file, utf8_path and utf8_text convert between UTF-8 text and paths through std::u8string, so
 * non-ASCII names keep their bytes. write_bytes and read_bytes move whole files in binary mode and
 * throw std::runtime_error when that fails. crlf_lines puts CR LF after every line.
 */
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace zanver::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    // Tries up to 100 random names. create_directory returns false when the name already exists,
    // so a clash moves on to the next attempt.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("zanver-test-" + std::to_string(random()));
        // With the error_code overload, a failed attempt does not throw, so only the exhaustion of
        // all attempts reaches the runtime_error below.
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            path_ = fs::canonical(candidate);
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made under " + utf8_text(base));
}

TempFolder::~TempFolder() {
    // Errors here are swallowed, because a destructor must not throw.
    std::error_code ignored;
    // A test may have taken the owner's rights away; the folder goes all the same.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempFolder::file(std::string_view name) const { return utf8_text(path_ / utf8_path(name)); }

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    // directory_iterator gives no fixed order, hence the sort.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

fs::path utf8_path(std::string_view text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string utf8_text(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void write_bytes(const fs::path& file, std::string_view bytes) {
    // trunc empties an existing file, so shorter contents leave no old tail behind.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers both a failed open and a failed write, since either leaves the stream
    // failed.
    if (!out) throw std::runtime_error("cannot write " + utf8_text(file));
}

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + utf8_text(file));
    // Binary mode returns CR LF exactly as it sits in the file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

template <class Lines>
std::string crlf_joined(const Lines& lines) {
    std::string bytes;
    // Every line, including the last, gets CR LF. An empty list gives an empty string, and {""}
    // gives "\r\n" alone.
    for (const std::string_view line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace

std::string crlf_lines(std::initializer_list<std::string_view> lines) { return crlf_joined(lines); }
std::string crlf_lines(const std::vector<std::string>& lines) { return crlf_joined(lines); }

}  // namespace zanver::test
