/*
 * Expands a pattern's last part against the entries of its folder. The pattern is split at its
 * last backslash, slash or colon, and the name part is compared with each entry by a backtracking
 * matcher. Matches come back sorted, each prefixed with the folder text as typed. A pattern
 * without wildcards, or one that matches nothing, comes back unchanged.
 */
#include "platform/wildcards.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/paths.h"

namespace zanver::platform {

namespace {

// Exact equality is checked first; otherwise the single character is compared ordinally, ignoring
// case.
bool same_letter(wchar_t a, wchar_t b) { return a == b || CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL; }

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
            // On a mismatch after a `*`, that star takes one more name character and matching
            // resumes just after it. For `*b` on "ab", 'b' fails against 'a', so n becomes 1 and
            // 'b' matches 'b'.
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

}  // namespace

std::vector<std::string> names_matching(const std::string& pattern) {
    const std::size_t cut = pattern.find_last_of("\\/:");
    const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
    const std::wstring name_pattern = to_fs_path(pattern.substr(folder.size())).wstring();
    if (name_pattern.find_first_of(L"*?") == std::wstring::npos) return {pattern};

    std::vector<std::string> names;
    std::error_code error;
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(L".") : to_fs_path(folder);
    // An unreadable folder, or an error part way through, ends the listing with whatever was found
    // so far.
    for (std::filesystem::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
        const std::wstring name = it->path().filename().wstring();
        if (matches(name_pattern, name)) names.push_back(folder + from_fs_path(name));
    }
    if (names.empty()) return {pattern};
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zanver::platform
