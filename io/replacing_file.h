#pragma once
// Writing a named file so that it is there whole or not changed at all: the one way every
// file the programs write goes (outputs, replacement lists, the settings file).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "io/file_error.h"
#include "platform/file_identity.h"
#include "platform/file_replacement.h"
#include "platform/open_files.h"

namespace zanver {

namespace replacement {
class Way;
}

// What a file is to its writer.
enum class FileRole {
    // A conversion's output: a pipe or a device (/dev/null) is written directly, and the
    // bytes are handed to the system before the rename, not waited for on the disk (an
    // output is made again from its source).
    output,
    // A file the user keeps and edits (a list, the settings): only an ordinary file is
    // replaced, and its bytes are on the disk before it is.
    kept,
};

// The calls to the system by which a ReplacingFile makes its new file and puts it in
// place. The programs keep the system's own (the defaults); a test passes in one that
// refuses, to meet what a system seldom does on demand (a folder that takes no new file
// even from root, a refused rename, a new file the system will not name).
struct ReplacingFileCalls {
    std::FILE* (*create_new_file)(const std::string& name, bool& already_exists) = platform::create_new_file;
    std::FILE* (*create_unnamed_file)(const std::string& folder) = platform::create_unnamed_file;
    bool (*link_unnamed_file)(std::FILE* file, const std::string& name,
                              bool& already_exists) = platform::link_unnamed_file;
    bool (*rename_over)(const std::string& from, const std::string& to) = platform::rename_over;
    // Room for the bytes of a file written in place, and each write over its own bytes.
    platform::Room (*reserve_space)(std::FILE* file, std::uint64_t size) = platform::reserve_space;
    std::size_t (*write_in_place)(const char* bytes, std::size_t size, std::FILE* file) = write_to_file;

    static std::size_t write_to_file(const char* bytes, std::size_t size, std::FILE* file) {
        return std::fwrite(bytes, 1, size, file);
    }
};

// Where a copy in place of `name` was cut short (a kill, a power cut) and left the old bytes'
// copy behind, puts those bytes back under `name` and removes the copy; nothing otherwise.
// Every ReplacingFile does this first (by its own calls), and so does every read of a kept
// file. False when a copy was found but could not be put back (it is left as it is).
bool restore_after_cut_copy(const std::string& name, const ReplacingFileCalls& calls = {});

// ".NAME.zanver-old-": how the name of the copy of the old bytes that a copy in place cut
// short leaves beside the file `name` (a name without its folder) begins.
std::string old_bytes_copy_prefix(std::string_view name);

// A named file being replaced. The bytes go to a new file beside the real one, named
// ".NAME.zanver-tmp-XXXXXX" (NAME cut to 200 bytes, XXXXXX six random letters and digits),
// with the old file's permissions and owner, and commit() renames it over the real file
// once every byte is written. So a failure (a full disk, a source failing part way, the
// folder gone) leaves the old file as it was, or no file where there was none, and no new
// file behind; a killed program leaves at most that new file, never a partial one under
// the real name; two writers of one file leave one of their files whole.
//
// - An output that does not exist yet is written, where the system can, to a new file in
//   its folder that has no name at all, and commit() gives it the output's name: a killed
//   program leaves nothing.
// - An existing output of at most 1 MiB whose new bytes turn out to be the ones it holds
//   already is left as it is, only marked as written now (its modification time), where
//   the system allows: so re-converting a tree rewrites only the outputs that change. The
//   new bytes wait in memory until the end, and one that differs is written from them.
// - A symbolic link is followed: the file it leads to is replaced and the link stays (a
//   link that leads nowhere gives the file it would create).
// - A file this user may not write (by its permission bits, also for root) is refused
//   and left as it is, and so is a folder.
// - Where the folder takes no new file, the owner cannot be kept, the file has further
//   hard links or the rename is refused, the file is written in place instead: the bytes
//   first go to a file in the system's temporary folder, and only once they are all there
//   is the room for them set aside in the real file and they are copied over, holding the
//   file's lock, so a full disk or a failing source still leaves the old file whole and
//   two writers copy one after the other. Where the file system sets no room aside, the
//   file is first made longer past its old end (its old bytes untouched), and cut back if
//   that fails. Before the first old byte is overwritten a whole copy of the old bytes is on
//   the disk, named ".NAME.zanver-old-XXXXXX" beside the file (XXXXXX from the file's
//   identity), or in the user's temporary folder where the folder takes no new file; the
//   signals that ask the program to stop wait until the copy is done. A copy that fails
//   puts the old bytes back; the copy of them goes once the file holds the one or the other
//   whole. A copy cut short by a kill or a power cut leaves that copy behind: the next write
//   or read of the file puts the old bytes back first (restore_after_cut_copy).
//
// Destroying it without commit() (an exception on the way) abandons the new bytes.
class ReplacingFile {
public:
    // Raises FileError `open_failure` naming `name` when the file cannot be written at all.
    // `calls` are the system calls it makes.
    ReplacingFile(const std::string& name, FileRole role, FileFailure open_failure, FileFailure write_failure,
                  const ReplacingFileCalls& calls = {});
    // The same with the look at `name` its caller took just before (to guard it), so the
    // system is not asked again; and, where the caller knows from a listing of the folder
    // that no copy of old bytes is beside the file, `copy_beside` false.
    ReplacingFile(const std::string& name, const platform::FileLook& look, FileRole role, FileFailure open_failure,
                  FileFailure write_failure, const ReplacingFileCalls& calls = {}, bool copy_beside = true);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // FileError `write_failure` when the bytes do not all go out.
    void write(std::string_view bytes);
    // Puts the new bytes in place; FileError `write_failure` when that fails (the old file
    // then stays as it was).
    void commit();
    // Drops the new bytes: the file stays as it was.
    void abandon() noexcept;

    // The new file beside the real one, while there is one (tests look for it).
    static bool is_temporary_name(std::string_view file_name);
    // The copy of the old bytes a copy in place keeps (tests look for it).
    static bool is_old_bytes_name(std::string_view file_name);

private:
    [[noreturn]] void fail() const;

    std::string name_;
    FileFailure write_failure_;
    // How the new bytes are written and put in place, chosen by what the file is and what
    // its folder takes (io/replacing_file.cpp); none once committed or abandoned.
    std::unique_ptr<replacement::Way> way_;
};

}  // namespace zanver
