#pragma once
// What tells two files of a job apart, for deciding whether they may be converted side by
// side.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "platform/file_identity.h"

namespace zanverc {

// What tells two files of a job apart: the file itself where it exists, and where it does
// not yet, its absolute name with every linked folder on the way resolved (so "d2/a" is
// "d1/a" when d2 links to d1).
class FileKeys {
public:
    FileKeys() : folder_(std::filesystem::current_path(error_)) {}

    // Whether the file is new to the keys; it is kept as seen.
    bool add_existing_or_named(const std::string& name) {
        if (const auto identity = zanver::platform::regular_file_identity(name)) return add(*identity);
        return add(absolute_name(name));
    }
    bool add_named_and_existing(const std::string& name) {
        const auto identity = zanver::platform::regular_file_identity(name);
        return add(absolute_name(name)) && (!identity || add(*identity));
    }
    bool usable() const { return !error_; }

private:
    bool add(const zanver::platform::FileIdentity& identity) {
        return files_.insert({identity.volume, identity.index}).second;
    }
    bool add(std::string name) { return names_.insert(std::move(name)).second; }
    std::string absolute_name(const std::string& name);
    // The folder or file with every link on the way resolved, as far as it exists.
    static std::string resolved(const std::filesystem::path& path);

    std::error_code error_;
    std::filesystem::path folder_;
    std::map<std::string, std::string> resolved_folders_;  // folder as named -> with links resolved
    std::set<std::pair<std::uint64_t, std::uint64_t>> files_;
    std::set<std::string> names_;
};

}  // namespace zanverc
