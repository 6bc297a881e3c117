#include "tests/cli/sandbox.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "tests/cli/example_scripts.h"

namespace zanver::test {

namespace fs = std::filesystem;

namespace {

fs::path make_temp_root() {
    std::string name = (fs::temp_directory_path() / "zanverc-test-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return fs::canonical(name);
}

}  // namespace

Sandbox::Sandbox() : root_(make_temp_root()), program_(root_ / "program"), work_(root_ / "work") {
    fs::create_directory(program_);
    fs::create_directory(work_);
    fs::copy_file(ZANVERC_BINARY, zanverc());
    write(program_ / "ippmain.txt", ipp_program_list());
    write(program_ / "rubymain.txt", ruby_program_list());
}

Sandbox::~Sandbox() {
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

fs::path Sandbox::at(const fs::path& path) const { return path.is_absolute() ? path : work_ / path; }

void Sandbox::write(const fs::path& path, std::string_view bytes) const {
    std::ofstream file(at(path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + at(path).string());
}

std::string Sandbox::read(const fs::path& path) const {
    std::ifstream file(at(path), std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + at(path).string());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool Sandbox::exists(const fs::path& path) const { return fs::exists(at(path)); }

std::vector<std::string> Sandbox::work_files() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(work_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ProcessResult Sandbox::run(const std::vector<std::string>& arguments) const { return run_as(zanverc(), arguments); }

ProcessResult Sandbox::run_limited(const std::vector<std::string>& arguments, std::size_t address_space_limit) const {
    return run_process(zanverc(), arguments, work_, address_space_limit);
}

ProcessResult Sandbox::run_as(const fs::path& executable, const std::vector<std::string>& arguments) const {
    return run_process(executable, arguments, work_);
}

}  // namespace zanver::test
