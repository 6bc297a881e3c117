// What zanver.exe carries in its resources: its icon in the sizes Windows shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "win/wide_text.h"

namespace zanver::win::testing {
namespace {

std::wstring program() { return wide_from_utf8(ZANVER_WIN_PROGRAM); }

#pragma pack(push, 2)
struct IconEntry {  // GRPICONDIRENTRY
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
struct IconGroup {  // GRPICONDIR
    WORD reserved, type, count;
};
#pragma pack(pop)

TEST(Resources, TheIconHoldsSixteenTwentyFourThirtyTwoFortyEightAndTwoHundredFiftySixPixels) {
    HMODULE file = LoadLibraryExW(program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(file, nullptr) << ZANVER_WIN_PROGRAM;
    HRSRC found = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const IconGroup*>(LockResource(LoadResource(file, found)));
    ASSERT_NE(group, nullptr);
    const auto* entries = reinterpret_cast<const IconEntry*>(group + 1);
    std::multiset<int> sizes;
    for (WORD i = 0; i < group->count; ++i) {
        const int width = entries[i].width == 0 ? 256 : entries[i].width;
        const int height = entries[i].height == 0 ? 256 : entries[i].height;
        EXPECT_EQ(width, height);
        sizes.insert(width);
        // Each image is one of its own: full colour with transparency.
        EXPECT_EQ(entries[i].bits, 32) << width;
        EXPECT_NE(FindResourceW(file, MAKEINTRESOURCEW(entries[i].id), MAKEINTRESOURCEW(3)), nullptr);  // RT_ICON
    }
    EXPECT_EQ(sizes, (std::multiset<int>{16, 24, 32, 48, 256}));

    // The system takes the 16 px image for a small icon, not a scaled-down large one.
    HICON small = static_cast<HICON>(LoadImageW(file, MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(small, nullptr);
    const int best = LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(const_cast<IconGroup*>(group)), TRUE, 16,
                                                 16, LR_DEFAULTCOLOR);
    for (WORD i = 0; i < group->count; ++i) {
        if (entries[i].id == best) {
            EXPECT_EQ(entries[i].width, 16);
        }
    }
    DestroyIcon(small);
    FreeLibrary(file);
}

}  // namespace
}  // namespace zanver::win::testing
