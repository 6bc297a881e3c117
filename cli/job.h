#pragma once
// What to convert, however the command line spelled it.
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compile/diagnostics.h"
#include "core/dialect.h"
#include "io/streamed_run.h"
#include "platform/file_identity.h"

namespace zanverc {

// One end of a file's conversion: a file named by its path, or a standard stream. A stream
// has no path, so no step that works on names can turn it into a file called "<stdin>".
class FileEnd {
public:
    enum class Kind { file, standard_input, standard_output };

    static FileEnd named(std::string path) { return FileEnd(Kind::file, std::move(path)); }
    static FileEnd standard_input() { return FileEnd(Kind::standard_input, {}); }
    static FileEnd standard_output() { return FileEnd(Kind::standard_output, {}); }

    Kind kind() const { return kind_; }
    bool is_file() const { return kind_ == Kind::file; }
    // The path as typed; for a file only.
    const std::string& path() const {
        assert(is_file());
        return path_;
    }
    // How messages and reports call it: the path, or "<stdin>" and "<stdout>".
    std::string_view name() const {
        switch (kind_) {
        case Kind::standard_input: return "<stdin>";
        case Kind::standard_output: return "<stdout>";
        case Kind::file: break;
        }
        return path_;
    }

    friend bool operator==(const FileEnd&, const FileEnd&) = default;

private:
    FileEnd(Kind kind, std::string path) : kind_(kind), path_(std::move(path)) {}

    Kind kind_;
    std::string path_;
};

// One file to convert: where it comes from and where its output goes.
struct FileJob {
    FileEnd source;
    FileEnd output;

    // A source file with its output beside it, named with ".ssl" appended.
    static FileJob beside(std::string source) {
        std::string output = source + ".ssl";
        return {FileEnd::named(std::move(source)), FileEnd::named(std::move(output))};
    }
    friend bool operator==(const FileJob&, const FileJob&) = default;
};

// What a walk of the folders already knows of one of its files, so that telling the files
// apart asks the system nothing more: who the source is, and who the output is where it
// exists, or else which folder it will be made in and under what name.
struct WalkedFile {
    zanver::platform::FileIdentity source;
    std::uint64_t source_size = 0;
    bool output_exists = false;
    zanver::platform::FileIdentity output;
    std::string output_place;                // the folder's key and the output's name, when it does not exist
    zanver::platform::FileLook output_look;  // the look at the output's name (none: not there)
    bool output_copy_beside = true;          // the folder may hold a copy of the output's old bytes

    friend bool operator==(const WalkedFile&, const WalkedFile&) = default;
};

struct Job {
    zanver::Dialect dialect = zanver::Dialect::ipp;
    bool debug = false;
    // The list file as typed; empty means the dialect's list in the program folder.
    std::string list_path;
    std::vector<FileJob> files;
    // One line per converted file on stderr, and the totals at the end.
    bool verbose = false;
    // One line per marked output line on stderr, in the form compilers use.
    bool marks = false;
    // A source that is a folder stands for the dialect's sources below it.
    bool recursive = false;
    // How the outputs' bytes are laid out (line ends, the template's includes).
    zanver::OutputForm form;
    // How marks and compiler reports are printed.
    zanver::DiagnosticStyle diagnostics = zanver::DiagnosticStyle::gcc;
    // Nothing written: each output is compared with what a conversion would write.
    bool check = false;
    // Each output compiled with the SSL compiler into its .int.
    bool compile = false;
    std::string compiler;                       // as named; empty: looked for (see find_compiler)
    std::vector<std::string> compiler_options;  // further switches, passed on
    std::string int_folder;                     // where the .int files go; empty: beside each output
    unsigned compile_seconds = 120;             // how long one compile may take
    // When every file came from a walk of folders, what the walk knew of each, in the order
    // of `files`; empty otherwise.
    std::vector<WalkedFile> walked;

    friend bool operator==(const Job&, const Job&) = default;
};

}  // namespace zanverc
