// Batch start: the command line examined once the window is first shown (restored).
#include "tests/win32/window_fixture.h"

namespace zanver::win32::testing {
namespace {

using namespace main_ids;

// The fixture's ippmain.txt turns foo into bar, so "bar" in door.ipp.ssl shows the ipp list was
// applied; a quit with status 0 and an exit_status of 0 show that the batch run ended the program
// itself.
TEST_F(WinTest, BatchConversionRunsInTheWindowAndEndsWithStatusZero) {
    test::write_bytes(work.path() / "door.ipp", ipp_source);
    // Capitals in the switch and the name: the source path is lower-cased.
    MainWindow& main = open({"/IPP", "Door.IPP"});
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(text_of(item(source_path)), "door.ipp");
    EXPECT_EQ(text_of(item(ssl_path)), "door.ipp.ssl");
    EXPECT_EQ(take_quit(), 0);
    EXPECT_EQ(main.exit_status(), 0);
    EXPECT_NE(test::read_bytes(work.path() / "door.ipp.ssl").find("bar"), std::string::npos);
    // A batch run stores nothing.
    EXPECT_EQ(settings(), "<missing>");
}

// Only the '+' prefix with a lower-case name sets otladka. Each take_quit clears the posted quit,
// so the next window starts from an empty queue.
TEST_F(WinTest, DebugSwitchIsSetOnlyByALowerCasePlus) {
    test::write_bytes(work.path() / "a.rb", "x\r\n");
    open({"+ruby", "a.rb"});
    EXPECT_EQ(SendMessageW(item(otladka), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(take_quit(), 0);
    open({"+Ruby", "a.rb"});
    EXPECT_EQ(SendMessageW(item(otladka), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(take_quit(), 0);
}

// One wrong command line, and the text that source_path must show after the box.
struct WrongLine {
    std::vector<std::string> arguments;
    const char* source_field;  // what source_path shows afterwards
};

TEST_F(WinTest, AWrongCommandLineShowsThePlainBoxOnceAndStaysOpen) {
    // A switch without a file and a third argument both leave the field at ERROR. The unknown
    // switch "/pas" still puts the file in the field, lower-cased to a.ipp, before the box is
    // shown.
    for (const WrongLine& c : {WrongLine{{"/ipp"}, "ERROR"}, WrongLine{{"/ipp", "a.ipp", "b"}, "ERROR"},
                               WrongLine{{"/pas", "A.ipp"}, "a.ipp"}}) {
        open(c.arguments);
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u) << c.arguments.size();
        EXPECT_EQ(shown[0].kind, MessageBoxes::Kind::plain);
        EXPECT_EQ(shown[0].text, L"Командная строка задана неверно");
        EXPECT_EQ(shown[0].style, static_cast<UINT>(MB_OK));
        EXPECT_EQ(text_of(item(source_path)), c.source_field);
        // exit_status stays unset and the window stays visible, so a wrong line leaves the program
        // interactive.
        EXPECT_FALSE(window->exit_status());
        EXPECT_TRUE(IsWindowVisible(window->hwnd()));
        // Activating again (switching programs, a box closing) examines nothing again.
        SendMessageW(window->hwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
        SendMessageW(window->hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
        drain_messages();
        EXPECT_TRUE(boxes().empty());
        // Destroying the window posts the quit that take_quit expects with status 0, and empties
        // the queue for the next case.
        window.reset();
        EXPECT_EQ(take_quit(), 0);
    }
}

// The source name is lower-cased both in the error box and in the two fields. No quit is posted,
// so the user can correct the path.
TEST_F(WinTest, AMissingSourceInABatchReportsItAndStaysInteractive) {
    open({"/ipp", "Missing.IPP"});
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageBoxes::Kind::error);
    EXPECT_EQ(shown[0].text, L"Cannot open file missing.ipp.");
    EXPECT_EQ(text_of(item(source_path)), "missing.ipp");
    EXPECT_EQ(text_of(item(ssl_path)), "missing.ipp.ssl");
    EXPECT_FALSE(window->exit_status());
    EXPECT_FALSE(take_quit());
    EXPECT_TRUE(IsWindowEnabled(item(ipp_bis_conv)));
}

// Shown minimised, the window has not run FormActivate, so source_path is still empty. Restoring
// runs it; the stored file has no DestFile key, so ssl_path shows ERROR.
TEST_F(WinTest, StartedMinimisedTheWindowActivatesWhenFirstRestored) {
    test::write_bytes(program.path() / "zanver.ini", "[Paths]\r\nSourceFile=s.ipp\r\n");
    open({}, SW_SHOWMINNOACTIVE);
    EXPECT_EQ(text_of(item(source_path)), "");  // settings not read yet
    ShowWindow(window->hwnd(), SW_RESTORE);
    drain_messages();
    EXPECT_EQ(text_of(item(source_path)), "s.ipp");
    EXPECT_EQ(text_of(item(ssl_path)), "ERROR");
}

}  // namespace
}  // namespace zanver::win32::testing
