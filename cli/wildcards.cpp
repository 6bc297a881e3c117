#include "cli/wildcards.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#endif

namespace zanverc {

#ifdef _WIN32

namespace {

bool same_letter(wchar_t a, wchar_t b) {
    return a == b || CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

// `*` stands for any run of characters, `?` for one; everything else matches itself in
// any case.
bool matches(std::wstring_view pattern, std::wstring_view name) {
    std::size_t p = 0, n = 0;
    std::size_t star = std::wstring_view::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            star_n = n;
        } else if (p < pattern.size() && (pattern[p] == L'?' || same_letter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

// The names a pattern matches, each with the folder part as typed.
std::vector<std::string> expand(const std::string& pattern) {
    const std::size_t cut = pattern.find_last_of("\\/:");
    const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
    const std::wstring name_pattern = zanver::platform::to_fs_path(pattern.substr(folder.size())).wstring();
    if (name_pattern.find_first_of(L"*?") == std::wstring::npos) return {pattern};

    std::vector<std::string> names;
    std::error_code error;
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(L".") : zanver::platform::to_fs_path(folder);
    for (std::filesystem::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
        const std::wstring name = it->path().filename().wstring();
        if (matches(name_pattern, name)) names.push_back(folder + zanver::platform::from_fs_path(name));
    }
    if (names.empty()) return {pattern};
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

void expand_source_wildcards(CommandLine& command) {
    if (command.action != CommandLine::Action::convert || command.form != CommandLine::Form::long_form) return;
    std::vector<FileJob> files;
    for (const FileJob& file : command.job.files) {
        if (!file.source.is_file()) {
            files.push_back(file);  // standard input has no name to expand
            continue;
        }
        const bool named_output = file != FileJob::beside(file.source.path());
        const std::vector<std::string> sources = expand(file.source.path());
        if (sources.size() == 1) {
            files.push_back(named_output ? FileJob{FileEnd::named(sources.front()), file.output}
                                         : FileJob::beside(sources.front()));
            continue;
        }
        if (named_output) {
            command.action = CommandLine::Action::wrong_options;
            command.problem = "-o names the output of one source only";
            return;
        }
        for (const std::string& source : sources) files.push_back(FileJob::beside(source));
    }
    command.job.files = std::move(files);
}

#else

void expand_source_wildcards(CommandLine&) {}

#endif

}  // namespace zanverc
