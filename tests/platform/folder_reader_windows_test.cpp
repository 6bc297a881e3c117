// The folder reader of -r walks on Windows: a folder is known by who it is, whatever name
// it is reached by, and its listing tells each entry's kind and, for the entries asked
// about, who the file is and its size, as a look at the file by its name does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"
#include "platform/folder_reader.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using zanver::platform::FolderEntry;
using zanver::platform::FolderReader;
using zanver::test::TempFolder;

// The filter handed to read: entries whose names end in ".ipp" are the ones the listing is
// expected to mark looked_at.
bool names_an_ipp(std::string_view name, const void*) { return name.ends_with(".ipp"); }

// Keys must match for the same folder reached by a name in another case, through "sub\\..",
// through "\\." or with a trailing slash. A subfolder or a sibling folder must get a different
// key.
TEST(WindowsFolderReader, OneFolderHasOneKeyByEveryNameAndOthersAnother) {
    TempFolder box;
    fs::create_directories(box.path() / "t" / "sub");
    fs::create_directories(box.path() / "u");
    const FolderReader t(box.file("t"));
    ASSERT_TRUE(t.is_open());
    ASSERT_FALSE(t.key().empty());
    for (const char* other_name : {"T", "t\\sub\\..", "t\\.", "t/"}) {
        const FolderReader again(box.file(other_name));
        ASSERT_TRUE(again.is_open()) << other_name;
        EXPECT_EQ(again.key(), t.key()) << other_name;
    }
    // Opens the subfolder relative to the already open parent, given both its name in the parent
    // and its full path.
    const FolderReader sub(t, "sub", box.file("t\\sub"));
    ASSERT_TRUE(sub.is_open());
    EXPECT_NE(sub.key(), t.key());
    EXPECT_NE(FolderReader(box.file("u")).key(), t.key());
}

// A regular file, a missing name, and a file opened relative to an open parent must all leave the
// reader closed.
TEST(WindowsFolderReader, FilesAndWhatIsNoFolderAreNotOpenedAsFolders) {
    TempFolder box;
    zanver::test::write_bytes(box.path() / "a.ipp", "x");
    EXPECT_FALSE(FolderReader(box.file("a.ipp")).is_open());
    EXPECT_FALSE(FolderReader(box.file("gone")).is_open());
    const FolderReader top(box.file(""));
    EXPECT_FALSE(FolderReader(top, "a.ipp", box.file("a.ipp")).is_open());
}

TEST(WindowsFolderReader, ListsEveryEntryWithItsKindAndTheFactsOfThoseAskedAbout) {
    TempFolder box;
    fs::create_directories(box.path() / "t" / "folder.ipp");
    zanver::test::write_bytes(box.path() / "t" / "a.ipp", "12345");
    zanver::test::write_bytes(box.path() / "t" / "notes.txt", "1");
    zanver::test::write_bytes(box.path() / "t" / "empty.ipp", "");
    // b.ipp is a hard link to a.ipp, so the two must report one identity, while empty.ipp must
    // report another.
    fs::create_hard_link(box.path() / "t" / "a.ipp", box.path() / "t" / "b.ipp");
    // More entries than one answer of the system holds.
    for (int i = 0; i < 1200; ++i)
        zanver::test::write_bytes(box.path() / "t" / ("many " + std::to_string(i) + ".txt"), "");
    FolderReader t(box.file("t"));
    ASSERT_TRUE(t.is_open());

    std::vector<FolderEntry> entries;
    ASSERT_TRUE(t.read(entries, box.file("t\\").size(), names_an_ipp, nullptr));

    // The test does not rely on listing order. Sorted by name, the four ".ipp" names come first
    // and "notes.txt" comes last, after every "many …" name.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    // 1205 is the four ".ipp" entries, notes.txt and the 1200 "many" files.
    ASSERT_EQ(entries.size(), 1205u);
    struct Expected {
        const char* name;
        FolderEntry::Kind kind;
        bool looked_at;
    };
    const Expected expected[] = {
        {"a.ipp", FolderEntry::Kind::regular, true},
        {"b.ipp", FolderEntry::Kind::regular, true},
        {"empty.ipp", FolderEntry::Kind::regular, true},
        {"folder.ipp", FolderEntry::Kind::folder, false},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].kind, expected[i].kind);
        EXPECT_EQ(entries[i].looked_at, expected[i].looked_at);
        // folder.ipp passes the name filter but is a folder, so it is not looked at and has no
        // identity or size to compare.
        if (!entries[i].looked_at) continue;
        // As the file opened by its name tells.
        const auto identity = zanver::platform::regular_file_identity(box.file("t\\" + entries[i].name));
        ASSERT_TRUE(identity.has_value());
        EXPECT_EQ(entries[i].identity, *identity);
        EXPECT_EQ(entries[i].size, fs::file_size(box.path() / "t" / entries[i].name));
    }
    EXPECT_EQ(entries[0].identity, entries[1].identity);
    EXPECT_NE(entries[0].identity, entries[2].identity);
    EXPECT_EQ(entries[0].size, 5u);
    // The "many" files and notes.txt fail the name filter, so each one must be listed as regular
    // but never looked at.
    for (std::size_t i = std::size(expected); i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].kind, FolderEntry::Kind::regular) << entries[i].name;
        EXPECT_FALSE(entries[i].looked_at) << entries[i].name;
    }
    EXPECT_EQ(entries.back().name, "notes.txt");
}

TEST(WindowsFolderReader, AnEmptyFolderListsNothingAndAClosedOneFails) {
    TempFolder box;
    fs::create_directories(box.path() / "empty");
    FolderReader empty(box.file("empty"));
    // The vector starts with one entry so the test can see that read clears it before listing an
    // empty folder.
    std::vector<FolderEntry> entries{FolderEntry{}};
    EXPECT_TRUE(empty.read(entries, 0, names_an_ipp, nullptr));
    EXPECT_TRUE(entries.empty());
    // After close, is_open is false and read returns false.
    empty.close();
    EXPECT_FALSE(empty.is_open());
    EXPECT_FALSE(empty.read(entries, 0, names_an_ipp, nullptr));
}

}  // namespace
