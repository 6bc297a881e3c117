// The main window's behaviour: first start, the settings it reads and writes, the
// conversion and editor buttons, the command line, the file picker, busy and idle, the
// contact label and closing during a run.
#include "window/main_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "tests/support/temp_folder.h"
#include "tests/window/recording_views.h"
#include "window/contact.h"

namespace zanver::window {
namespace {

using testing::RecordingMainView;

const std::string ipp_source =
    "program x\r\nVar\r\n  a: integer;\r\nfunction foo;\r\nbegin\r\n  foo := 1;\r\nend;\r\nbegin\r\nend.\r\n";
// The lines that every output begins with, checked as a prefix.
const std::string header =
    "#include \"..\\headers\\define.h\"\r\n#include \"..\\headers\\updatmap.h\"\r\n"
    "#include \"..\\headers\\command.h\"\r\n\r\n";

// What the command line's source path becomes in the fields: lower case where file names ignore case.
std::string as_typed_in_field(std::string path) {
    // Only ASCII capitals are lowered, so C:\Work\A.ipp becomes c:\work\a.ipp. Where paths keep
    // their case, the path is returned unchanged.
    if (platform::paths_ignore_case)
        for (char& c : path)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return path;
}

// A temporary root holds prog, the program folder with the two lists and zanver.ini, and work,
// which holds a.ipp. The window reports to a RecordingMainView.
class MainWindow : public ::testing::Test {
public:
    void SetUp() override {
        std::filesystem::create_directory(temp_.path() / "prog");
        std::filesystem::create_directory(temp_.path() / "work");
        test::write_bytes(program_path("ippmain.txt"), "foo\t\t\t\t\tbar\r\n");
        test::write_bytes(program_path("rubymain.txt"), "foo\t\t\t\t\tbaz\r\n");
        test::write_bytes(source_file_path(), ipp_source);
    }

    std::filesystem::path program_path(const char* name) const { return temp_.path() / "prog" / name; }
    std::string program_folder() const {
        return platform::with_trailing_separator(test::utf8_text(temp_.path() / "prog"));
    }
    std::filesystem::path source_file_path() const { return temp_.path() / "work" / "a.ipp"; }
    std::string source_file() const { return test::utf8_text(source_file_path()); }
    std::filesystem::path settings() const { return program_path("zanver.ini"); }
    // Writes a whole zanver.ini holding only the [Paths] section, replacing whatever was there.
    void store(const std::string& work, const std::string& source, const std::string& ssl) const {
        test::write_bytes(settings(),
                          "[Paths]\r\nWorkPath=" + work + "\r\nSourceFile=" + source + "\r\nDestFile=" + ssl + "\r\n");
    }

    // An interval of 0 makes every line a round of pending events, so the tests see one round per
    // line. FormActivate then reads the settings and the command line.
    Tzanver_main& open(std::vector<std::string> arguments = {}) {
        window_.emplace(view);
        window_->set_program_folder(program_folder());
        window_->set_command_line(std::move(arguments));
        window_->set_event_interval(std::chrono::milliseconds(0));
        window_->FormActivate();
        return *window_;
    }

    test::TempFolder temp_;
    RecordingMainView view;
    std::optional<Tzanver_main> window_;
};

// With no zanver.ini, every path reads as the text ERROR, and reading creates no file.
TEST_F(MainWindow, FirstStartShowsErrorInEveryFieldAndAConversionThenMissesTheFileNamedError) {
    Tzanver_main& window = open();
    EXPECT_EQ(window.state().work_path, "ERROR");
    EXPECT_EQ(window.state().source_path, "ERROR");
    EXPECT_EQ(window.state().ssl_path, "ERROR");
    EXPECT_TRUE(has(view.drawn, MainPart::fields));
    EXPECT_TRUE(view.boxes.errors.empty());
    EXPECT_FALSE(std::filesystem::exists(settings()));  // reading writes nothing

    // The conversion first stores the three fields, then fails to open a source literally named
    // ERROR and reports it. busy is off again after the failure.
    window.ipp_bis_convClick();
    EXPECT_EQ(view.boxes.errors, std::vector<std::string>{"Cannot open file ERROR."});
    EXPECT_EQ(test::read_bytes(settings()), "[Paths]\r\nWorkPath=ERROR\r\nSourceFile=ERROR\r\nDestFile=ERROR\r\n");
    EXPECT_FALSE(window.state().busy);
}

TEST_F(MainWindow, AConversionStoresTheTypedPathsShowsItselfBusyAndWritesTheOutput) {
    Tzanver_main& window = open();
    const std::string output = source_file() + ".ssl";
    window.source_pathChange(source_file());
    window.ssl_pathChange(output);
    std::vector<MainState> seen;  // the window as each round of pending events finds it
    view.on_events = [&] { seen.push_back(window.state()); };
    view.drawn = 0;
    // on_events runs in each round in which the run processes events, and records the state as
    // that round finds it.
    window.ipp_bis_convClick();

    EXPECT_TRUE(view.boxes.errors.empty());
    ASSERT_GE(seen.size(), 2u);
    for (std::size_t round = 0; round < seen.size(); ++round) {
        const MainState& state = seen[round];
        EXPECT_TRUE(state.busy);
        EXPECT_FALSE(state.actions_enabled());
        EXPECT_EQ(state.vis, busy_text);
        // Events are processed once before the gauge is set up, then before every line.
        if (round > 0) {
            // ipp_source has 9 lines, so the gauge's maximum is 9. Round 0 comes before the gauge
            // is set up, so round r shows position r - 1: round 3 shows 2.
            EXPECT_EQ(state.gauge_maximum, 9u);
            EXPECT_EQ(state.gauge_position, round - 1);
        }
    }
    // After the run the window is idle, with the status empty and the gauge back at 0, and both
    // the busy and gauge parts redrawn.
    EXPECT_FALSE(window.state().busy);
    EXPECT_TRUE(window.state().vis.empty());
    EXPECT_EQ(window.state().gauge_position, 0u);
    EXPECT_TRUE(has(view.drawn, MainPart::busy) && has(view.drawn, MainPart::gauge));
    const std::string written = test::read_bytes(test::utf8_path(output));
    EXPECT_EQ(written.substr(0, header.size()), header);
    EXPECT_NE(written.find("bar"), std::string::npos);  // the ipp list was applied
    // WorkPath stays ERROR because that field was never typed; the other two keys hold the typed
    // paths.
    EXPECT_EQ(test::read_bytes(settings()),
              "[Paths]\r\nWorkPath=ERROR\r\nSourceFile=" + source_file() + "\r\nDestFile=" + output + "\r\n");
    // An interactive run posts no quit.
    EXPECT_TRUE(view.quits.empty());
}

TEST_F(MainWindow, AFailedStepStopsTheRestOfItsAction) {
    // prepare breaks one thing before the window opens; click is the action whose first step must
    // fail.
    struct Case {
        const char* what;
        void (*prepare)(const MainWindow&);
        void (Tzanver_main::*click)();
        const char* file;  // in the program folder
        const char* message;
    };
    // A folder named zanver.ini makes writing the settings fail, for a conversion and for an
    // editor button alike.
    const Case cases[] = {
        {"missing ipp list", [](const MainWindow& t) { std::filesystem::remove(t.program_path("ippmain.txt")); },
         &Tzanver_main::ipp_bis_convClick, "ippmain.txt", "Cannot open file "},
        {"missing Ruby list", [](const MainWindow& t) { std::filesystem::remove(t.program_path("rubymain.txt")); },
         &Tzanver_main::ruby_bis_convClick, "rubymain.txt", "Cannot open file "},
        {"settings not writable, convert", [](const MainWindow& t) { std::filesystem::create_directory(t.settings()); },
         &Tzanver_main::ipp_bis_convClick, "zanver.ini", "Unable to write to "},
        {"settings not writable, edit", [](const MainWindow& t) { std::filesystem::create_directory(t.settings()); },
         &Tzanver_main::red_spisok_rubyClick, "zanver.ini", "Unable to write to "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all also clears any folder a previous case left at the settings path.
        std::filesystem::remove_all(settings());
        c.prepare(*this);
        view = {};
        // view is reset first, so boxes, editors and event rounds count from this case only.
        Tzanver_main& window = open();
        const std::string output = source_file() + ".ssl";
        std::filesystem::remove(test::utf8_path(output));
        window.source_pathChange(source_file());
        window.ssl_pathChange(output);
        (window.*c.click)();
        // The message text is followed by the program folder, the file name and a full stop.
        EXPECT_EQ(view.boxes.errors, std::vector<std::string>{c.message + program_folder() + c.file + "."});
        EXPECT_FALSE(std::filesystem::exists(test::utf8_path(output)));
        EXPECT_TRUE(view.editors.empty());
        // No round of events ran, so no conversion started.
        EXPECT_EQ(view.event_rounds, 0);  // no run began
        // Restores the lists a case may have removed.
        test::write_bytes(program_path("ippmain.txt"), "foo\t\t\t\t\tbar\r\n");
        test::write_bytes(program_path("rubymain.txt"), "foo\t\t\t\t\tbaz\r\n");
    }
}

TEST_F(MainWindow, EditorButtonsStoreThePathsThenOpenTheirDialectsEditor) {
    store("w", "s", "d");
    Tzanver_main& window = open();
    window.source_pathChange("typed");
    // Ruby is clicked first, and the editors are recorded in that order. The typed source is
    // stored before an editor opens.
    window.red_spisok_rubyClick();
    window.red_spisok_ippClick();
    ASSERT_EQ(view.editors.size(), 2u);
    EXPECT_EQ(view.editors[0].dialect, Dialect::ruby);
    EXPECT_EQ(view.editors[1].dialect, Dialect::ipp);
    EXPECT_EQ(view.editors[1].program_folder, program_folder());
    EXPECT_EQ(test::read_bytes(settings()), "[Paths]\r\nWorkPath=w\r\nSourceFile=typed\r\nDestFile=d\r\n");
}

TEST_F(MainWindow, LeavingAPathFieldStoresAllThreeAndKeepsTheRestOfTheFile) {
    // Other sections and the order of the keys are kept, while every exit rewrites all three
    // values.
    test::write_bytes(settings(), "[Other]\r\nkey=1\r\n[Paths]\r\nWorkPath=w\r\nSourceFile=s\r\nDestFile=d\r\n");
    Tzanver_main& window = open();
    EXPECT_EQ(window.state().source_path, "s");
    window.ssl_pathChange("out");
    // Only DestFile changed, so only its value differs in the rewritten file.
    window.ssl_pathExit();
    EXPECT_EQ(test::read_bytes(settings()),
              "[Other]\r\nkey=1\r\n[Paths]\r\nWorkPath=w\r\nSourceFile=s\r\nDestFile=out\r\n");
    window.work_pathChange("w2");
    window.work_pathExit();
    window.source_pathChange("s2");
    window.source_pathExit();
    EXPECT_EQ(test::read_bytes(settings()),
              "[Other]\r\nkey=1\r\n[Paths]\r\nWorkPath=w2\r\nSourceFile=s2\r\nDestFile=out\r\n");
}

// The batch command line: what each verdict shows, sets and runs.
TEST_F(MainWindow, CommandLineVerdicts) {
    // One command line, and what it must leave behind.
    struct Case {
        std::vector<std::string> arguments;  // "SRC" stands for the source file
        bool message;                        // "Командная строка задана неверно" shown once
        bool paths_set;                      // the fields hold the command line's paths
        bool debug;
        bool converted;    // the output exists and the program ends with status 0
        const char* list;  // the replacement the active list holds for "foo"
    };
    // After '/', the switch name is matched in any case, while '+' sets debug only with a
    // lower-case name. An unknown switch still sets the paths, but it shows the message and
    // converts nothing.
    const Case cases[] = {
        {{}, false, false, false, false, ""},
        {{"/ipp"}, true, false, false, false, ""},
        {{"/ipp", "SRC", "third"}, true, false, false, false, ""},
        {{"/ipp", "SRC"}, false, true, false, true, "bar"},
        {{"/IpP", "SRC"}, false, true, false, true, "bar"},
        {{"+ipp", "SRC"}, false, true, true, true, "bar"},
        {{"+IPP", "SRC"}, false, true, false, true, "bar"},  // selects ipp, but no debug
        {{"/ruby", "SRC"}, false, true, false, true, "baz"},
        {{"+ruby", "SRC"}, false, true, true, true, "baz"},
        {{"/pascal", "SRC"}, true, true, false, false, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == "SRC" ? source_file() : argument);
        SCOPED_TRACE(::testing::Message()
                     << arguments.size() << " arguments, first " << (arguments.empty() ? "-" : arguments[0]));
        // The settings are stored before each case, so the final check proves that a batch start
        // leaves them as they were.
        store("w", "s", "d");
        // The output is named after the source as the field shows it, lower-cased where file names
        // ignore case.
        const std::string output = as_typed_in_field(source_file()) + ".ssl";
        std::filesystem::remove(test::utf8_path(output));
        view = {};
        Tzanver_main& window = open(arguments);
        EXPECT_EQ(view.boxes.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(view.boxes.messages[0], "Командная строка задана неверно");
        }
        EXPECT_TRUE(view.boxes.errors.empty());
        EXPECT_EQ(window.state().work_path, "w");
        EXPECT_EQ(window.state().source_path, c.paths_set ? as_typed_in_field(source_file()) : "s");
        EXPECT_EQ(window.state().ssl_path, c.paths_set ? output : "d");
        EXPECT_EQ(window.state().otladka, c.debug);
        // A converted run posts exactly one quit, with status 0.
        EXPECT_EQ(view.quits, c.converted ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(std::filesystem::exists(test::utf8_path(output)), c.converted);
        if (c.converted) {
            // Each list file holds one line, so the active list has one entry, and its replacement
            // names the dialect: bar for ipp, baz for Ruby.
            ASSERT_EQ(window.conversion().Spisok_main.size(), 1u);
            EXPECT_EQ(window.conversion().Spisok_main.entries()[0].replace, c.list);
        }
        // A batch start never writes the settings.
        EXPECT_EQ(test::read_bytes(settings()), "[Paths]\r\nWorkPath=w\r\nSourceFile=s\r\nDestFile=d\r\n");
    }
}

TEST_F(MainWindow, AFailedBatchRunStaysOpenWithTheCommandLinesPaths) {
    // gone.ipp is never created, so the batch run fails when it opens the source.
    const std::string missing = test::utf8_text(temp_.path() / "work" / "gone.ipp");
    Tzanver_main& window = open({"/ipp", missing});
    // The error names the path as the field shows it. No quit is posted, so the window stays open
    // with the command line's path.
    EXPECT_EQ(view.boxes.errors, std::vector<std::string>{"Cannot open file " + as_typed_in_field(missing) + "."});
    EXPECT_TRUE(view.quits.empty());
    EXPECT_EQ(window.state().source_path, as_typed_in_field(missing));
    EXPECT_FALSE(window.state().busy);

    // With the list removed, the batch run fails before converting, again without a quit.
    std::filesystem::remove(program_path("ippmain.txt"));
    view = {};
    open({"/ipp", source_file()});
    EXPECT_EQ(view.boxes.errors, std::vector<std::string>{"Cannot open file " + program_folder() + "ippmain.txt."});
    EXPECT_TRUE(view.quits.empty());
}

TEST_F(MainWindow, FilePickerStartsInTheWorkFolderAndAPickedFileSetsTheThreeFields) {
    // The work folder with a trailing separator, stored as WorkPath so that the picker's start
    // folder can be compared exactly.
    const std::string work = platform::with_trailing_separator(test::utf8_text(temp_.path() / "work"));
    store(work, "s", "d");
    Tzanver_main& window = open();

    // Cancelled: no field changes, the settings are written all the same.
    std::filesystem::remove(settings());
    // With no next_pick, the request is cancelled: source_path keeps s, yet the settings file
    // removed just before is written again.
    window.SpeedButton1Click();
    ASSERT_EQ(view.requests.size(), 1u);
    EXPECT_EQ(view.requests[0].title, "Выбор файла");
    EXPECT_EQ(view.requests[0].directory, work);
    EXPECT_EQ(view.requests[0].selected_file, "");
    EXPECT_EQ(view.requests[0].filters, (std::vector<FileFilter>{{"Исходники скриптов Fallout 2", {"*ipp", "*.ssl"}},
                                                                 {"Текстовые файлы  (*.txt)", {"*.txt"}},
                                                                 {"Все файлы", {"*.*"}}}));
    EXPECT_EQ(window.state().source_path, "s");
    EXPECT_EQ(test::read_bytes(settings()), "[Paths]\r\nWorkPath=" + work + "\r\nSourceFile=s\r\nDestFile=d\r\n");

    // The folder s is never created; the picker's result is taken as given.
    const std::string picked = test::utf8_text(temp_.path() / "s" / "a.ipp");
    view.next_pick = picked;
    window.SpeedButton1Click();
    const std::string folder = platform::with_trailing_separator(test::utf8_text(temp_.path() / "s"));
    EXPECT_EQ(window.state().source_path, picked);
    // The output gets the .ssl suffix, and the work folder becomes the picked file's folder with a
    // trailing separator.
    EXPECT_EQ(window.state().ssl_path, picked + ".ssl");
    EXPECT_EQ(window.state().work_path, folder);
    EXPECT_EQ(test::read_bytes(settings()),
              "[Paths]\r\nWorkPath=" + folder + "\r\nSourceFile=" + picked + "\r\nDestFile=" + picked + ".ssl\r\n");

    // It proposes the file picked last time, from the new work folder.
    window.SpeedButton1Click();
    // The third request, index 2, proposes the last picked file, starting from the folder taken
    // from it.
    EXPECT_EQ(view.requests[2].selected_file, picked);
    EXPECT_EQ(view.requests[2].directory, folder);
}

TEST_F(MainWindow, ADroppedFileSetsTheFieldsAsAPickedOne) {
    Tzanver_main& window = open();
    // A drop goes the same way as a pick: the three fields are set and the settings are written.
    window.file_dropped(source_file());
    EXPECT_EQ(window.state().source_path, source_file());
    EXPECT_EQ(window.state().ssl_path, source_file() + ".ssl");
    EXPECT_EQ(window.state().work_path, platform::with_trailing_separator(test::utf8_text(temp_.path() / "work")));
    EXPECT_NE(test::read_bytes(settings()).find("SourceFile=" + source_file() + "\r\n"), std::string::npos);
}

TEST_F(MainWindow, ContactLabelTurnsGreenOverItsTextAndPurpleElsewhereAndMails) {
    Tzanver_main& window = open();
    EXPECT_FALSE(window.state().contact_hovered);
    view.drawn = 0;
    // A hover call that leaves the state unchanged draws nothing; only a change redraws the
    // contact part.
    window.contact_hover(false);
    EXPECT_EQ(view.drawn, 0);  // already purple: nothing to draw
    window.contact_hover(true);
    EXPECT_TRUE(window.state().contact_hovered);
    EXPECT_TRUE(has(view.drawn, MainPart::contact));
    view.drawn = 0;
    window.contact_hover(true);
    EXPECT_EQ(view.drawn, 0);
    window.contact_hover(false);
    EXPECT_FALSE(window.state().contact_hovered);
    EXPECT_TRUE(has(view.drawn, MainPart::contact));

    window.contactClick();
    // When the link opens, no box and no clipboard copy follow.
    EXPECT_EQ(view.links, std::vector<std::string>{std::string("mailto:") + contact_address()});
    EXPECT_TRUE(view.boxes.messages.empty());
    EXPECT_TRUE(view.copied.empty());
}

TEST_F(MainWindow, ContactLinkNoProgramOpensShowsTheAddressAndPutsItOnTheClipboard) {
    Tzanver_main& window = open();
    // links_open false makes the recorded link fail, which leads to the fallback: the address is
    // copied and a message containing it is shown.
    view.links_open = false;
    window.contactClick();
    EXPECT_EQ(view.links, std::vector<std::string>{contact_link()});
    EXPECT_EQ(view.copied, std::vector<std::string>{contact_address()});
    ASSERT_EQ(view.boxes.messages.size(), 1u);
    EXPECT_EQ(view.boxes.messages[0], contact_unopened_message());
    EXPECT_NE(view.boxes.messages[0].find(contact_address()), std::string::npos);
    EXPECT_TRUE(view.boxes.errors.empty());
}

TEST_F(MainWindow, ClosingDuringARunWaitsForItsEndAndTheOutput) {
    Tzanver_main& window = open();
    const std::string output = source_file() + ".ssl";
    window.source_pathChange(source_file());
    window.ssl_pathChange(output);
    std::vector<bool> answers;
    std::vector<std::string> shown;  // the status after each round of events
    view.on_events = [&] {
        // Only the first round asks to close and clicks; later rounds just record the status.
        if (answers.empty()) {
            EXPECT_EQ(window.state().vis, busy_text);
            view.drawn = 0;
            // FormCloseQuery returns false while the run is going, and redraws the busy part with
            // the closing text.
            answers.push_back(window.FormCloseQuery());
            // The close is taken, and the status says so.
            EXPECT_TRUE(has(view.drawn, MainPart::busy));
            // Both actions are disabled during the run, so there is no second conversion and no
            // editor.
            window.ipp_bis_convClick();  // the buttons are off: no second run
            window.red_spisok_ippClick();
            answers.push_back(window.FormCloseQuery());  // asked again: still waits
        }
        shown.push_back(window.state().vis);
        // The window is never closed while a round runs.
        EXPECT_EQ(view.closes, 0);
    };
    window.ipp_bis_convClick();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    ASSERT_FALSE(shown.empty());
    for (const std::string& text : shown) EXPECT_EQ(text, closing_text);
    EXPECT_EQ(window.state().vis, "");
    // Once the run ends, the close that was taken happens exactly once, and the output file
    // exists.
    EXPECT_EQ(view.closes, 1);
    EXPECT_TRUE(view.editors.empty());
    EXPECT_TRUE(std::filesystem::exists(test::utf8_path(output)));
    view.on_events = nullptr;
    // With no run going, FormCloseQuery returns true.
    EXPECT_TRUE(window.FormCloseQuery());  // idle: closes at once
}

TEST_F(MainWindow, TheDebugSwitchIsReadAfreshDuringARun) {
    Tzanver_main& window = open();
    window.source_pathChange(source_file());
    window.ssl_pathChange(source_file() + ".ssl");
    std::vector<bool> debug_seen;
    // Each round records the debug value and then checks the box, so round 0 sees false and round
    // 1 already sees true.
    view.on_events = [&] {
        debug_seen.push_back(window.debug());
        window.otladkaClick(true);
    };
    window.ipp_bis_convClick();
    ASSERT_GE(debug_seen.size(), 2u);
    EXPECT_FALSE(debug_seen[0]);
    EXPECT_TRUE(debug_seen[1]);
}

}  // namespace
}  // namespace zanver::window

namespace zanver::window {
namespace {

// The window names the source line a list grows past the limit, as zanverc does.
TEST_F(MainWindow, AListThatGrowsALinePastTheLimitIsReportedWithItsLine) {
    std::string doubling;
    for (int i = 0; i < 40; ++i) doubling += "foo\t\t\t\t\tfoofoo\r\n";
    test::write_bytes(program_path("ippmain.txt"), doubling);
    Tzanver_main& window = open();
    const std::string output = source_file() + ".ssl";
    window.source_pathChange(source_file());
    window.ssl_pathChange(output);
    window.ipp_bis_convClick();
    EXPECT_EQ(view.boxes.errors,
              std::vector<std::string>{source_file() + ": the replacement list grows line 4 past the limit of 64 "
                                                       "MiB for one line."});
    // The failure leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(test::utf8_path(output)));
}

}  // namespace
}  // namespace zanver::window
