// The command-line step the window runs once, when it is first shown.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "window_fixture.h"

namespace zanver::qt::testing {
namespace {

using Kind = MessageBox::Kind;

// A source name typed on the command line in mixed case, and the name the window goes on with.
struct TypedName {
    const char* typed;
    const char* used;
};
#ifdef _WIN32
// File names ignore case here, so the command line's source path is lower-cased.
const TypedName mixed{"Mixed.IPP", "mixed.ipp"}, missing{"Missing.IPP", "missing.ipp"}, other{"Other.IPP", "other.ipp"};
#else
// Another case names another file here, so the path is kept as typed.
const TypedName mixed{"Mixed.IPP", "Mixed.IPP"}, missing{"Missing.IPP", "Missing.IPP"}, other{"Other.IPP", "Other.IPP"};
#endif

// Every test starts with a.ipp in the working folder and zanver.ini holding `stored`, so the
// checks can tell settings that were read from settings that were rewritten.
class StartUp : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_bytes(work_file(QStringLiteral("a.ipp")), ipp_source);
        write_bytes(settings(), stored);
    }
    // The source's full path, for command lines that must not depend on the current folder.
    std::string source() const { return work_file(QStringLiteral("a.ipp")).toStdString(); }

    // Its "/w/" and "stored.ipp" are what the work and source fields show when zanver.ini supplies
    // them.
    const QByteArray stored = "[Paths]\r\nWorkPath=/w/\r\nSourceFile=stored.ipp\r\nDestFile=stored.ipp.ssl\r\n";
};

// A relative source name is converted while the window is shown; the output takes the source name
// plus ".ssl", and the batch asks to quit with status 0.
TEST_F(StartUp, BatchConvertsInTheVisibleWindowAndEndsWithStatusZero) {
    auto window = make_window({"/ipp", "a.ipp"});  // in the current folder
    QStringList seen;                              // what the window showed while it converted
    // The callback records whether the window is visible and what its "vis" label says; the first
    // record must show the busy text in a visible window.
    window->observe_events([&] {
        seen << (window->isVisible() ? QStringLiteral("visible ") : QStringLiteral("hidden ")) +
                    part<QLabel>(*window, "vis")->text();
    });
    show_first_time(*window);

    EXPECT_EQ(quit_statuses, std::vector<int>{0});
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.constFirst(), QStringLiteral("visible ...я не висю, я медленно думаю..."));
    const QByteArray output = read_bytes(work_file(QStringLiteral("a.ipp.ssl")));
    EXPECT_TRUE(output.startsWith("#include \"..\\headers\\define.h\"\r\n")) << output.constData();
    EXPECT_TRUE(output.contains("bar")) << "the program folder's ipp list was applied";
    EXPECT_EQ(read_bytes(settings()), stored) << "a batch run never writes the settings";
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(text(*window, "source_path"), QStringLiteral("a.ipp"));
    EXPECT_EQ(text(*window, "ssl_path"), QStringLiteral("a.ipp.ssl"));
}

TEST_F(StartUp, SwitchIsReadWithoutCaseButOnlyPlusInLowerCaseSetsDebug) {
    // Debug mode adds a "begin" line for this source, which otherwise yields the header only.
    write_bytes(work_file(QStringLiteral("d.ipp")), "x\r\nbegin\r\n");
    const std::string debug_source = work_file(QStringLiteral("d.ipp")).toStdString();
    const QByteArray header =
        "#include \"..\\headers\\define.h\"\r\n#include \"..\\headers\\updatmap.h\"\r\n"
        "#include \"..\\headers\\command.h\"\r\n\r\n";
    // Only the exact "+ipp" turns debug on; "/" in any case, or "+" with any capital, converts
    // without it.
    const struct {
        const char* dialect_switch;
        bool debug;
    } cases[] = {{"/ipp", false}, {"/IPP", false}, {"/Ipp", false}, {"+ipp", true}, {"+IPP", false}, {"+iPp", false}};
    for (const auto& c : cases) {
        // Each case reads its own output, so the last case's file must be gone first;
        // quit_statuses gathers across windows and is emptied for the same reason.
        QFile::remove(work_file(QStringLiteral("d.ipp.ssl")));
        quit_statuses.clear();
        auto window = open({c.dialect_switch, debug_source});
        EXPECT_EQ(quit_statuses, std::vector<int>{0}) << c.dialect_switch;
        EXPECT_EQ(part<QCheckBox>(*window, "otladka")->isChecked(), c.debug) << c.dialect_switch;
        EXPECT_EQ(read_bytes(work_file(QStringLiteral("d.ipp.ssl"))), c.debug ? header + "begin\r\n" : header)
            << c.dialect_switch;
        EXPECT_TRUE(boxes().empty()) << c.dialect_switch;
    }
}

TEST_F(StartUp, RubySwitchesUseTheRubyList) {
    // Without rubymain.txt every ruby switch ends in the same "Cannot open file" error, which
    // proves the ruby list was chosen; the debug box again needs the exact lower-case "+ruby".
    QFile::remove(program_file(QStringLiteral("rubymain.txt")));
    for (const char* dialect_switch : {"/ruby", "+RUBY", "+ruby"}) {
        auto window = open({dialect_switch, source()});
        EXPECT_EQ(box_texts(Kind::error),
                  QStringList{QStringLiteral("Cannot open file ") + program_folder() + QStringLiteral("rubymain.txt.")})
            << dialect_switch;
        EXPECT_EQ(part<QCheckBox>(*window, "otladka")->isChecked(), std::string(dialect_switch) == "+ruby");
    }
}

TEST_F(StartUp, AFailedBatchStaysOpenWithTheCommandLinesPaths) {
    // The source does not exist: no quit is asked, the window stays up and the fields keep the
    // command line's path, while the work path still comes from zanver.ini.
    auto window = open({"/ipp", missing.typed});

    EXPECT_TRUE(quit_statuses.empty());
    EXPECT_TRUE(window->isVisible());
    const QString shown = QString::fromUtf8(missing.used);
    EXPECT_EQ(box_texts(Kind::error), QStringList{QStringLiteral("Cannot open file ") + shown + QLatin1Char('.')});
    EXPECT_EQ(text(*window, "source_path"), shown);
    EXPECT_EQ(text(*window, "ssl_path"), shown + QStringLiteral(".ssl"));
    EXPECT_EQ(text(*window, "work_path"), QStringLiteral("/w/"));
    EXPECT_EQ(read_bytes(settings()), stored);
    EXPECT_TRUE(part<QPushButton>(*window, "ipp_bis_conv")->isEnabled());
}

TEST_F(StartUp, AWrongCommandLineShowsThePlainMessageOnceAndStaysInteractive) {
    const QString message = QStringLiteral("Командная строка задана неверно");
    // With one argument, three, or an empty second one, the paths stay those of zanver.ini; an
    // unknown or bare switch still takes the source path, lower-cased where file names ignore
    // case.
    const struct {
        std::vector<std::string> arguments;
        const char* source_shown;
    } cases[] = {
        {{"/ipp"}, "stored.ipp"},
        {{"/ipp", "a.ipp", "extra"}, "stored.ipp"},
        {{"/ipp", "", "a.ipp"}, "stored.ipp"},  // counting stops at the first empty argument
        {{"-ipp", "a.ipp"}, "a.ipp"},           // an unknown switch still sets the paths
        {{"ipp", other.typed}, other.used},
    };
    for (const auto& c : cases) {
        auto window = open(c.arguments);
        const auto shown = boxes();
        // Exactly one box: the wrong command line is reported once, as plain text, not as an
        // error.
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
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        EXPECT_TRUE(boxes().empty());
        EXPECT_TRUE(quit_statuses.empty());
    }
    // No case, right or wrong, writes the settings.
    EXPECT_EQ(read_bytes(settings()), stored);
}

TEST_F(StartUp, SourcePathIsLowerCasedOnlyWhereFileNamesIgnoreCase) {
    // The file exists only under the typed name; on Windows the lower-cased path still opens it,
    // since names there ignore case.
    write_bytes(work_file(QString::fromUtf8(mixed.typed)), ipp_source);
    auto window = open({"/ipp", mixed.typed});
    const QString expected = QString::fromUtf8(mixed.used);
    EXPECT_EQ(text(*window, "source_path"), expected);
    EXPECT_EQ(text(*window, "ssl_path"), expected + QStringLiteral(".ssl"));
    EXPECT_TRUE(QFile::exists(expected + QStringLiteral(".ssl")));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(StartUp, StartedMinimisedItWaitsUntilFirstRestored) {
    auto window = make_window({"/ipp"});
    QSignalSpy activated(window.get(), &MainWindow::formActivated);
    // Minimised, the first-shown step does not run: no formActivated signal and an empty source
    // field.
    window->showMinimized();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(text(*window, "source_path"), QString());

    window->showNormal();
    // Pumps at most 100 rounds, stopping at the signal, so a missing signal fails the count
    // instead of hanging.
    for (int i = 0; i < 100 && activated.isEmpty(); ++i) QCoreApplication::processEvents();
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(text(*window, "source_path"), QStringLiteral("stored.ipp"));
    // A lone "/ipp" gives no source, so this one plain box shows the command line was read only on
    // restoring.
    EXPECT_EQ(box_texts(Kind::plain).size(), 1);
}

}  // namespace
}  // namespace zanver::qt::testing
