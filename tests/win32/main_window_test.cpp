// The main window's looks and its conversions from the buttons, on the real controls.
#include <shlobj.h>

#include "tests/win32/window_fixture.h"
#include "win32/gauge.h"
#include "win32/shell_link.h"
#include "window/contact.h"

namespace zanver::win32::testing {
namespace {

using namespace main_ids;

// The client area is given in 96-dpi units and scaled by the screen's dpi with MulDiv, which
// rounds to the nearest pixel; at 144 dpi, 417 becomes 626 (625.5 rounded up) and 208 becomes 312.
TEST_F(WinTest, WindowHasItsCaptionBorderAndClientArea) {
    open();
    EXPECT_EQ(text_of(window->hwnd()), "Перевод скриптов Fallout 2 в формат BIS");
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window->hwnd(), GWL_STYLE));
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);  // fixed single border
    RECT client{};
    GetClientRect(window->hwnd(), &client);
    const UINT dpi = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
    EXPECT_EQ(client.right, MulDiv(417, static_cast<int>(dpi), 96));
    EXPECT_EQ(client.bottom, MulDiv(208, static_cast<int>(dpi), 96));
    // The captions, and the working folder field hidden.
    EXPECT_EQ(text_of(item(ipp_bis_conv)), "ipp >> BIS");
    EXPECT_EQ(text_of(item(ruby_bis_conv)), "Ruby >> BIS");
    EXPECT_EQ(text_of(item(red_spisok_ipp)), "ipp");
    EXPECT_EQ(text_of(item(red_spisok_ruby)), "Ruby");
    EXPECT_EQ(text_of(item(otladka)), "Отладка");
    EXPECT_EQ(text_of(item(source_label)), "Исходный файл:");
    EXPECT_EQ(text_of(item(ssl_label)), "Конвертированный файл:");
    EXPECT_EQ(text_of(item(program_label)), "Программа: zanver v1.0");
    EXPECT_EQ(text_of(item(contact)), "zanver authors");
    EXPECT_TRUE(IsWindowVisible(item(source_path)));
    EXPECT_FALSE(IsWindowVisible(item(work_path)));
    EXPECT_FALSE(IsWindowVisible(item(work_label)));
    // The status text starts empty before any conversion has run.
    EXPECT_EQ(text_of(item(vis)), "");
    // The about panel is a group box, and the contact label inside it stays the part under
    // the mouse.
    wchar_t kind[16] = {};
    GetClassNameW(item(AboutGrid), kind, 16);
    EXPECT_EQ(std::wstring(kind), L"Button");
    // BS_TYPEMASK keeps only the button-type bits, so the other style flags on the group box do
    // not affect the comparison.
    EXPECT_EQ(GetWindowLongPtrW(item(AboutGrid), GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
    RECT place{};
    GetWindowRect(item(contact), &place);
    // The point is the centre of the label's screen rectangle, so the label, not the group box
    // around it, must be the window hit there; otherwise hover and clicks would go to the box.
    EXPECT_EQ(WindowFromPoint(POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2}), item(contact));
}

// With no stored settings, each path field shows the text ERROR, and converting tries to open that
// name as a file.
TEST_F(WinTest, FirstStartShowsErrorInEveryFieldAndAConversionFailsOnIt) {
    open();
    EXPECT_EQ(text_of(item(source_path)), "ERROR");
    EXPECT_EQ(text_of(item(ssl_path)), "ERROR");
    EXPECT_EQ(text_of(item(work_path)), "ERROR");
    EXPECT_TRUE(boxes().empty());
    click(item(ipp_bis_conv));
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageBoxes::Kind::error);
    EXPECT_EQ(shown[0].text, L"Cannot open file ERROR.");
    // The caption comes from application_title() in the recording dialogs, so it is the test
    // program's title, not the real window's.
    EXPECT_EQ(shown[0].caption, L"win32_tests");
    EXPECT_EQ(shown[0].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    // The click stored the paths first.
    EXPECT_EQ(settings(), "[Paths]\r\nWorkPath=ERROR\r\nSourceFile=ERROR\r\nDestFile=ERROR\r\n");
}

struct ExampleCase {
    const char* source;
    int button;
};

// The list files are copied next to the program before open(), and each example is then converted
// through the window and compared with the checked-in expected output.
TEST_F(WinTest, ConversionFromTheButtonsWritesWhatZanvercWrites) {
    const fs::path examples = fs::path(ZANVER_SOURCE_DIR) / "examples";
    for (const char* list : {"ippmain.txt", "rubymain.txt"})
        test::write_bytes(program.path() / list, test::read_bytes(fs::path(ZANVER_SOURCE_DIR) / "data" / list));
    open();
    for (const ExampleCase& c : {ExampleCase{"door.ipp", ipp_bis_conv}, ExampleCase{"door.rb", ruby_bis_conv}}) {
        test::write_bytes(work.path() / c.source, test::read_bytes(examples / c.source));
        const std::string source = test::utf8_text(work.path() / c.source);
        retype(item(source_path), source);
        retype(item(ssl_path), source + ".ssl");
        // The checks right after the click rely on the conversion having finished by the time
        // click returns.
        click(item(c.button));
        EXPECT_TRUE(boxes().empty()) << c.source;
        // The output is compared byte for byte with the example's expected .ssl file, which is the
        // same expectation the command-line converter is tested against.
        EXPECT_EQ(test::read_bytes(work.path() / (std::string(c.source) + ".ssl")),
                  test::read_bytes(examples / (std::string(c.source) + ".ssl")))
            << c.source;
        // The typed paths are stored.
        EXPECT_NE(settings().find("SourceFile=" + source + "\r\n"), std::string::npos) << settings();
        EXPECT_EQ(text_of(item(vis)), "");
        // After a successful run the status text is cleared and the gauge is back at zero.
        EXPECT_EQ(gauge::position(item(Gauge1)), 0u);
    }
}

TEST_F(WinTest, NamesInEveryLanguageWorkForFoldersSourcesAndOutputs) {
    // The folder name mixes Cyrillic, CJK and Greek characters, so every path the window handles
    // needs more than one code page.
    const fs::path scripts = work.path() / test::utf8_path("Скрипты 脚本 Ωmega");
    fs::create_directory(scripts);
    test::write_bytes(scripts / test::utf8_path("дверь.ipp"), ipp_source);
    open();
    const std::string source = test::utf8_text(scripts / test::utf8_path("дверь.ipp"));
    retype(item(source_path), source);
    retype(item(ssl_path), source + ".ssl");
    click(item(ipp_bis_conv));
    EXPECT_TRUE(boxes().empty());
    const std::string output = test::read_bytes(scripts / test::utf8_path("дверь.ipp.ssl"));
    // Only the presence of the text bar is checked, which is enough to show that the converted
    // text reached a file with a non-ASCII name.
    EXPECT_NE(output.find("bar"), std::string::npos) << output;
    // Stored as the same UTF-8 bytes the Linux window stores.
    EXPECT_NE(settings().find("SourceFile=" + source + "\r\n"), std::string::npos);
}

TEST_F(WinTest, LeavingAPathFieldStoresThePaths) {
    open();
    retype(item(source_path), "a.ipp");
    SetFocus(item(ssl_path));
    // Moving the focus posts notifications; draining the queue lets the window handle them before
    // the stored settings are read.
    drain_messages();
    EXPECT_EQ(settings(), "[Paths]\r\nWorkPath=ERROR\r\nSourceFile=a.ipp\r\nDestFile=ERROR\r\n");
}

TEST_F(WinTest, ADroppedFileFillsTheThreeFields) {
    open();
    const std::wstring file = (work.path() / "d.ipp").wstring();
    // A drop as the shell hands it over: DROPFILES and a list of wide names.
    const std::size_t bytes = sizeof(DROPFILES) + (file.size() + 2) * sizeof(wchar_t);
    // GHND zero-fills the block, so the terminating nulls and the unused DROPFILES fields are
    // already zero.
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset of the name list from the start of the block, which here is directly
    // after the header.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::copy(file.begin(), file.end(), reinterpret_cast<wchar_t*>(drop + 1));
    GlobalUnlock(memory);
    SendMessageW(window->hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    const std::string full = test::utf8_text(work.path() / "d.ipp");
    EXPECT_EQ(text_of(item(source_path)), full);
    EXPECT_EQ(text_of(item(ssl_path)), full + ".ssl");
    // The work folder is the dropped file's folder, stored with a trailing backslash.
    EXPECT_EQ(text_of(item(work_path)), test::utf8_text(work.path()) + "\\");
    EXPECT_NE(settings().find("SourceFile=" + full + "\r\n"), std::string::npos);
}

// The colour of the gauge's pixel at `x` (from its left) in its middle row, on the screen.
COLORREF gauge_pixel(HWND gauge, int x) {
    UpdateWindow(gauge);
    HDC dc = GetDC(gauge);
    RECT area{};
    GetClientRect(gauge, &area);
    const COLORREF colour = GetPixel(dc, x, area.bottom / 2);
    ReleaseDC(gauge, dc);
    return colour;
}

TEST_F(WinTest, GaugeFillsTheWholePercentInLimeInsideABlackFrame) {
    open();
    HWND bar = item(Gauge1);
    RECT area{};
    GetClientRect(bar, &area);
    // One pixel of black frame sits on each side, so the fillable width is the client width minus
    // 2.
    const int inner = area.right - 2;
    gauge::set_maximum(bar, 3);
    gauge::set_position(bar, 1);
    // One of three is 33 percent, truncated rather than rounded.
    EXPECT_EQ(gauge::percent(bar), 33);
    // With a 200-pixel client area, inner is 198 and filled is 198 * 33 / 100 = 65, so pixels 1 to
    // 65 are lime and pixel 66 shows the button face.
    const int filled = inner * 33 / 100;
    EXPECT_EQ(gauge_pixel(bar, 0), RGB(0, 0, 0));
    EXPECT_EQ(gauge_pixel(bar, area.right - 1), RGB(0, 0, 0));
    EXPECT_EQ(gauge_pixel(bar, 1), RGB(0, 0xFF, 0));
    EXPECT_EQ(gauge_pixel(bar, filled), RGB(0, 0xFF, 0));
    EXPECT_EQ(gauge_pixel(bar, filled + 1), GetSysColor(COLOR_BTNFACE));
    // A maximum of zero gives zero percent, with no division, and nothing inside the frame is
    // filled.
    gauge::set_maximum(bar, 0);
    EXPECT_EQ(gauge::percent(bar), 0);
    EXPECT_EQ(gauge_pixel(bar, 1), GetSysColor(COLOR_BTNFACE));
    gauge::set_maximum(bar, 7);
    gauge::set_position(bar, 7);
    EXPECT_EQ(gauge::percent(bar), 100);
    // At 100 percent the last inner pixel, just left of the right frame at area.right - 1, is
    // lime.
    EXPECT_EQ(gauge_pixel(bar, inner), RGB(0, 0xFF, 0));
}

// The contact label's text colour and font as the window has it draw them.
struct ContactLook {
    COLORREF colour;
    bool bold;
    bool underlined;
};

ContactLook contact_look(HWND main, HWND label) {
    HDC dc = GetDC(label);
    // The window answers WM_CTLCOLORSTATIC by setting the label's text colour on this DC, which
    // GetTextColor then reads back.
    SendMessageW(main, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
    const COLORREF colour = GetTextColor(dc);
    ReleaseDC(label, dc);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof font, &font);
    // Any weight of FW_BOLD or heavier counts as bold.
    return {colour, font.lfWeight >= FW_BOLD, font.lfUnderline != 0};
}

// The system asks the part under the cursor for the cursor; its default handling passes
// the question on to the main window.
void cursor_over(HWND part) {
    // HTCLIENT with WM_MOUSEMOVE is the form the system uses when the mouse moves over a control's
    // client area.
    SendMessageW(part, WM_SETCURSOR, reinterpret_cast<WPARAM>(part), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

TEST_F(WinTest, ContactLabelTurnsGreenUnderTheCursorAndPurpleElsewhere) {
    open();
    HWND label = item(contact);
    const COLORREF purple = RGB(0x80, 0, 0x80);
    const COLORREF green = RGB(0, 0x80, 0);
    ContactLook look = contact_look(window->hwnd(), label);
    EXPECT_EQ(look.colour, purple);
    EXPECT_TRUE(look.bold);
    EXPECT_FALSE(look.underlined);

    // Over the label the window sets the hand cursor and redraws the label green, bold and
    // underlined.
    cursor_over(label);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    look = contact_look(window->hwnd(), label);
    EXPECT_EQ(look.colour, green);
    EXPECT_TRUE(look.bold);
    EXPECT_TRUE(look.underlined);

    // Any other part of the window: a field, a button, the window itself.
    for (HWND part : {item(source_path), item(ipp_bis_conv), item(AboutGrid), window->hwnd()}) {
        // Each pass first puts the label into its green state, so every other part is checked for
        // switching it back rather than for leaving an earlier purple state.
        cursor_over(label);
        cursor_over(part);
        look = contact_look(window->hwnd(), label);
        EXPECT_EQ(look.colour, purple);
        EXPECT_TRUE(look.bold);
        EXPECT_FALSE(look.underlined);
    }
}

TEST_F(WinTest, ContactLabelClickOpensTheMailtoLink) {
    open();
    click(item(contact));
    // A click records exactly one link with the recording dialogs and shows no message box.
    EXPECT_EQ(dialogs.take_links(), std::vector<std::wstring>{L"mailto:zanver@example.org"});
    EXPECT_TRUE(boxes().empty());
}

std::wstring clipboard_text() {
    std::wstring text;
    // A distinct marker is returned when the clipboard cannot be opened, so that failure is not
    // mistaken for empty text; with no Unicode text, an empty string is returned.
    if (!OpenClipboard(nullptr)) return L"<no clipboard>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

TEST_F(WinTest, ContactLinkNoProgramOpensShowsTheAddressInAPlainBoxAndOnTheClipboard) {
    open();
    // With the link answer false, the recorded open reports failure, and the window falls back to
    // a plain box and the clipboard.
    dialogs.set_link_answer(false);
    click(item(contact));
    EXPECT_EQ(dialogs.take_links(), std::vector<std::wstring>{L"mailto:zanver@example.org"});
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageBoxes::Kind::plain);
    EXPECT_EQ(shown[0].text, wide_from_utf8(window::contact_unopened_message()));
    EXPECT_NE(shown[0].text.find(L"zanver@example.org"), std::wstring::npos);
    EXPECT_EQ(clipboard_text(), L"zanver@example.org");
}

// The shell itself, not its recording: a link no program takes is told as not opened.
TEST_F(WinTest, TheShellTellsALinkNoProgramTakes) {
    open();
    HANDLE started = nullptr;
    // An unregistered scheme makes open report false and leaves the started handle null.
    EXPECT_FALSE(ShellLink::open(window->hwnd(), L"zanver-no-such-scheme:x", &started));
    EXPECT_EQ(started, nullptr);
    EXPECT_FALSE(ShellLink::gave_up(nullptr));
}

TEST_F(WinTest, WindowOpensCentredOnTheWorkAreaOfItsMonitor) {
    open();
    RECT place{};
    GetWindowRect(window->hwnd(), &place);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window->hwnd(), MONITOR_DEFAULTTONULL), &monitor));
    const RECT& work = monitor.rcWork;
    // The left and right margins may differ by one pixel, because an odd leftover cannot be split;
    // with a 1920-pixel work area and a 701-pixel window, the margins are 609 and 610.
    EXPECT_LE(std::abs((place.left - work.left) - (work.right - place.right)), 1);
    EXPECT_LE(std::abs((place.top - work.top) - (work.bottom - place.bottom)), 1);
    // The window must also not start above or left of the work area.
    EXPECT_GE(place.left, work.left);
    EXPECT_GE(place.top, work.top);
}

}  // namespace
}  // namespace zanver::win32::testing
