// A conversion run as the window shows it: busy state, gauge, debug switch, closing.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <stdexcept>

#include "window/main_window.h"
#include "window_fixture.h"

namespace zanver::qt::testing {
namespace {

constexpr int begin_lines = 200;

class RunInWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Every "begin" line adds a "begin" to the output in debug mode, and nothing otherwise.
        QByteArray source = "x\r\n";
        for (int i = 0; i < begin_lines; ++i) source += "begin\r\n";
        write_bytes(work_file(QStringLiteral("b.ipp")), source);
        write_bytes(settings(), "[Paths]\r\nWorkPath=\r\nSourceFile=b.ipp\r\nDestFile=b.ipp.ssl\r\n");
    }
    int debug_lines() const {
        return static_cast<int>(read_bytes(work_file(QStringLiteral("b.ipp.ssl"))).count("begin\r\n"));
    }
};

TEST_F(RunInWindow, ShowsBusyStateAndGaugeWhileRunningAndIdleAfterwards) {
    auto window = open();
    const char* buttons[] = {"ipp_bis_conv", "ruby_bis_conv", "red_spisok_ipp", "red_spisok_ruby", "SpeedButton1"};
    auto* gauge = part<Gauge>(*window, "Gauge1");
    int rounds = 0;
    int last_percent = -1;
    bool percent_grew = true;
    window->observe_events([&] {
        ++rounds;
        EXPECT_TRUE(window->behaviour().running());
        EXPECT_EQ(part<QLabel>(*window, "vis")->text(), QStringLiteral("...я не висю, я медленно думаю..."));
        for (const char* button : buttons) EXPECT_FALSE(part<QWidget>(*window, button)->isEnabled()) << button;
        for (const char* usable : {"source_path", "ssl_path", "otladka"})
            EXPECT_TRUE(part<QWidget>(*window, usable)->isEnabled()) << usable;
        // The first round comes as the run turns busy, before it has set the gauge.
        if (rounds > 1) {
            EXPECT_EQ(gauge->maximum(), static_cast<std::size_t>(begin_lines + 1));
        }
        percent_grew = percent_grew && gauge->percentDone() >= last_percent;
        last_percent = gauge->percentDone();
    });
    click(*window, "ipp_bis_conv");
    EXPECT_GT(rounds, begin_lines / 2);  // events were processed between lines
    EXPECT_TRUE(percent_grew);
    EXPECT_EQ(last_percent, 99);  // the last line's index is one short of the maximum
    EXPECT_FALSE(window->behaviour().running());
    EXPECT_EQ(part<QLabel>(*window, "vis")->text(), QString());
    EXPECT_EQ(gauge->percentDone(), 0);
    for (const char* button : buttons) EXPECT_TRUE(part<QWidget>(*window, button)->isEnabled()) << button;
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(debug_lines(), 0);
}

TEST_F(RunInWindow, TheDebugSwitchCountsFromTheNextLineOn) {
    auto window = open();
    auto* gauge = part<Gauge>(*window, "Gauge1");
    auto* debug = part<QCheckBox>(*window, "otladka");
    window->observe_events([&] {
        if (gauge->position() >= begin_lines / 2) debug->setChecked(true);
    });
    click(*window, "ipp_bis_conv");
    // The gauge stands at 100 as the run turns to line 101: that line and the 99 after it
    // are read in debug mode.
    EXPECT_EQ(debug_lines(), begin_lines / 2);
}

TEST_F(RunInWindow, ClosingDuringARunLetsItFinishAndClosesAfterwards) {
    auto window = open();
    bool still_open_after_close = false;
    int rounds_after_close = 0;
    bool closed = false;
    auto* status = part<QLabel>(*window, "vis");
    QString before_close;
    QStringList after_close;
    window->observe_events([&] {
        if (closed) {
            ++rounds_after_close;
            after_close << status->text();
            return;
        }
        closed = true;
        before_close = status->text();
        window->close();
        still_open_after_close = window->isVisible();
    });
    QSignalSpy started(window.get(), &MainWindow::runStarted);
    QSignalSpy finished(window.get(), &MainWindow::runFinished);
    click(*window, "ipp_bis_conv");
    EXPECT_EQ(started.count(), 1);  // the status changing on the close is no second run
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(still_open_after_close);
    // The status shows that the close was taken, for the rest of the run.
    EXPECT_EQ(before_close, QString::fromUtf8(window::busy_text));
    ASSERT_FALSE(after_close.isEmpty());
    for (const QString& text : after_close) EXPECT_EQ(text, QString::fromUtf8(window::closing_text));
    EXPECT_GT(rounds_after_close, 0) << "the run went on";
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(read_bytes(work_file(QStringLiteral("b.ipp.ssl"))).startsWith("#include"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(RunInWindow, ClosingDuringABatchRunWritesTheOutputThenEnds) {
    auto window = make_window({"+ipp", work_file(QStringLiteral("b.ipp")).toStdString()});
    window->observe_events([&] { window->close(); });
    show_first_time(*window);
    EXPECT_EQ(quit_statuses, std::vector<int>{0});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(debug_lines(), begin_lines);
}

// A failure that is no file's fault still ends only the handler: the error box tells it,
// the window is idle again and the output is not written.
TEST_F(RunInWindow, AnyOtherFailureEndsTheHandlerInTheErrorBox) {
    const struct {
        const char* name;
        std::function<void()> fail;
        const char* message;
    } cases[] = {
        {"a standard exception", [] { throw std::runtime_error("Out of patience"); }, "Out of patience."},
        {"anything else thrown", [] { throw 42; }, "Unexpected failure."},
    };
    const char* buttons[] = {"ipp_bis_conv", "ruby_bis_conv", "red_spisok_ipp", "red_spisok_ruby", "SpeedButton1"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(work_file(QStringLiteral("b.ipp.ssl")), "old output\r\n");
        auto window = open();
        int rounds = 0;
        window->observe_events([&] {
            if (++rounds == 3) c.fail();  // between two lines of the run
        });
        click(*window, "ipp_bis_conv");
        EXPECT_EQ(box_texts(MessageBox::Kind::error), QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(window->behaviour().running());
        EXPECT_EQ(part<QLabel>(*window, "vis")->text(), QString());
        EXPECT_EQ(part<Gauge>(*window, "Gauge1")->position(), 0u);
        for (const char* button : buttons) EXPECT_TRUE(part<QWidget>(*window, button)->isEnabled()) << button;
        EXPECT_EQ(read_bytes(work_file(QStringLiteral("b.ipp.ssl"))), QByteArray("old output\r\n"));
    }
}

}  // namespace
}  // namespace zanver::qt::testing
