// What zanver.exe carries in its resources: its icon in the sizes Windows shows, and its
// version information in Russian and in English.
#include <windows.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "win32/wide_text.h"

namespace zanver::win32::testing {
namespace {

// The program path is a build-time UTF-8 macro, widened for the W functions.
std::wstring program() { return wide_from_utf8(ZANVER_WIN32_PROGRAM); }

#pragma pack(push, 2)
// The packing at 2 keeps this at the 14 bytes the resource uses per entry, instead of 16 with
// DWORD alignment, so indexing entries[i] matches the data.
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
    // Loading as a data file and image resource maps the program only to read its resources; none
    // of its code runs.
    HMODULE file =
        LoadLibraryExW(program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(file, nullptr) << ZANVER_WIN32_PROGRAM;
    HRSRC found = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const IconGroup*>(LockResource(LoadResource(file, found)));
    ASSERT_NE(group, nullptr);
    // The entries follow the 6-byte group header directly.
    const auto* entries = reinterpret_cast<const IconEntry*>(group + 1);
    std::multiset<int> sizes;
    for (WORD i = 0; i < group->count; ++i) {
        // The size fields are single bytes, so 256 is stored as 0.
        const int width = entries[i].width == 0 ? 256 : entries[i].width;
        const int height = entries[i].height == 0 ? 256 : entries[i].height;
        EXPECT_EQ(width, height);
        sizes.insert(width);
        // Each image is one of its own: full colour with transparency.
        EXPECT_EQ(entries[i].bits, 32) << width;
        // Each entry's id must name its own RT_ICON image in the same file.
        EXPECT_NE(FindResourceW(file, MAKEINTRESOURCEW(entries[i].id), MAKEINTRESOURCEW(3)), nullptr);  // RT_ICON
    }
    // A multiset makes a repeated size fail the comparison, just as a missing size does.
    EXPECT_EQ(sizes, (std::multiset<int>{16, 24, 32, 48, 256}));

    // The system takes the 16 px image for a small icon, not a scaled-down large one.
    HICON small = static_cast<HICON>(LoadImageW(file, MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(small, nullptr);
    // Given the group directory and TRUE for icons, this returns the id of the image the system
    // picks for 16 by 16, and the loop then checks that this image's width is 16.
    const int best = LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(const_cast<IconGroup*>(group)), TRUE, 16, 16,
                                                 LR_DEFAULTCOLOR);
    for (WORD i = 0; i < group->count; ++i) {
        if (entries[i].id == best) {
            EXPECT_EQ(entries[i].width, 16);
        }
    }
    DestroyIcon(small);
    FreeLibrary(file);
}

std::wstring version_value(const std::vector<BYTE>& info, const std::wstring& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = L"\\StringFileInfo\\" + block + L"\\" + name;
    // A missing value, or one of zero length, yields a marker, so a failed expectation shows what
    // was absent.
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return L"<none>";
    return static_cast<const wchar_t*>(value);
}

TEST(Resources, VersionInformationIsRussianAndEnglishWithACopyrightLine) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(program().c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(program().c_str(), 0, size, info.data()));

    // The languages the file says it holds: Russian first, then English (US), both Unicode.
    WORD* languages = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&languages), &length));
    // The Translation value holds pairs of language id and code page, two WORDs each; 8 bytes
    // means exactly two pairs.
    ASSERT_EQ(length, 8u);
    // 0x0419 is Russian, 0x0409 is English (US), and 1200 is the UTF-16 code page.
    EXPECT_EQ(std::vector<WORD>(languages, languages + 4), (std::vector<WORD>{0x0419, 1200, 0x0409, 1200}));

    // Block names are the language id followed by the code page in hex, where 04B0 is 1200.
    EXPECT_EQ(version_value(info, L"041904B0", L"FileDescription"), L"zanver: перевод скриптов Fallout 2 в формат BIS");
    EXPECT_EQ(version_value(info, L"040904B0", L"FileDescription"), L"zanver: Fallout 2 scripts to BIS");
    for (const wchar_t* block : {L"041904B0", L"040904B0"}) {
        const std::wstring copyright = version_value(info, block, L"LegalCopyright");
        EXPECT_NE(copyright.find(L"©"), std::wstring::npos) << copyright;
        EXPECT_NE(copyright.find(L"zanver authors"), std::wstring::npos) << copyright;
        EXPECT_EQ(version_value(info, block, L"ProductName"), L"zanver");
        EXPECT_EQ(version_value(info, block, L"OriginalFilename"), L"zanver.exe");
        EXPECT_EQ(version_value(info, block, L"CompanyName"), L"zanver authors");
    }
}

}  // namespace
}  // namespace zanver::win32::testing
