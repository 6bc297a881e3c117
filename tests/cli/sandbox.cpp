/*
 * Builds a throwaway root holding a program folder and a work folder, copies the built zanverc
 * into the first with both program lists beside it, and runs that copy with the work folder as its
 * current folder. Relative paths given to the file helpers resolve inside the work folder.
 */
#include "tests/cli/sandbox.h"

#include <algorithm>

#include "tests/cli/example_scripts.h"

namespace zanver::test {

namespace fs = std::filesystem;

// The initialisers read root_.path(), so root_ must stay declared before program_ and work_.
Sandbox::Sandbox() : program_(root_.path() / "program"), work_(root_.path() / "work") {
    fs::create_directory(program_);
    fs::create_directory(work_);
    fs::copy_file(ZANVERC_BINARY, zanverc());
    write(program_ / "ippmain.txt", ipp_program_list());
    write(program_ / "rubymain.txt", ruby_program_list());
}

// An absolute path passes unchanged; "a.ipp" becomes work_/"a.ipp".
fs::path Sandbox::at(const fs::path& path) const { return path.is_absolute() ? path : work_ / path; }

void Sandbox::write(const fs::path& path, std::string_view bytes) const { write_bytes(at(path), bytes); }

std::string Sandbox::read(const fs::path& path) const { return read_bytes(at(path)); }

bool Sandbox::exists(const fs::path& path) const { return fs::exists(at(path)); }

std::vector<std::string> Sandbox::work_files() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(work_))
        names.push_back(utf8_text(entry.path().filename()));
    // Sorting gives a fixed order to compare, since directory iteration order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

// Goes through run_as so it runs in the same work folder.
ProcessResult Sandbox::run(const std::vector<std::string>& arguments) const { return run_as(zanverc(), arguments); }

ProcessResult Sandbox::run_with_input(const std::vector<std::string>& arguments,
                                      const std::filesystem::path& input) const {
    return run_process_with_input(zanverc(), arguments, work_, input);
}

ProcessResult Sandbox::run_limited(const std::vector<std::string>& arguments, std::size_t address_space_limit) const {
    return run_process(zanverc(), arguments, work_, address_space_limit);
}

ProcessResult Sandbox::run_as(const fs::path& executable, const std::vector<std::string>& arguments) const {
    return run_process(executable, arguments, work_);
}

}  // namespace zanver::test
