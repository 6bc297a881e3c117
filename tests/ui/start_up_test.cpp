// The command-line step the window runs once, when it is first shown.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "engine/platform.h"
#include "window_fixture.h"

namespace zanver::ui::testing {
namespace {

using Kind = MessageBox::Kind;

// A path as the command-line step shows it: A to Z lower-cased where file names ignore case.
QString as_command_line_path(QString path) {
    // Where case matters, the path is shown exactly as given.
    if (!zanver::platform::paths_ignore_case) return path;
    // Only ASCII A to Z are lowered. For example, "/Tmp/Ф.IPP" becomes "/tmp/Ф.ipp".
    for (QChar& c : path)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
    return path;
}

class StartUp : public WindowTest {
protected:
    // Each test gets a.ipp in the work folder and the stored settings. Batch runs must leave those
    // settings unchanged.
    void SetUp() override {
        WindowTest::SetUp();
        write_bytes(work_file(QStringLiteral("a.ipp")), ipp_source);
        write_bytes(settings(), stored);
    }
    std::string source() const { return work_file(QStringLiteral("a.ipp")).toStdString(); }

    // The stored paths differ from every path given on a command line, so the checks can tell
    // which one the window used.
    const QByteArray stored = "[Paths]\r\nWorkPath=/w/\r\nSourceFile=stored.ipp\r\nDestFile=stored.ipp.ssl\r\n";
};

TEST_F(StartUp, BatchConvertsInTheVisibleWindowAndEndsWithStatusZero) {
    // The window is set up by hand, so the program folder, command line and zero interval exist
    // before show() triggers the command-line step.
    auto window = std::make_unique<Tzanver_main>();
    window->setProgramFolder(program_folder());
    window->setCommandLine({"/ipp", source()});
    window->setEventInterval(std::chrono::milliseconds(0));
    QStringList seen;  // what the window showed while it converted
    // Records the window's visibility and status text at each event round during the conversion.
    window->setEventsHook([&] {
        seen << (window->isVisible() ? QStringLiteral("visible ") : QStringLiteral("hidden ")) +
                    part<QLabel>(*window, "vis")->text();
    });
    QSignalSpy quit(window.get(), &Tzanver_main::quitRequested);
    QSignalSpy activated(window.get(), &Tzanver_main::formActivated);
    window->show();
    for (int i = 0; i < 100 && activated.isEmpty(); ++i) QCoreApplication::processEvents();

    ASSERT_EQ(quit.count(), 1);
    // quitRequested carries the exit status as its first argument, and a successful batch sends 0.
    EXPECT_EQ(quit.at(0).at(0).toInt(), 0);
    ASSERT_FALSE(seen.isEmpty());
    // The very first round is already visible with the busy text, so the conversion runs in the
    // shown window.
    EXPECT_EQ(seen.constFirst(), QStringLiteral("visible ...я не висю, я медленно думаю..."));
    const QByteArray output = read_bytes(work_file(QStringLiteral("a.ipp.ssl")));
    EXPECT_TRUE(output.startsWith("#include \"..\\headers\\define.h\"\r\n")) << output.constData();
    EXPECT_TRUE(output.contains("bar")) << "the program folder's ipp list was applied";
    EXPECT_EQ(read_bytes(settings()), stored) << "a batch run never writes the settings";
    EXPECT_TRUE(boxes().empty());
    // The path fields show the command-line source, and the output is the source name plus ".ssl".
    EXPECT_EQ(text(*window, "source_path"), as_command_line_path(work_file(QStringLiteral("a.ipp"))));
    EXPECT_EQ(text(*window, "ssl_path"), as_command_line_path(work_file(QStringLiteral("a.ipp.ssl"))));
}

TEST_F(StartUp, SwitchIsReadWithoutCaseButOnlyPlusInLowerCaseSetsDebug) {
    // Debug mode adds a "begin" line for this source, which otherwise yields the header only.
    write_bytes(work_file(QStringLiteral("d.ipp")), "x\r\nbegin\r\n");
    const std::string debug_source = work_file(QStringLiteral("d.ipp")).toStdString();
    // The four header lines, the last one blank.
    const QByteArray header = "#include \"..\\headers\\define.h\"\r\n#include \"..\\headers\\updatmap.h\"\r\n"
                              "#include \"..\\headers\\command.h\"\r\n\r\n";
    const struct {
        const char* dialect_switch;
        bool debug;
    } cases[] = {{"/ipp", false}, {"/IPP", false}, {"/Ipp", false}, {"+ipp", true}, {"+IPP", false}, {"+iPp", false}};
    for (const auto& c : cases) {
        // Removing the old output makes each case check a freshly written file.
        QFile::remove(work_file(QStringLiteral("d.ipp.ssl")));
        auto window = open({c.dialect_switch, debug_source});
        QSignalSpy quit(window.get(), &Tzanver_main::quitRequested);
        EXPECT_EQ(part<QCheckBox>(*window, "otladka")->isChecked(), c.debug) << c.dialect_switch;
        EXPECT_EQ(read_bytes(work_file(QStringLiteral("d.ipp.ssl"))), c.debug ? header + "begin\r\n" : header)
            << c.dialect_switch;
        EXPECT_TRUE(boxes().empty()) << c.dialect_switch;
    }
}

TEST_F(StartUp, RubySwitchesUseTheRubyList) {
    // Without rubymain.txt every ruby switch fails with the same error. That shows the ruby list
    // is the one loaded, while the debug box still follows the switch.
    QFile::remove(program_file(QStringLiteral("rubymain.txt")));
    for (const char* dialect_switch : {"/ruby", "+RUBY", "+ruby"}) {
        auto window = open({dialect_switch, source()});
        EXPECT_EQ(box_texts(Kind::error), QStringList{QStringLiteral("Cannot open file ") + program_folder() +
                                                      QStringLiteral("rubymain.txt.")})
            << dialect_switch;
        // Only the lower-case "+ruby" checks the debug box.
        EXPECT_EQ(part<QCheckBox>(*window, "otladka")->isChecked(), std::string(dialect_switch) == "+ruby");
    }
}

TEST_F(StartUp, AFailedBatchStaysOpenWithTheCommandLinesPaths) {
    auto window = std::make_unique<Tzanver_main>();
    window->setProgramFolder(program_folder());
    const std::string missing = work_file(QStringLiteral("missing.ipp")).toStdString();
    window->setCommandLine({"/ipp", missing});
    QSignalSpy quit(window.get(), &Tzanver_main::quitRequested);
    QSignalSpy activated(window.get(), &Tzanver_main::formActivated);
    window->show();
    for (int i = 0; i < 100 && activated.isEmpty(); ++i) QCoreApplication::processEvents();

    // A failed batch sends no quit, keeps the window open and shows one error. The path fields
    // take the command line's paths, while the work path still comes from the stored settings.
    EXPECT_EQ(quit.count(), 0);
    EXPECT_TRUE(window->isVisible());
    const QString shown = as_command_line_path(QString::fromStdString(missing));
    EXPECT_EQ(box_texts(Kind::error), QStringList{QStringLiteral("Cannot open file ") + shown + QLatin1Char('.')});
    EXPECT_EQ(text(*window, "source_path"), shown);
    EXPECT_EQ(text(*window, "ssl_path"), shown + QStringLiteral(".ssl"));
    EXPECT_EQ(text(*window, "work_path"), QStringLiteral("/w/"));
    // The settings file is not rewritten by the failed run.
    EXPECT_EQ(read_bytes(settings()), stored);
    EXPECT_TRUE(part<QPushButton>(*window, "ipp_bis_conv")->isEnabled());
}

TEST_F(StartUp, AWrongCommandLineShowsThePlainMessageOnceAndStaysInteractive) {
    const QString message = QStringLiteral("Командная строка задана неверно");
    const struct {
        std::vector<std::string> arguments;
        const char* source_shown;
    } cases[] = {
        {{"/ipp"}, "stored.ipp"},
        {{"/ipp", "a.ipp", "extra"}, "stored.ipp"},
        {{"/ipp", "", "a.ipp"}, "stored.ipp"},  // counting stops at the first empty argument
        {{"-ipp", "a.ipp"}, "a.ipp"},           // an unknown switch still sets the paths
        {{"ipp", "Other.IPP"}, zanver::platform::paths_ignore_case ? "other.ipp" : "Other.IPP"},
    };
    // Each case gives exactly one plain box with the message. A wrong argument count keeps the
    // stored source, while two arguments set the paths even when the switch is unknown.
    for (const auto& c : cases) {
        auto window = open(c.arguments);
        QSignalSpy quit(window.get(), &Tzanver_main::quitRequested);
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u) << c.source_shown;
        EXPECT_EQ(shown[0].kind, Kind::plain);
        EXPECT_EQ(shown[0].text, message);
        EXPECT_EQ(text(*window, "source_path"), QString::fromUtf8(c.source_shown));
        EXPECT_EQ(text(*window, "work_path"), QStringLiteral("/w/"));

        // Shown again, minimised and restored: the command line is not looked at again.
        window->hide();
        window->show();
        window->showMinimized();
        window->showNormal();
        // Events are pumped so that any repeated start-up step would have shown a box by now.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(quit.count(), 0);
    }
    // None of the cases wrote the settings.
    EXPECT_EQ(read_bytes(settings()), stored);
}

TEST_F(StartUp, SourcePathIsLowerCasedOnlyWhereFileNamesIgnoreCase) {
    // Mixed.IPP exists, so the conversion succeeds.
    write_bytes(work_file(QStringLiteral("Mixed.IPP")), ipp_source);
    auto window = open({"/ipp", work_file(QStringLiteral("Mixed.IPP")).toStdString()});
    const QString expected = as_command_line_path(work_file(QStringLiteral("Mixed.IPP")));
    EXPECT_EQ(text(*window, "source_path"), expected);
    EXPECT_EQ(text(*window, "ssl_path"), expected + QStringLiteral(".ssl"));
    // On systems that ignore case, the lowered name still finds the written output.
    EXPECT_TRUE(QFile::exists(expected + QStringLiteral(".ssl")));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(StartUp, StartedMinimisedItWaitsUntilFirstRestored) {
    auto window = std::make_unique<Tzanver_main>();
    window->setProgramFolder(program_folder());
    window->setCommandLine({"/ipp"});
    QSignalSpy activated(window.get(), &Tzanver_main::formActivated);
    // While the window is minimised, the command-line step waits: nothing is activated and the
    // path fields stay empty.
    window->showMinimized();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(text(*window, "source_path"), QString());

    // The first restore triggers the single activation. "/ipp" has no file after it, so the stored
    // source shows and one plain box appears.
    window->showNormal();
    for (int i = 0; i < 100 && activated.isEmpty(); ++i) QCoreApplication::processEvents();
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(text(*window, "source_path"), QStringLiteral("stored.ipp"));
    EXPECT_EQ(box_texts(Kind::plain).size(), 1);
}

}  // namespace
}  // namespace zanver::ui::testing
