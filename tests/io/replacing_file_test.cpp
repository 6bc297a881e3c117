// Replacing a named file whole or not at all: outputs, lists and the settings file alike.
#include "io/replacing_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "io/byte_stream.h"
#include "io/safe_save.h"
#include "io/text_files.h"
#include "platform/file_identity.h"
#include "platform/file_replacement.h"
#include "platform/open_files.h"
#include "tests/support/refusing_system.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace zanver::test {
namespace {

namespace fs = std::filesystem;

// Writes over an existing output whose mode is owner read and write plus group read, then checks
// the new bytes, that those exact mode bits came through, and that nothing is left beside the
// file.
TEST(ReplacingFile, ReplacesWholeKeepingPermissionsAndLeavesNoOtherFile) {
    TempFolder folder;
    const std::string out = folder.file("out.ssl");
    write_bytes(out, "old content, longer than the new one\r\n");
    // A mode set by hand, not the one the umask gives, so the later comparison shows the bits were
    // carried over rather than made afresh.
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    write_output(out, "new\r\n");
    EXPECT_EQ(read_bytes(out), "new\r\n");
#ifndef _WIN32  // Windows keeps only a read-only attribute, and a read-only output is refused
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    // The folder holding one name shows that whatever the replacement wrote first was renamed or
    // removed, not left behind.
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.ssl"});
    // A new file is made too, and one never written to comes out empty.
    write_output(folder.file("empty.ssl"), "");
    EXPECT_EQ(read_bytes(folder.file("empty.ssl")), "");
}

TEST(ReplacingFile, NothingChangesUntilCommitAndAnAbandonedFileLeavesNothing) {
    TempFolder folder;
    const std::string out = folder.file("out.ssl");
    write_bytes(out, "old\r\n");
    {
        // Built directly instead of through write_output, so the test can look at the folder
        // before commit() and then drop the file without it.
        ReplacingFile file(out, FileRole::output, FileFailure::cannot_create, FileFailure::unable_to_write,
                           calls_in_test());
        file.write("half of a new output");
        EXPECT_EQ(read_bytes(out), "old\r\n");
        // What is there meanwhile says what it is.
        const std::vector<std::string> names = names_in(folder.path());
        // While uncommitted, the folder holds the old output and one more file; its name starts
        // with a dot and so sorts before "out.ssl", which makes names[0] the new one.
        ASSERT_EQ(names.size(), 2u);
        EXPECT_TRUE(ReplacingFile::is_temporary_name(names[0])) << names[0];
        // rfind from position 0 only matches at the start, so this is a prefix test: a dot, the
        // target's name, then the marker that is_temporary_name recognises.
        EXPECT_EQ(names[0].rfind(".out.ssl.zanver-tmp-", 0), 0u) << names[0];
    }  // destroyed without commit, as when a run fails
    // The destructor without commit() removed the extra file and left the old bytes untouched.
    EXPECT_EQ(read_bytes(out), "old\r\n");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.ssl"});
    // No output where there was none.
    {
        ReplacingFile file(folder.file("new.ssl"), FileRole::output, FileFailure::cannot_create,
                           FileFailure::unable_to_write, calls_in_test());
        file.write("x");
    }
    // Abandoned without commit(), a new output is never made under its target name at all.
    EXPECT_FALSE(fs::exists(folder.file("new.ssl")));
}

// Two uncommitted writers of one target; the last commit decides the bytes.
TEST(ReplacingFile, TwoWritersOfOneFileLeaveOneOfTheirFilesWhole) {
    TempFolder folder;
    const std::string out = folder.file("out.ssl");
    ReplacingFile a(out, FileRole::output, FileFailure::cannot_create, FileFailure::unable_to_write, calls_in_test());
    ReplacingFile b(out, FileRole::output, FileFailure::cannot_create, FileFailure::unable_to_write, calls_in_test());
    a.write(std::string(300000, 'a'));
    b.write(std::string(200000, 'b'));
    a.write("A");
    b.write("B");
    a.commit();
    b.commit();
    // If b had written over a's bytes in place, 100000 'a' bytes would follow "B"; the exact
    // equality shows b's bytes came whole, with none of a's.
    EXPECT_EQ(read_bytes(out), std::string(200000, 'b') + "B");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.ssl"});
}

// A name of 254 characters plus any prefix and marker added for the file beside it would pass the
// 255-byte limit many file systems set for one name; the replacement still has to succeed and
// leave one name.
TEST(ReplacingFile, AVeryLongNameStillGetsAFileBesideIt) {
    TempFolder folder;
    const std::string out = folder.file(std::string(250, 'n') + ".ssl");
    write_bytes(out, "old");
    write_output(out, "new");
    EXPECT_EQ(read_bytes(out), "new");
    EXPECT_EQ(names_in(folder.path()).size(), 1u);
}

TEST(ReplacingFile, AReadOnlyFileIsRefusedOnEverySystem) {
    TempFolder folder;
    const std::string out = folder.file("ro.ssl");
    write_bytes(out, "kept");
    // Taking every write bit off makes the file read-only; the refusal reads "Cannot create file"
    // and the name.
    fs::permissions(out, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    try {
        write_output(out, "new");
        ADD_FAILURE() << "a read-only output was replaced";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + out);
    }
    EXPECT_EQ(read_bytes(out), "kept");
    // Also when the new bytes are the old ones.
    EXPECT_THROW(write_output(out, "kept"), FileError);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"ro.ssl"});
    // Owner write is given back so the file is no longer read-only once the test ends.
    fs::permissions(out, fs::perms::owner_write, fs::perm_options::add);
}

TEST(ReplacingFile, WhereTheFolderTakesNoNewFileTheBytesGoInPlaceOnceWhole) {
    TempFolder folder;
    const std::string out = folder.file("out.ssl");
    write_bytes(out, "old content, longer than the new");
    // Here no new file may be made in the folder, so nothing can be written beside the output and
    // the bytes have to go into the existing file.
    RefusingSystem system;
    system.refuse_new_files();
    write_output(out, "new");
    // The old bytes are longer, so reading exactly "new" shows the file was cut to the new length,
    // not only overwritten at its start.
    EXPECT_EQ(read_bytes(out), "new");
    // A run failing part way leaves the old bytes.
    {
        ReplacingFile file(out, FileRole::output, FileFailure::cannot_create, FileFailure::unable_to_write,
                           calls_in_test());
        file.write("half of a new output");
        // In this mode the bytes are held back: before commit, and after the file is dropped, the
        // old output is still there.
        EXPECT_EQ(read_bytes(out), "new");
    }
    EXPECT_EQ(read_bytes(out), "new");
    // And a kept file the same.
    replace_file_bytes(out, "saved", FileFailure::cannot_create, calls_in_test());
    EXPECT_EQ(read_bytes(out), "saved");
    // Where there is no file yet there can be none.
    try {
        // With no file to write into and no way to make one, the output fails naming the file it
        // could not make.
        write_output(folder.file("fresh.ssl"), "x");
        ADD_FAILURE() << "a file was made in a folder that takes none";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + folder.file("fresh.ssl"));
    }
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.ssl"});
}

// With renames refused, the new bytes cannot take the target's name and are copied over the old
// ones; the shorter "new" shows the old tail is cut.
TEST(ReplacingFile, ARefusedRenameCopiesTheWholeNewBytesOverTheOldOnes) {
    TempFolder folder;
    const std::string out = folder.file("out.ssl");
    write_bytes(out, "old content, longer than the new");
    RefusingSystem system;
    system.refuse_renames();
    write_output(out, "new");
    EXPECT_EQ(read_bytes(out), "new");
    replace_file_bytes(out, "saved", FileFailure::cannot_create, calls_in_test());
    EXPECT_EQ(read_bytes(out), "saved");
    // A new file too, where it cannot start unnamed.
    system.refuse_unnamed_files();
    write_output(folder.file("new.ssl"), "made");
    EXPECT_EQ(read_bytes(folder.file("new.ssl")), "made");
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"new.ssl", "out.ssl"}));
}

TEST(ReplacingFile, ANewFileTheSystemWillNotNameIsCopiedBesideAndRenamed) {
    TempFolder folder;
    RefusingSystem system;
    system.refuse_naming_unnamed_files();
    const std::string bytes(700000, 'n');
    // 700000 bytes, then an abandoned file under the same refusal: only the committed name may
    // remain.
    write_output(folder.file("new.ssl"), bytes);
    EXPECT_EQ(read_bytes(folder.file("new.ssl")), bytes);
    {
        ReplacingFile file(folder.file("abandoned.ssl"), FileRole::output, FileFailure::cannot_create,
                           FileFailure::unable_to_write, calls_in_test());
        file.write("x");
    }
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"new.ssl"});
}

// Written in blocks, as a run writes its output.
void write_output_in_blocks(const std::string& name, std::string_view bytes) {
    // Hands the bytes over in slices of 100000 and commits; 350000 bytes make four writes, the
    // last of 50000.
    ReplacingFile file(name, FileRole::output, FileFailure::cannot_create, FileFailure::unable_to_write,
                       calls_in_test());
    for (std::size_t at = 0; at < bytes.size(); at += 100000) file.write(bytes.substr(at, 100000));
    file.commit();
}

TEST(ReplacingFile, AnOutputOfTheSameBytesStaysAndAnyOtherIsWrittenWhole) {
    TempFolder folder;
    const std::string out = folder.file("out.ssl");
    // A letter every 97 bytes makes a shifted or cut copy differ from the original.
    std::string old_bytes(350000, 'o');
    for (std::size_t i = 0; i < old_bytes.size(); i += 97) old_bytes[i] = static_cast<char>('a' + i % 26);
    write_bytes(out, old_bytes);
    // Taken now, the identity shows later whether the very file was kept or another was put under
    // its name.
    const auto identity = platform::regular_file_identity(out);
    // An hour ago, as the file system keeps it.
    const auto set_an_hour_ago = [&] {
        // Setting the time an hour back lets the test see whether an unchanged output is still
        // marked as written now.
        fs::last_write_time(out, fs::file_time_type::clock::now() - std::chrono::hours(1));
        return fs::last_write_time(out);
    };
    auto an_hour_ago = set_an_hour_ago();
    // The same bytes: the file stays, marked as written now where the system allows.
    write_output_in_blocks(out, old_bytes);
    EXPECT_EQ(read_bytes(out), old_bytes);
    // Only where platform::reading_files_may_be_marked holds is the same file kept; the newer time
    // is checked on every system.
    if (platform::reading_files_may_be_marked) {
        EXPECT_EQ(platform::regular_file_identity(out), identity);
    }
    EXPECT_GT(fs::last_write_time(out), an_hour_ago);
    // A run that fails with the bytes so far the same leaves the file as it was.
    an_hour_ago = set_an_hour_ago();
    {
        // 200000 bytes equal to the old ones, then dropped without commit: neither bytes nor time
        // may change.
        ReplacingFile file(out, FileRole::output, FileFailure::cannot_create, FileFailure::unable_to_write,
                           calls_in_test());
        file.write(std::string_view(old_bytes).substr(0, 200000));
    }
    EXPECT_EQ(read_bytes(out), old_bytes);
    EXPECT_EQ(fs::last_write_time(out), an_hour_ago);
    // Bytes that differ first in the last block, a shorter and a longer output: each whole.
    std::string last_differs = old_bytes;
    last_differs.back() = '!';
    // The same length with only the final byte changed, which falls in the fourth 100000-byte
    // block; a 250000-byte prefix; 4 bytes more; and "new" in front, shifting every byte.
    const std::vector<std::string> others = {last_differs, old_bytes.substr(0, 250000), old_bytes + "more",
                                             "new" + old_bytes};
    for (const std::string& other : others) {
        write_output_in_blocks(out, other);
        EXPECT_EQ(read_bytes(out), other) << other.size();
        // The old bytes go back before each case, so every case compares against the same
        // original.
        write_bytes(out, old_bytes);
    }
    // Past the bytes it keeps to compare, the same output is written again, whole.
    std::string big;
    while (big.size() < (std::size_t{5} << 20)) big += old_bytes;
    // Repeating 350000 bytes until 5 MiB (5242880) is reached takes 15 copies, 5250000 bytes;
    // writing the same bytes again past that size must still leave them whole.
    write_bytes(out, big);
    write_output_in_blocks(out, big);
    EXPECT_EQ(read_bytes(out), big);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.ssl"});
}

#ifndef _WIN32

// Unchanged bytes leave both names as they were; a byte changed at 250000, in the third block,
// goes in place, so other.ssl sees it and the link count stays 2.
TEST(ReplacingFile, AHardLinkedOutputOfTheSameBytesStaysAndOtherBytesGoInPlace) {
    TempFolder folder;
    const std::string out = folder.file("out.ssl");
    const std::string old_bytes(300000, 'o');
    write_bytes(out, old_bytes);
    fs::create_hard_link(out, folder.path() / "other.ssl");
    write_output_in_blocks(out, old_bytes);
    EXPECT_EQ(read_bytes(folder.path() / "other.ssl"), old_bytes);
    std::string changed = old_bytes;
    changed[250000] = 'c';
    write_output_in_blocks(out, changed);
    EXPECT_EQ(read_bytes(out), changed);
    EXPECT_EQ(read_bytes(folder.path() / "other.ssl"), changed);
    EXPECT_EQ(fs::hard_link_count(out), 2u);
}

// The write follows the link: the link stays a link, the file it leads to gets the bytes, and
// nothing is left beside that file in real/.
TEST(ReplacingFile, ASymbolicLinkStaysAndTheFileItLeadsToIsReplaced) {
    TempFolder folder;
    fs::create_directory(folder.path() / "real");
    write_bytes(folder.path() / "real" / "a.ssl", "old");
    fs::create_symlink("real/a.ssl", folder.path() / "link.ssl");
    write_output(folder.file("link.ssl"), "new");
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.ssl"));
    EXPECT_EQ(read_bytes(folder.path() / "real" / "a.ssl"), "new");
    EXPECT_EQ(names_in(folder.path() / "real"), std::vector<std::string>{"a.ssl"});
    // A link that leads nowhere yet: the file it names is made, the link stays.
    fs::create_symlink("real/b.ssl", folder.path() / "dangling.ssl");
    // A link to a file that does not exist yet: the file it names is made and the link stays.
    write_output(folder.file("dangling.ssl"), "made");
    EXPECT_TRUE(fs::is_symlink(folder.path() / "dangling.ssl"));
    EXPECT_EQ(read_bytes(folder.path() / "real" / "b.ssl"), "made");
}

// Written in place, both names see all 600000 bytes, the link count stays 2 and nothing else
// appears.
TEST(ReplacingFile, AHardLinkedFileIsWrittenInPlaceSoEveryNameSeesIt) {
    TempFolder folder;
    const std::string out = folder.file("out.ssl");
    write_bytes(out, "old content that is longer");
    fs::create_hard_link(out, folder.path() / "other.ssl");
    const std::string new_bytes(600000, 'n');
    write_output(out, new_bytes);
    EXPECT_EQ(read_bytes(out), new_bytes);
    EXPECT_EQ(read_bytes(folder.path() / "other.ssl"), new_bytes);
    EXPECT_EQ(fs::hard_link_count(out), 2u);
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"other.ssl", "out.ssl"}));
}

TEST(ReplacingFile, ReadOnlyFilesFoldersAndForKeptFilesSpecialFilesAreRefused) {
    TempFolder folder;
    const std::string read_only = folder.file("ro.txt");
    write_bytes(read_only, "kept");
    // Only read bits remain, so both the kept-file path and the output path have to refuse it.
    fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Refused by the permission bits, also when the system would let this user (root) write.
    EXPECT_THROW(replace_file_bytes(read_only, "new", FileFailure::cannot_create, calls_in_test()), FileError);
    EXPECT_THROW(write_output(read_only, "new"), FileError);
    EXPECT_EQ(read_bytes(read_only), "kept");
    // A folder's name as the output is refused.
    EXPECT_THROW(write_output(folder.file(""), "new"), FileError);
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A fifo and a device are refused when written as kept files, and the folder ends as it began.
    EXPECT_THROW(replace_file_bytes(fifo, "x", FileFailure::unable_to_write, calls_in_test()), FileError);
    EXPECT_THROW(replace_file_bytes("/dev/null", "x", FileFailure::unable_to_write, calls_in_test()), FileError);
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"fifo", "ro.txt"}));
}

TEST(ReplacingFile, AnOutputToADeviceIsWrittenDirectly) {
    // An output to a device goes straight to it: /dev/null takes anything, and /dev/full fails the
    // write with "Unable to write to" and its name.
    write_output("/dev/null", "bytes");
    try {
        write_output("/dev/full", std::string(100000, 'x'));
        FAIL() << "a full device took the bytes";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to /dev/full");
    }
}

// Runs `work` in a child whose files may grow to `limit` bytes only (writes past it fail);
// true when the child ended with status 0.
template <class Work>
bool in_child_with_file_limit(rlim_t limit, Work work) {
    // In the child SIGXFSZ is ignored, so a write past the limit fails with an error instead of
    // killing the child; _exit leaves without running the parent's exit handlers or the test
    // framework's teardown.
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{limit, limit};
        setrlimit(RLIMIT_FSIZE, &cap);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    // True only for a normal exit with status 0; a child ended by a signal counts as failing.
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ReplacingFile, AFullDiskLeavesTheOldFileAsItWasAndNothingBeside) {
    TempFolder folder;
    const std::string out = folder.file("out.ssl");
    const std::string old_bytes(100000, 'o');
    write_bytes(out, old_bytes);
    const auto fails_with_unable_to_write = [&] {
        try {
            // 300000 new bytes against a 200000-byte limit fail part way; the 100000 old bytes
            // must stay.
            write_output(out, std::string(300000, 'n'));
        } catch (const FileError& error) {
            return std::string(error.what()) == "Unable to write to " + out;
        }
        return false;
    };
    EXPECT_TRUE(in_child_with_file_limit(200000, fails_with_unable_to_write));
    EXPECT_EQ(read_bytes(out), old_bytes);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.ssl"});
    // The same in place, for a file with another name (the room is set aside first).
    fs::create_hard_link(out, folder.path() / "other.ssl");
    // Even written in place for a file with two names, the failed write must leave the 100000 old
    // bytes as they were.
    EXPECT_TRUE(in_child_with_file_limit(200000, fails_with_unable_to_write));
    EXPECT_EQ(read_bytes(out), old_bytes);
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"other.ssl", "out.ssl"}));
    // And a kept file.
    const auto save_fails = [&] {
        try {
            replace_file_bytes(out, std::string(300000, 'n'), FileFailure::cannot_create, calls_in_test());
        } catch (const FileError& error) {
            return error.failure() == FileFailure::cannot_create;
        }
        return false;
    };
    // For a kept file the failure comes as cannot_create, the kind passed in, not as
    // unable_to_write.
    EXPECT_TRUE(in_child_with_file_limit(200000, save_fails));
    EXPECT_EQ(read_bytes(out), old_bytes);
}

TEST(ReplacingFile, AFolderThatTakesNoNewFileGetsTheBytesInPlace) {
    // Root can make files in a folder whatever its mode, which would defeat the setup.
    if (geteuid() == 0) GTEST_SKIP() << "root creates files in any folder";
    TempFolder folder;
    fs::create_directory(folder.path() / "locked");
    const fs::path out = folder.path() / "locked" / "out.ssl";
    write_bytes(out, "old content, longer");
    // The folder keeps read and search only: no file can be made in it, but the existing file's
    // own write bit still lets it be rewritten.
    fs::permissions(folder.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    write_output(out.string(), "new");
    EXPECT_EQ(read_bytes(out), "new");
    EXPECT_THROW(write_output((folder.path() / "locked" / "fresh.ssl").string(), "x"), FileError);
    // Write on the folder is given back so its files can be removed when the test ends.
    fs::permissions(folder.path() / "locked", fs::perms::owner_all);
    EXPECT_EQ(names_in(folder.path() / "locked"), std::vector<std::string>{"out.ssl"});
}

TEST(KeptFileReads, OnlyOrdinaryFilesWithinTheLimitAreRead) {
    TempFolder folder;
    const std::string fifo = folder.file("zanver.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // No writer: reading would wait for ever; it must not.
    EXPECT_THROW(read_file_bytes(fifo), FileError);
    TextBuffer buffer;
    EXPECT_THROW(read_text_file(buffer, fifo), FileError);
    // /dev/zero and /dev/urandom never end; both readers refuse them.
    EXPECT_THROW(read_file_bytes("/dev/zero"), FileError);
    EXPECT_THROW(read_text_file(buffer, "/dev/urandom"), FileError);
    const std::string big = folder.file("big.txt");
    write_bytes(big, "");
    // One byte past kept_file_limit makes the file too big to read, with "Cannot open file" and
    // its name.
    fs::resize_file(big, kept_file_limit + 1);  // sparse: no disk taken
    try {
        read_text_file(buffer, big);
        FAIL() << "a list past the limit was read";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + big);
    }
    EXPECT_THROW(read_file_bytes(big), FileError);
    fs::resize_file(big, 10);
    // Shrunk to 10 bytes the file is within the limit and is read: ten zero bytes, as resize_file
    // fills.
    EXPECT_EQ(read_file_bytes(big), std::string(10, '\0'));
}

#endif

}  // namespace
}  // namespace zanver::test
