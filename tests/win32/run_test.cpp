// A run in the window: busy text, gauge and disabled actions while pending messages are
// processed; idle again after it; a close during the run waits for it.
#include "io/buffered_run.h"
#include "io/text_files.h"
#include "tests/win32/window_fixture.h"
#include "win32/gauge.h"
#include "window/main_window.h"

namespace zanver::win32::testing {
namespace {

using namespace main_ids;

// An ipp source of `routines` routines, long enough for many rounds of messages.
std::string long_source(int routines) {
    std::string text = "program x\r\nVar\r\n  a: integer;\r\n";
    for (int i = 0; i < routines; ++i) text += "procedure p;\r\nbegin\r\n  foo := 1;\r\nend;\r\n";
    return text + "begin\r\nend.\r\n";
}

class RunTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        test::write_bytes(work.path() / "long.ipp", long_source(1500));
        open();
        retype(item(source_path), "long.ipp");
        retype(item(ssl_path), "long.ipp.ssl");
        // Every line is a round of messages, so the test sees many.
        window->behaviour().set_event_interval(std::chrono::milliseconds(0));
    }
    // What the engine writes for the source with the same list and no window.
    std::string engine_output() const {
        Conversion conversion;
        load_spisok(conversion.Spisok_main, folder() + "ippmain.txt");
        QuietHost quiet;
        convert(Dialect::ipp, conversion,
                {test::utf8_text(work.path() / "long.ipp"), test::utf8_text(work.path() / "engine.ssl")}, quiet);
        return test::read_bytes(work.path() / "engine.ssl");
    }
    static constexpr std::size_t lines = 3 + 4 * 1500 + 2;
};

TEST_F(RunTest, BusyWhileRunningWithMessagesProcessedAndIdleAfter) {
    int rounds = 0;
    bool busy_seen = false;
    bool actions_off = true;
    bool typed_during_run = false;
    int highest = 0;
    std::size_t maximum = 0;
    window->observe_events([&] {
        // A key posted in one round reaches its field in a later one.
        if (++rounds == 1) PostMessageW(item(ssl_path), WM_CHAR, L'x', 1);
        typed_during_run = typed_during_run || text_of(item(ssl_path)) == "long.ipp.sslx";
        busy_seen = busy_seen || text_of(item(vis)) == "...я не висю, я медленно думаю...";
        for (int id : {ipp_bis_conv, ruby_bis_conv, red_spisok_ipp, red_spisok_ruby, SpeedButton1})
            actions_off = actions_off && !IsWindowEnabled(item(id));
        highest = std::max(highest, gauge::percent(item(Gauge1)));
        maximum = gauge::maximum(item(Gauge1));
        // A click on a disabled button starts nothing.
        if (rounds == 2) click(item(ruby_bis_conv));
    });
    SetFocus(item(ipp_bis_conv));
    click(item(ipp_bis_conv));
    window->observe_events(nullptr);

    EXPECT_GT(rounds, 1000);
    EXPECT_TRUE(busy_seen);
    EXPECT_TRUE(actions_off);
    EXPECT_TRUE(typed_during_run);
    EXPECT_EQ(maximum, lines);
    EXPECT_EQ(highest, 99);  // the last line is shown after its round
    // Idle again: gauge 0, status cleared, actions enabled, the button has the focus back.
    EXPECT_EQ(text_of(item(vis)), "");
    EXPECT_EQ(gauge::position(item(Gauge1)), 0u);
    for (int id : {ipp_bis_conv, ruby_bis_conv, red_spisok_ipp, red_spisok_ruby, SpeedButton1})
        EXPECT_TRUE(IsWindowEnabled(item(id))) << id;
    EXPECT_EQ(GetFocus(), item(ipp_bis_conv));
    EXPECT_TRUE(boxes().empty());
    // The run wrote where it was told when it started, the bytes the engine writes.
    EXPECT_EQ(test::read_bytes(work.path() / "long.ipp.ssl"), engine_output());
    EXPECT_FALSE(fs::exists(work.path() / "long.ipp.sslx"));
}

TEST_F(RunTest, ClosingDuringARunWaitsForItsOutput) {
    int rounds = 0;
    std::string before_close;
    std::string after_close;
    window->observe_events([&] {
        if (++rounds == 3) {
            before_close = text_of(item(vis));
            PostMessageW(window->hwnd(), WM_CLOSE, 0, 0);
        }
        // Still there, and still running, after the close was handled; the status tells
        // that the close is taken.
        if (rounds == 10) {
            EXPECT_TRUE(IsWindow(window->hwnd()));
            after_close = text_of(item(vis));
        }
    });
    HWND main = window->hwnd();
    click(item(ipp_bis_conv));
    EXPECT_GT(rounds, 10);
    EXPECT_EQ(before_close, window::busy_text);
    EXPECT_EQ(after_close, window::closing_text);
    EXPECT_FALSE(IsWindow(main));  // closed once the run had ended
    EXPECT_EQ(take_quit(), 0);
    EXPECT_EQ(test::read_bytes(work.path() / "long.ipp.ssl"), engine_output());
}

}  // namespace
}  // namespace zanver::win32::testing
