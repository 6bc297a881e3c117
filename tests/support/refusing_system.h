#pragma once
// The system calls the tests' file writes make (ReplacingFileCalls): the real ones, unless a
// test stands in refusing ones for its time, to meet what a system seldom does on demand
// (and root's rights get round).
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "io/replacing_file.h"

namespace zanver::test {

// The calls every write of a test goes through.
inline ReplacingFileCalls& calls_in_test() {
    static ReplacingFileCalls calls;
    return calls;
}

// Writes the output `name` as a conversion does, by calls_in_test(): the bytes handed over
// in pieces of `piece` bytes, or all at once.
inline void write_output(const std::string& name, std::string_view bytes, std::size_t piece = std::string_view::npos) {
    ReplacingFile file(name, FileRole::output, FileFailure::cannot_create, FileFailure::unable_to_write,
                       calls_in_test());
    if (bytes.empty() || piece >= bytes.size()) {
        file.write(bytes);
    } else {
        for (std::size_t at = 0; at < bytes.size(); at += piece) file.write(bytes.substr(at, piece));
    }
    file.commit();
}

// While it lives, calls_in_test() refuses what it is told to; the calls as they were come
// back after.
class RefusingSystem {
public:
    RefusingSystem() : saved_(calls_in_test()) {}
    ~RefusingSystem() { calls_in_test() = saved_; }
    RefusingSystem(const RefusingSystem&) = delete;
    RefusingSystem& operator=(const RefusingSystem&) = delete;

    // The folder takes no new file, named or not.
    void refuse_new_files() {
        calls_in_test().create_new_file = [](const std::string&, bool& already_exists) -> std::FILE* {
            already_exists = false;
            return nullptr;
        };
        calls_in_test().create_unnamed_file = [](const std::string&) -> std::FILE* { return nullptr; };
    }
    void refuse_renames() {
        calls_in_test().rename_over = [](const std::string&, const std::string&) { return false; };
    }
    void refuse_naming_unnamed_files() {
        calls_in_test().link_unnamed_file = [](std::FILE*, const std::string&, bool& already_exists) {
            already_exists = false;
            return false;
        };
    }
    void refuse_unnamed_files() {
        calls_in_test().create_unnamed_file = [](const std::string&) -> std::FILE* { return nullptr; };
    }

private:
    ReplacingFileCalls saved_;
};

}  // namespace zanver::test
