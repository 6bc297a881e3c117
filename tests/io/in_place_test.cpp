// A file written over its own bytes (a hard-linked output, a folder that takes no new file,
// a refused rename) is whole or can be made whole again: a full disk where the file system
// sets no room aside, a write failing part way, the signals that ask the program to stop,
// and a kill part way that leaves the old bytes' copy for the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "io/replacing_file.h"
#include "io/safe_save.h"
#include "io/text_files.h"
#include "platform/file_replacement.h"
#include "platform/open_files.h"
#include "tests/support/refusing_system.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#endif

namespace zanver::test {
namespace {

namespace fs = std::filesystem;

// The names in the folder that hold an old file's bytes kept by a copy in place.
[[maybe_unused]] std::vector<std::string> old_bytes_copies_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& name : names_in(folder))
        if (ReplacingFile::is_old_bytes_name(name)) names.push_back(name);
    return names;
}

// An output's bytes come as a conversion hands them over, in blocks.
constexpr std::size_t output_block = 4096;

void write_in_role(FileRole role, const std::string& name, std::string_view bytes) {
    if (role == FileRole::kept)
        replace_file_bytes(name, bytes, FileFailure::unable_to_write, calls_in_test());
    else
        write_output(name, bytes, output_block);
}

std::string bytes_of(std::size_t size, char first) {
    std::string bytes(size, first);
    for (std::size_t i = 0; i < size; i += 61) bytes[i] = static_cast<char>(first + 1 + i % 7);
    return bytes;
}

// What the system calls do in one test: the reservation's answer, and the write over the
// file's own bytes (counted from 1) that fails or that a signal meets.
struct InPlaceSystem : RefusingSystem {
    InPlaceSystem() {
        writes = 0;
        failing_write = 0;
        failing_from = 0;
        signal_at = 0;
        signal_number = 0;
        calls_in_test().write_in_place = [](const char* bytes, std::size_t size, std::FILE* file) {
            ++writes;
#ifndef _WIN32
            if (writes == signal_at) raise(signal_number);
#endif
            if (writes == failing_write || (failing_from != 0 && writes >= failing_from)) return std::size_t{0};
            return std::fwrite(bytes, 1, size, file);
        };
    }

    void reservation(platform::Room answer) {
        static platform::Room given;
        given = answer;
        calls_in_test().reserve_space = [](std::FILE*, std::uint64_t) { return given; };
    }

    static inline int writes = 0;
    static inline int failing_write = 0;  // this one write fails
    static inline int failing_from = 0;   // this one and every later one fail (a full disk)
    static inline int signal_at = 0;
    static inline int signal_number = 0;
};

// A file with a second name, so it is written in place.
struct LinkedFile {
    TempFolder folder;
    std::string name = folder.file("out.ssl");
    std::string old_bytes;
    explicit LinkedFile(std::size_t old_size) : old_bytes(bytes_of(old_size, 'a')) {
        write_bytes(name, old_bytes);
        fs::create_hard_link(name, folder.path() / "other.ssl");
    }
    std::vector<std::string> names() const { return names_in(folder.path()); }
};

TEST(InPlace, AWriteThatFailsLeavesTheOldBytesAndNoCopyOfThem) {
    struct Case {
        const char* what;
        platform::Room reservation;
        std::size_t old_size, new_size;
        int failing_write, failing_from;
    };
    // The copy goes in blocks of 256 KiB; a longer new file first extends the old one.
    const Case cases[] = {
        {"no room to reserve", platform::Room::no_room, 1000, 300000, 0, 0},
        {"no reservation, the extension meets a full disk", platform::Room::cannot_reserve, 194, 700000, 0, 2},
        {"no reservation, the first extending write fails", platform::Room::cannot_reserve, 194, 700000, 1, 0},
        {"reserved, the second block of the copy fails", platform::Room::reserved, 300000, 600000, 2, 0},
        {"no reservation, the second block of the copy fails", platform::Room::cannot_reserve, 100000, 600000, 4, 0},
        {"a shorter file, its first block fails", platform::Room::reserved, 600000, 1000, 1, 0},
    };
    for (const FileRole role : {FileRole::output, FileRole::kept}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (role == FileRole::kept ? " (kept)" : " (output)"));
            LinkedFile file(c.old_size);
            InPlaceSystem system;
            system.reservation(c.reservation);
            InPlaceSystem::failing_write = c.failing_write;
            InPlaceSystem::failing_from = c.failing_from;
            try {
                write_in_role(role, file.name, bytes_of(c.new_size, 'n'));
                ADD_FAILURE() << "the failing write was not reported";
            } catch (const FileError& error) {
                EXPECT_EQ(std::string(error.what()), "Unable to write to " + file.name);
            }
            EXPECT_TRUE(read_bytes(file.name) == file.old_bytes);
            EXPECT_TRUE(read_bytes(file.folder.path() / "other.ssl") == file.old_bytes);
            EXPECT_EQ(file.names(), (std::vector<std::string>{"other.ssl", "out.ssl"}));
        }
    }
}

TEST(InPlace, WithoutAReservationTheFileIsExtendedThenWrittenWhole) {
    for (const std::size_t new_size : {std::size_t{0}, std::size_t{50}, std::size_t{700000}}) {
        LinkedFile file(194);
        InPlaceSystem system;
        system.reservation(platform::Room::cannot_reserve);
        const std::string new_bytes = bytes_of(new_size, 'n');
        write_in_role(FileRole::kept, file.name, new_bytes);
        EXPECT_TRUE(read_bytes(file.name) == new_bytes);
        EXPECT_TRUE(read_bytes(file.folder.path() / "other.ssl") == new_bytes);
        EXPECT_EQ(file.names(), (std::vector<std::string>{"other.ssl", "out.ssl"}));
    }
}

#ifndef _WIN32

// Runs `work` in a child and tells how it ended: its exit status, or 128 + the signal.
template <class Work>
int in_child(Work work) {
    const pid_t child = fork();
    if (child == 0) {
        for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(number, SIG_DFL);
        // A core dump of a QUIT is no part of the test.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(InPlace, AFullDiskWhereNoRoomIsReservedLeavesTheOldBytes) {
    // A real write failure: the file may not grow past 200,000 bytes.
    for (const FileRole role : {FileRole::output, FileRole::kept}) {
        LinkedFile file(194);
        InPlaceSystem system;
        system.reservation(platform::Room::cannot_reserve);
        const int status = in_child([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit cap{200000, 200000};
            setrlimit(RLIMIT_FSIZE, &cap);
            try {
                write_in_role(role, file.name, bytes_of(300000, 'n'));
            } catch (const FileError& error) {
                return std::string(error.what()) == "Unable to write to " + file.name;
            }
            return false;
        });
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(read_bytes(file.name) == file.old_bytes);
        EXPECT_EQ(file.names(), (std::vector<std::string>{"other.ssl", "out.ssl"}));
    }
}

TEST(InPlace, AStopSignalDuringTheCopyWaitsUntilTheNewBytesAreWhole) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        for (const platform::Room room : {platform::Room::reserved, platform::Room::cannot_reserve}) {
            SCOPED_TRACE("signal " + std::to_string(number));
            LinkedFile file(300000);
            InPlaceSystem system;
            system.reservation(room);
            InPlaceSystem::signal_at = 2;
            InPlaceSystem::signal_number = number;
            const std::string new_bytes = bytes_of(900000, 'n');
            const int status = in_child([&] {
                write_in_role(FileRole::output, file.name, new_bytes);
                return true;
            });
            // Acted on once the copy is done: the program ends by the signal all the same.
            EXPECT_EQ(status, 128 + number);
            EXPECT_TRUE(read_bytes(file.name) == new_bytes);
            EXPECT_EQ(file.names(), (std::vector<std::string>{"other.ssl", "out.ssl"}));
        }
    }
}

TEST(InPlace, AnIgnoredStopSignalStaysIgnored) {
    LinkedFile file(1000);
    InPlaceSystem system;
    InPlaceSystem::signal_at = 1;
    InPlaceSystem::signal_number = SIGHUP;
    const std::string new_bytes = bytes_of(5000, 'n');
    const int status = in_child([&] {
        std::signal(SIGHUP, SIG_IGN);
        write_in_role(FileRole::output, file.name, new_bytes);
        return std::signal(SIGHUP, SIG_IGN) == SIG_IGN;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(read_bytes(file.name) == new_bytes);
}

// Kills a child at the `at`th write over the file's own bytes while it writes `new_bytes`.
void kill_part_way(const std::string& name, const std::string& new_bytes, FileRole role, int at) {
    InPlaceSystem::writes = 0;
    InPlaceSystem::signal_at = at;
    InPlaceSystem::signal_number = SIGKILL;
    const int status = in_child([&] {
        write_in_role(role, name, new_bytes);
        return true;
    });
    InPlaceSystem::signal_at = 0;
    ASSERT_EQ(status, 128 + SIGKILL);
}

TEST(InPlace, AKillPartWayLeavesTheOldBytesWholeBesideAndTheNextRunPutsThemBack) {
    const std::string new_bytes = bytes_of(900000, 'n');
    // The next write: the old bytes go back first, then the new ones are written whole.
    {
        LinkedFile file(600000);
        InPlaceSystem system;
        kill_part_way(file.name, new_bytes, FileRole::output, 2);
        EXPECT_FALSE(read_bytes(file.name) == file.old_bytes);
        const std::vector<std::string> copies = old_bytes_copies_in(file.folder.path());
        ASSERT_EQ(copies.size(), 1U);
        EXPECT_TRUE(copies[0].starts_with(".out.ssl.zanver-old-")) << copies[0];
        EXPECT_TRUE(read_bytes(file.folder.path() / copies[0]) == file.old_bytes);
        // A write that fails still leaves the old bytes.
        InPlaceSystem::writes = 0;
        InPlaceSystem::failing_write = 5;
        EXPECT_THROW(write_output(file.name, new_bytes, output_block), FileError);
        EXPECT_TRUE(read_bytes(file.name) == file.old_bytes);
        EXPECT_EQ(file.names(), (std::vector<std::string>{"other.ssl", "out.ssl"}));
        kill_part_way(file.name, new_bytes, FileRole::output, 3);
        InPlaceSystem::failing_write = 0;
        write_output(file.name, new_bytes, output_block);
        EXPECT_TRUE(read_bytes(file.name) == new_bytes);
        EXPECT_TRUE(read_bytes(file.folder.path() / "other.ssl") == new_bytes);
        EXPECT_EQ(file.names(), (std::vector<std::string>{"other.ssl", "out.ssl"}));
    }
    // The next read of a kept file (a list, the settings) puts them back before it reads.
    {
        LinkedFile file(600000);
        InPlaceSystem system;
        kill_part_way(file.name, new_bytes, FileRole::kept, 3);
        EXPECT_TRUE(read_file_bytes(file.name) == file.old_bytes);
        EXPECT_TRUE(read_bytes(file.folder.path() / "other.ssl") == file.old_bytes);
        EXPECT_EQ(file.names(), (std::vector<std::string>{"other.ssl", "out.ssl"}));
    }
}

TEST(InPlace, WhereTheFolderTakesNoNewFileTheOldBytesWaitInTheTemporaryFolder) {
    TempFolder temporary;
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before == nullptr ? "" : before;
    setenv("TMPDIR", temporary.path().c_str(), 1);
    {
        LinkedFile file(600000);
        InPlaceSystem system;
        system.refuse_new_files();
        const std::string new_bytes = bytes_of(700000, 'n');
        kill_part_way(file.name, new_bytes, FileRole::kept, 2);
        const std::vector<std::string> copies = old_bytes_copies_in(temporary.path());
        ASSERT_EQ(copies.size(), 1U);
        EXPECT_TRUE(read_bytes(temporary.path() / copies[0]) == file.old_bytes);
        EXPECT_EQ(file.names(), (std::vector<std::string>{"other.ssl", "out.ssl"}));
        write_in_role(FileRole::kept, file.name, new_bytes);
        EXPECT_TRUE(read_bytes(file.name) == new_bytes);
        EXPECT_TRUE(old_bytes_copies_in(temporary.path()).empty());
    }
    if (before == nullptr)
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", saved.c_str(), 1);
}

// The output's folder moved while the new file is being written: the write fails, and the
// new file goes from the folder wherever it now is.
TEST(InPlace, AFolderMovedDuringTheWriteKeepsNoNewFile) {
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "an output replaced" : "a new output");
        TempFolder folder;
        fs::create_directory(folder.path() / "d");
        const std::string out = (folder.path() / "d" / "out.ssl").string();
        if (existed) write_bytes(out, "old");
        RefusingSystem system;
        // A new output starts in a named file where the system makes no unnamed one.
        system.refuse_unnamed_files();
        try {
            ReplacingFile file(out, FileRole::output, FileFailure::cannot_create, FileFailure::unable_to_write,
                               calls_in_test());
            file.write(bytes_of(300000, 'n'));
            std::thread([&] { fs::rename(folder.path() / "d", folder.path() / "d2"); }).join();
            file.write(bytes_of(300000, 'n'));
            file.commit();
            ADD_FAILURE() << "the output was written in a folder moved away";
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + out);
        }
        EXPECT_EQ(names_in(folder.path() / "d2"),
                  existed ? std::vector<std::string>{"out.ssl"} : std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(folder.path() / "d"));
    }
}

// The access list "u::rw-,u:nobody:rw-,g::r--,m::rw-,o::r--" as the system keeps it.
std::string acl_letting_nobody_write() {
    std::string acl;
    const auto put = [&acl](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);  // version
    const std::uint32_t undefined = 0xFFFFFFFF;
    const std::uint32_t entries[][3] = {
        {0x01, 6, undefined}, {0x02, 6, 65534}, {0x04, 4, undefined}, {0x10, 6, undefined}, {0x20, 4, undefined}};
    for (const auto& entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
    }
    return acl;
}

std::string attribute_of(const std::string& file, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = getxattr(file.c_str(), name, value.data(), value.size());
    return size < 0 ? std::string("(none)") : value.substr(0, static_cast<std::size_t>(size));
}

TEST(InPlace, AReplacedFileKeepsItsAccessListAndExtendedAttributes) {
    for (const FileRole role : {FileRole::output, FileRole::kept}) {
        TempFolder folder;
        const std::string out = folder.file("out.ssl");
        write_bytes(out, "old bytes");
        fs::permissions(
            out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        const std::string acl = acl_letting_nobody_write();
        if (setxattr(out.c_str(), "user.zanver.note", "kept", 4, 0) != 0)
            GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
        if (setxattr(out.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "the temporary folder's file system keeps no access lists";
        const auto mode = fs::status(out).permissions();
        write_in_role(role, out, "new bytes, longer than the old");
        EXPECT_EQ(read_bytes(out), "new bytes, longer than the old");
        EXPECT_EQ(attribute_of(out, "user.zanver.note"), "kept");
        EXPECT_EQ(attribute_of(out, "system.posix_acl_access"), acl);
        EXPECT_EQ(fs::status(out).permissions(), mode);
        EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.ssl"});
    }
}

#endif

}  // namespace
}  // namespace zanver::test
