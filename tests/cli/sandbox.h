#pragma once
// A fresh program folder holding a copy of the built zanverc and its own two lists, and
// a separate work folder the program runs in. Everything goes away with the sandbox.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cli/process.h"
#include "tests/support/temp_folder.h"

namespace zanver::test {

class Sandbox {
public:
    Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& program_folder() const { return program_; }
    const std::filesystem::path& work_folder() const { return work_; }
    std::filesystem::path zanverc() const { return program_ / zanverc_name; }

    // The executable's file name on this system.
#ifdef _WIN32
    static constexpr const char* zanverc_name = "zanverc.exe";
#else
    static constexpr const char* zanverc_name = "zanverc";
#endif

    // A relative path is taken inside the work folder.
    std::filesystem::path at(const std::filesystem::path& path) const;
    void write(const std::filesystem::path& path, std::string_view bytes) const;
    std::string read(const std::filesystem::path& path) const;
    bool exists(const std::filesystem::path& path) const;
    // Every file name in the work folder, sorted.
    std::vector<std::string> work_files() const;

    // Runs the program folder's zanverc in the work folder.
    ProcessResult run(const std::vector<std::string>& arguments) const;
    // Runs it with standard input read from the work folder's file `input`.
    ProcessResult run_with_input(const std::vector<std::string>& arguments, const std::filesystem::path& input) const;
    // Runs it with its memory capped at `address_space_limit` bytes.
    ProcessResult run_limited(const std::vector<std::string>& arguments, std::size_t address_space_limit) const;
    // Runs another path to it (a link, say) in the work folder.
    ProcessResult run_as(const std::filesystem::path& executable, const std::vector<std::string>& arguments) const;

private:
    TempFolder root_;
    std::filesystem::path program_;
    std::filesystem::path work_;
};

}  // namespace zanver::test
