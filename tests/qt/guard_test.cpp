// The guards behind the window's real buttons: an output that is the source itself, an
// endless source and a full device as output each end in one error box with the window
// idle and usable again, and the source byte for byte as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "window_fixture.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace zanver::qt::testing {
namespace {

using Kind = MessageBox::Kind;

class Guard : public WindowTest {
protected:
    // Types the paths, clicks the button, and gives back the boxes shown; checks that the
    // window is idle afterwards and that its buttons work again.
    std::vector<std::string> click_with(const QString& source, const QString& ssl, const char* button,
                                        int expected_runs) {
        auto window = open();
        field(*window, "source_path")->setText(source);
        field(*window, "ssl_path")->setText(ssl);
        QSignalSpy started(window.get(), &MainWindow::runStarted);
        click(*window, button);
        std::vector<std::string> shown;
        for (const RecordingDialogs::Shown& box : boxes())
            shown.push_back((box.kind == Kind::error ? "error: " : "plain: ") + box.text.toStdString());
        EXPECT_FALSE(window->behaviour().running());
        EXPECT_EQ(started.count(), expected_runs);
        for (const char* name : {"ipp_bis_conv", "ruby_bis_conv", "red_spisok_ipp", "red_spisok_ruby", "SpeedButton1"})
            EXPECT_TRUE(part<QWidget>(*window, name)->isEnabled()) << name;
        EXPECT_EQ(part<QLabel>(*window, "vis")->text().toStdString(), "");
        // Still usable: a good conversion right after works.
        write_bytes(work_file(QStringLiteral("good.ipp")), ipp_source);
        field(*window, "source_path")->setText(work_file(QStringLiteral("good.ipp")));
        field(*window, "ssl_path")->setText(work_file(QStringLiteral("good.ipp.ssl")));
        click(*window, "ipp_bis_conv");
        EXPECT_TRUE(boxes().empty());
        EXPECT_TRUE(QFile::exists(work_file(QStringLiteral("good.ipp.ssl"))));
        return shown;
    }
};

TEST_F(Guard, OutputThatIsTheSourceItselfIsRefused) {
    const QString source = work_file(QStringLiteral("door.ipp"));
    struct Case {
        const char* name;
        QString output;
    };
    const QString link = work_file(QStringLiteral("door.ipp.ssl"));
    std::vector<Case> cases{{"the same name", source}, {"./ in front", QStringLiteral("./door.ipp")}};
#ifndef _WIN32
    cases.push_back({"a hard link", link});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(source, ipp_source);
        QFile::remove(link);
#ifndef _WIN32
        ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()), 0);
#endif
        const std::vector<std::string> shown = click_with(source, c.output, "ipp_bis_conv", 0);
        EXPECT_EQ(shown, std::vector<std::string>{"error: " + c.output.toStdString() +
                                                  " is the source itself; nothing written."});
        EXPECT_EQ(read_bytes(source).toStdString(), ipp_source.toStdString());
    }
}

#ifndef _WIN32
TEST_F(Guard, EndlessSourceShowsTheLimitMessage) {
    const std::vector<std::string> shown =
        click_with(QStringLiteral("/dev/zero"), work_file(QStringLiteral("zero.ssl")), "ruby_bis_conv", 0);
    EXPECT_EQ(shown, std::vector<std::string>{
                         "error: /dev/zero is too big to read: the limit is 1 GiB, and 64 MiB for one line."});
    EXPECT_FALSE(QFile::exists(work_file(QStringLiteral("zero.ssl"))));
}

TEST_F(Guard, FullDeviceAsOutputIsUnableToWrite) {
    write_bytes(work_file(QStringLiteral("demo.ipp")), ipp_source);
    const std::vector<std::string> shown =
        click_with(work_file(QStringLiteral("demo.ipp")), QStringLiteral("/dev/full"), "ipp_bis_conv", 1);
    EXPECT_EQ(shown, std::vector<std::string>{"error: Unable to write to /dev/full."});
    EXPECT_EQ(read_bytes(work_file(QStringLiteral("demo.ipp"))).toStdString(), ipp_source.toStdString());
}
#endif

}  // namespace
}  // namespace zanver::qt::testing
