// The file picker: the system's open-file dialog behind its seam, and the three fields.
#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include "tests/win32/window_fixture.h"
#include "win32/file_dialog.h"

namespace zanver::win32::testing {
namespace {

using namespace main_ids;

TEST_F(WinTest, PickedFileFillsTheThreeFieldsAndIsProposedNextTime) {
    open();
    retype(item(work_path), "C:\\start\\");
    dialogs.set_next_answer(L"C:\\s\\a.ipp");
    click(item(SpeedButton1));
    EXPECT_EQ(text_of(item(source_path)), "C:\\s\\a.ipp");
    EXPECT_EQ(text_of(item(ssl_path)), "C:\\s\\a.ipp.ssl");
    EXPECT_EQ(text_of(item(work_path)), "C:\\s\\");
    EXPECT_EQ(settings(), "[Paths]\r\nWorkPath=C:\\s\\\r\nSourceFile=C:\\s\\a.ipp\r\nDestFile=C:\\s\\a.ipp.ssl\r\n");

    const FileDialog::Request first = dialogs.last_request();
    EXPECT_EQ(first.title, L"Выбор файла");
    EXPECT_EQ(first.directory, L"C:\\start\\");
    EXPECT_EQ(first.selected_file, L"");
    const std::vector<std::pair<std::wstring, std::wstring>> filters{{L"Исходники скриптов Fallout 2", L"*ipp;*.ssl"},
                                                                     {L"Текстовые файлы  (*.txt)", L"*.txt"},
                                                                     {L"Все файлы", L"*.*"}};
    EXPECT_EQ(first.filters, filters);
    // Resizable, no read-only box; a missing file is accepted, no extension is added, and
    // the current folder follows the dialog.
    EXPECT_TRUE(first.flags & OFN_ENABLESIZING);
    EXPECT_TRUE(first.flags & OFN_HIDEREADONLY);
    for (DWORD refused : {DWORD{OFN_FILEMUSTEXIST}, DWORD{OFN_PATHMUSTEXIST}, DWORD{OFN_NOCHANGEDIR},
                          DWORD{OFN_READONLY}, DWORD{OFN_ALLOWMULTISELECT}})
        EXPECT_FALSE(first.flags & refused) << refused;

    dialogs.set_next_answer(std::nullopt);
    click(item(SpeedButton1));
    EXPECT_EQ(dialogs.last_request().selected_file, L"C:\\s\\a.ipp");
    EXPECT_EQ(dialogs.last_request().directory, L"C:\\s\\");
}

TEST_F(WinTest, CancellingThePickerChangesNoFieldButStoresTheSettings) {
    open();
    retype(item(source_path), "typed.ipp");
    dialogs.set_next_answer(std::nullopt);
    click(item(SpeedButton1));
    EXPECT_EQ(text_of(item(source_path)), "typed.ipp");
    EXPECT_EQ(text_of(item(ssl_path)), "ERROR");
    EXPECT_EQ(settings(), "[Paths]\r\nWorkPath=ERROR\r\nSourceFile=typed.ipp\r\nDestFile=ERROR\r\n");
}

// The picker is a push button: it lights up under the mouse, looks pressed while held,
// acts when released over it, and does nothing when the mouse slides off first.
TEST_F(WinTest, PickerIsAButtonThatActsOnReleaseWithHoverAndPressedStates) {
    open();
    HWND picker = item(SpeedButton1);
    wchar_t kind[16] = {};
    GetClassNameW(picker, kind, 16);
    EXPECT_EQ(std::wstring(kind), L"Button");
    const auto state = [&] { return static_cast<UINT>(SendMessageW(picker, BM_GETSTATE, 0, 0)); };
    dialogs.set_next_answer(L"C:\\s\\a.ipp");
    EXPECT_FALSE(state() & BST_HOT);
    SendMessageW(picker, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    EXPECT_TRUE(state() & BST_HOT);
    EXPECT_FALSE(state() & BST_PUSHED);
    SendMessageW(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    drain_messages();
    EXPECT_TRUE(state() & BST_PUSHED);
    EXPECT_EQ(text_of(item(source_path)), "ERROR");  // nothing yet on the press

    // Slid off and released elsewhere: no dialog.
    SendMessageW(picker, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-40, -40));
    EXPECT_FALSE(state() & BST_PUSHED);
    SendMessageW(picker, WM_LBUTTONUP, 0, MAKELPARAM(-40, -40));
    SendMessageW(picker, WM_MOUSELEAVE, 0, 0);
    drain_messages();
    EXPECT_FALSE(state() & BST_HOT);
    EXPECT_EQ(text_of(item(source_path)), "ERROR");
    EXPECT_EQ(settings(), "<missing>");

    // Slid off and back on before the release: a click after all.
    SendMessageW(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageW(picker, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-40, -40));
    SendMessageW(picker, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(state() & BST_PUSHED);
    dialogs.set_next_answer(std::nullopt);
    SendMessageW(picker, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    drain_messages();
    EXPECT_EQ(settings(), "[Paths]\r\nWorkPath=ERROR\r\nSourceFile=ERROR\r\nDestFile=ERROR\r\n");

    // Pressed and released over it: the dialog, once; the focus stays where the user was
    // typing, as the Qt window's tool button leaves it.
    SetFocus(item(ssl_path));
    dialogs.set_next_answer(L"C:\\s\\a.ipp");
    SendMessageW(picker, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    SendMessageW(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    EXPECT_EQ(GetFocus(), item(ssl_path));
    SendMessageW(picker, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    drain_messages();
    EXPECT_FALSE(state() & BST_PUSHED);
    EXPECT_EQ(text_of(item(source_path)), "C:\\s\\a.ipp");
    EXPECT_EQ(GetFocus(), item(ssl_path));

    // Disabled during a run, it does not light up.
    EnableWindow(picker, FALSE);
    EXPECT_FALSE(state() & BST_HOT);
    EnableWindow(picker, TRUE);
}

// The three looks are drawn: flat, raised under the mouse, sunken while pressed.
TEST_F(WinTest, PickerDrawsItsHoverAndPressedLooks) {
    open();
    HWND picker = item(SpeedButton1);
    const auto corner = [&] {
        RECT area{};
        GetClientRect(picker, &area);
        HDC screen = GetDC(picker);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP picture = CreateCompatibleBitmap(screen, area.right, area.bottom);
        HGDIOBJ old = SelectObject(memory, picture);
        SendMessageW(picker, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        const std::pair<COLORREF, COLORREF> edges{GetPixel(memory, 0, 0),
                                                  GetPixel(memory, area.right - 1, area.bottom - 1)};
        SelectObject(memory, old);
        DeleteObject(picture);
        DeleteDC(memory);
        ReleaseDC(picker, screen);
        return edges;
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(corner(), std::make_pair(face, face));  // flat
    SendMessageW(picker, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    EXPECT_EQ(corner(), std::make_pair(GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)));  // raised
    SendMessageW(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    EXPECT_EQ(corner(), std::make_pair(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)));  // sunken
    SendMessageW(picker, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-40, -40));
    SendMessageW(picker, WM_LBUTTONUP, 0, MAKELPARAM(-40, -40));
    SendMessageW(picker, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(corner(), std::make_pair(face, face));
}

}  // namespace
}  // namespace zanver::win32::testing
