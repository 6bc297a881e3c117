// A conversion run as the window shows it: busy state, gauge, debug switch, closing.
#include <QTimer>
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace zanver::ui::testing {
namespace {

// 200 "begin" lines plus the leading "x" line make 201 source lines, which is the gauge maximum
// checked below.
constexpr int begin_lines = 200;

class RunInWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Every "begin" line adds a "begin" to the output in debug mode, and nothing otherwise.
        QByteArray source = "x\r\n";
        for (int i = 0; i < begin_lines; ++i) source += "begin\r\n";
        write_bytes(work_file(QStringLiteral("b.ipp")), source);
        // The stored paths name b.ipp and b.ipp.ssl, so clicking the convert button converts this
        // source.
        write_bytes(settings(), "[Paths]\r\nWorkPath=\r\nSourceFile=b.ipp\r\nDestFile=b.ipp.ssl\r\n");
    }
    // Counts "begin\r\n" in the output: 0 without debug, and one for each begin line the run saw
    // with debug on.
    int debug_lines() const { return static_cast<int>(read_bytes(work_file(QStringLiteral("b.ipp.ssl"))).count("begin\r\n")); }
};

TEST_F(RunInWindow, ShowsBusyStateAndGaugeWhileRunningAndIdleAfterwards) {
    auto window = open();
    const char* buttons[] = {"ipp_bis_conv", "ruby_bis_conv", "red_spisok_ipp", "red_spisok_ruby", "SpeedButton1"};
    auto* gauge = part<Gauge>(*window, "Gauge1");
    int rounds = 0;
    int last_percent = -1;
    bool percent_grew = true;
    // The hook runs at each round of event processing inside the run, so these checks see the
    // window in the middle of a conversion.
    window->setEventsHook([&] {
        ++rounds;
        EXPECT_TRUE(window->running());
        EXPECT_EQ(part<QLabel>(*window, "vis")->text(), QStringLiteral("...я не висю, я медленно думаю..."));
        // The buttons that would start another run or edit a list are disabled, while the path
        // fields and the debug switch stay usable.
        for (const char* button : buttons) EXPECT_FALSE(part<QWidget>(*window, button)->isEnabled()) << button;
        for (const char* usable : {"source_path", "ssl_path", "otladka"})
            EXPECT_TRUE(part<QWidget>(*window, usable)->isEnabled()) << usable;
        // The first round comes as the run turns busy, before it has set the gauge.
        if (rounds > 1) {
            EXPECT_EQ(gauge->maximum(), static_cast<std::size_t>(begin_lines + 1));
        }
        // The percent may stay level between rounds but must never drop.
        percent_grew = percent_grew && gauge->percentDone() >= last_percent;
        last_percent = gauge->percentDone();
    });
    click(*window, "ipp_bis_conv");
    EXPECT_GT(rounds, begin_lines / 2);  // events were processed between lines
    EXPECT_TRUE(percent_grew);
    EXPECT_EQ(last_percent, 99);        // the last line's index is one short of the maximum
    EXPECT_FALSE(window->running());
    EXPECT_EQ(part<QLabel>(*window, "vis")->text(), QString());
    // Once the run ends, the gauge is back at 0.
    EXPECT_EQ(gauge->percentDone(), 0);
    for (const char* button : buttons) EXPECT_TRUE(part<QWidget>(*window, button)->isEnabled()) << button;
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(debug_lines(), 0);
}

TEST_F(RunInWindow, TheDebugSwitchCountsFromTheNextLineOn) {
    auto window = open();
    auto* gauge = part<Gauge>(*window, "Gauge1");
    auto* debug = part<QCheckBox>(*window, "otladka");
    window->setEventsHook([&] {
        // The switch turns on at the halfway line. Lines before it add nothing, so the count lands
        // between 0 and begin_lines.
        if (gauge->position() >= begin_lines / 2) debug->setChecked(true);
    });
    click(*window, "ipp_bis_conv");
    const int lines = debug_lines();
    EXPECT_GT(lines, 0);
    EXPECT_LT(lines, begin_lines);
}

TEST_F(RunInWindow, ClosingDuringARunLetsItFinishAndClosesAfterwards) {
    auto window = open();
    bool still_open_after_close = false;
    int rounds_after_close = 0;
    bool closed = false;
    // The first call closes the window. Every later call counts as proof that the run went on.
    window->setEventsHook([&] {
        if (closed) {
            ++rounds_after_close;
            return;
        }
        closed = true;
        window->close();
        // close() during a run leaves the window visible until the run has finished.
        still_open_after_close = window->isVisible();
    });
    click(*window, "ipp_bis_conv");
    EXPECT_TRUE(still_open_after_close);
    EXPECT_GT(rounds_after_close, 0) << "the run went on";
    EXPECT_FALSE(window->isVisible());
    // The output starts with the header, so the run completed even though close came during it.
    EXPECT_TRUE(read_bytes(work_file(QStringLiteral("b.ipp.ssl"))).startsWith("#include"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(RunInWindow, ClosingDuringABatchRunWritesTheOutputThenEnds) {
    // Built by hand, so the command line and a zero event interval are in place before show()
    // starts the batch step.
    auto window = std::make_unique<Tzanver_main>();
    window->setProgramFolder(program_folder());
    // "+ipp" turns debug on, so a complete output holds one "begin" for each source line.
    window->setCommandLine({"+ipp", work_file(QStringLiteral("b.ipp")).toStdString()});
    window->setEventInterval(std::chrono::milliseconds(0));
    window->setEventsHook([&] { window->close(); });
    QSignalSpy quit(window.get(), &Tzanver_main::quitRequested);
    QSignalSpy activated(window.get(), &Tzanver_main::formActivated);
    window->show();
    // Events are pumped until formActivated, at most 100 rounds. The batch conversion runs inside
    // this loop.
    for (int i = 0; i < 100 && activated.isEmpty(); ++i) QCoreApplication::processEvents();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(window->isVisible());
    // All begin lines are present, which shows that close did not cut the batch short.
    EXPECT_EQ(debug_lines(), begin_lines);
}

}  // namespace
}  // namespace zanver::ui::testing
