// The main window in interactive use: its look and every event it answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGroupBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "qt/file_dialog.h"
#include "qt/list_editor.h"
#include "window/contact.h"
#include "window_fixture.h"

namespace zanver::qt::testing {
namespace {

using Kind = MessageBox::Kind;

// The fixture is empty: the window, the source file and the helpers all come from
// WindowWithSourceTest, and this class only gives the tests their suite name.
class MainWindow : public WindowWithSourceTest {};

// Receives the links the window asks the system to open.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    // Each URL handed to open is kept in order of arrival, so a test counts the links the window
    // tried to open by the size of this list.
    QList<QUrl> opened;
public slots:
    // This has to be a slot, because QDesktopServices::setUrlHandler calls the handler by the
    // method name given as the string "open".
    void open(const QUrl& url) { opened << url; }
};

TEST_F(MainWindow, HasItsFixedSizeTitleCaptionsAndLabels) {
    auto window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Перевод скриптов Fallout 2 в формат BIS"));
    EXPECT_EQ(window->size(), QSize(417, 208));
    // A window whose minimum and maximum sizes are equal cannot be resized, so this check stands
    // for the fixed size.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    // Each button's object name is paired with its expected caption. The captions are UTF-8
    // literals and go through fromUtf8 because some of them are Cyrillic.
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"ruby_bis_conv", "Ruby >> BIS"},
                   {"ipp_bis_conv", "ipp >> BIS"},
                   {"red_spisok_ruby", "Ruby"},
                   {"red_spisok_ipp", "ipp"},
                   {"otladka", "Отладка"}};
    for (const auto& b : buttons)
        EXPECT_EQ(part<QAbstractButton>(*window, b.name)->text(), QString::fromUtf8(b.caption));
    // The file-picking button shows no text and takes no focus, which keeps it out of the Tab
    // cycle checked in the next test.
    EXPECT_EQ(part<QToolButton>(*window, "SpeedButton1")->text(), QString());
    EXPECT_EQ(part<QToolButton>(*window, "SpeedButton1")->focusPolicy(), Qt::NoFocus);

    // Only labels visible relative to the window are counted, so a label hidden along with its
    // field drops out even though it is still a child.
    QStringList labels;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window.get())) labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Исходный файл:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Конвертированный файл:")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Рабочая папка:")));  // hidden with its field
    EXPECT_FALSE(field(*window, "work_path")->isVisible());
    EXPECT_TRUE(field(*window, "source_path")->isVisible());
    EXPECT_TRUE(field(*window, "ssl_path")->isVisible());

    // The texts are taken from the group's own labels, so the version line has to sit inside
    // AboutGrid and not merely somewhere in the window.
    auto* about = part<QGroupBox>(*window, "AboutGrid");
    QStringList about_texts;
    for (const QLabel* label : about->findChildren<QLabel*>()) about_texts << label->text();
    EXPECT_TRUE(about_texts.contains(QStringLiteral("Программа: zanver v1.0")));
    EXPECT_EQ(part<QLabel>(*window, "vis")->text(), QString());
    // Masking with AlignHCenter tests only the horizontal part and leaves the vertical alignment
    // free.
    EXPECT_EQ(part<QLabel>(*window, "vis")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(part<Gauge>(*window, "Gauge1")->percentDone(), 0);
}

// Focus starts on red_spisok_ruby. Seven Tabs visit the six other controls and land on it again,
// which shows the order is a closed cycle that never reaches SpeedButton1 or the hidden work_path.
TEST_F(MainWindow, KeyboardOrderStartsOnRubyAndCyclesThroughEveryControl) {
    auto window = open();
    // Focus only counts once the window is active; before that, focusWidget may not be any of the
    // window's controls.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), part<QWidget>(*window, "red_spisok_ruby"));
    const char* order[] = {"ipp_bis_conv",   "source_path", "ssl_path",       "ruby_bis_conv",
                           "red_spisok_ipp", "otladka",     "red_spisok_ruby"};
    for (const char* name : order) {
        // Each Tab goes to whatever holds focus at that moment, so a control that swallowed Tab
        // would stall the walk and fail every later step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), part<QWidget>(*window, name)) << name;
    }
}

// With no paths stored, all three fields read ERROR. A conversion then tries to open a file of
// that name and reports one error.
TEST_F(MainWindow, FirstStartShowsErrorEverywhereAndAConversionThenFailsOnTheFileNamedError) {
    auto window = open();
    for (const char* name : {"work_path", "source_path", "ssl_path"}) EXPECT_EQ(text(*window, name), "ERROR");
    click(*window, "ipp_bis_conv");
    EXPECT_EQ(box_texts(Kind::error), QStringList{QStringLiteral("Cannot open file ERROR.")});
    // The failed open does not undo the store, so the three ERROR paths are in zanver.ini
    // afterwards.
    EXPECT_EQ(read_bytes(settings()), stored("ERROR", "ERROR", "ERROR"));
}

TEST_F(MainWindow, ConversionButtonsStoreTheTypedPathsLoadTheirListAndConvert) {
    store(QStringLiteral("/w/"), QStringLiteral("stored.ipp"), QStringLiteral("stored.ipp.ssl"));
    auto window = open();
    EXPECT_EQ(text(*window, "source_path"), QStringLiteral("stored.ipp"));
    // What the fields hold at the moment of the click wins over the paths loaded from zanver.ini,
    // and that is what gets stored.
    field(*window, "source_path")->setText(QStringLiteral("a.ipp"));
    field(*window, "ssl_path")->setText(QStringLiteral("out.ssl"));  // relative: the current folder
    click(*window, "ipp_bis_conv");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(read_bytes(settings()),
              stored(QStringLiteral("/w/"), QStringLiteral("a.ipp"), QStringLiteral("out.ssl")));
    // The output must contain the source's bar and not baz, which shows the ipp list was loaded
    // and applied before the file was written.
    const QByteArray ipp_output = read_bytes(work_file(QStringLiteral("out.ssl")));
    EXPECT_TRUE(ipp_output.contains("bar") && !ipp_output.contains("baz")) << ipp_output.constData();

    // A second click, on the Ruby button and with a new output name, takes the same path: it
    // stores the new DestFile and writes the output there.
    field(*window, "ssl_path")->setText(QStringLiteral("ruby.ssl"));
    click(*window, "ruby_bis_conv");
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(QFile::exists(work_file(QStringLiteral("ruby.ssl"))));
    EXPECT_TRUE(read_bytes(settings()).contains("DestFile=ruby.ssl\r\n"));
}

TEST_F(MainWindow, AMissingListStopsTheConversion) {
    store(QString(), QStringLiteral("a.ipp"), QStringLiteral("a.ipp.ssl"));
    QFile::remove(program_file(QStringLiteral("ippmain.txt")));
    auto window = open();
    click(*window, "ipp_bis_conv");
    // The missing list is named by its full path in the program folder, and the error box adds the
    // closing full stop.
    EXPECT_EQ(box_texts(Kind::error),
              QStringList{QStringLiteral("Cannot open file ") + program_folder() + QStringLiteral("ippmain.txt.")});
    EXPECT_FALSE(QFile::exists(work_file(QStringLiteral("a.ipp.ssl"))));
    // The button is enabled again, so the failure still leaves the window usable.
    EXPECT_TRUE(part<QPushButton>(*window, "ipp_bis_conv")->isEnabled());
}

TEST_F(MainWindow, AnOutputThatCannotBeCreatedIsReportedWithTheWindowIdleAgain) {
    const QString output = work_file(QStringLiteral("no-such-folder/a.ssl"));
    store(QString(), QStringLiteral("a.ipp"), output);
    auto window = open();
    click(*window, "ipp_bis_conv");
    // The output path ends in a letter, so the error box appends a full stop after it.
    EXPECT_EQ(box_texts(Kind::error), QStringList{QStringLiteral("Cannot create file ") + output + QLatin1Char('.')});
    // A cleared status label and an enabled Ruby button show that the busy state was undone after
    // the failure.
    EXPECT_EQ(part<QLabel>(*window, "vis")->text(), QString());
    EXPECT_TRUE(part<QPushButton>(*window, "ruby_bis_conv")->isEnabled());
}

TEST_F(MainWindow, AFailedSettingsWriteStopsTheActionAndKeepsTheOldFile) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a file size limit";
#else
    const QByteArray old_settings = stored(QString(), QStringLiteral("a.ipp"), QStringLiteral("a.ipp.ssl"));
    write_bytes(settings(), old_settings);
    auto window = open();
    field(*window, "work_path")->setText(QString(200, QLatin1Char('w')));  // the new file outgrows the limit
    const QString failure = QStringLiteral("Unable to write to ") + program_folder() + QStringLiteral("zanver.ini.");
    // With interval 0 the timer fires on every pass of the event loop during the clicks, so an
    // editor opened by red_spisok_ruby would be seen and closed instead of blocking the test.
    QTimer editor_watch;  // would close an editor that opened
    bool editor_opened = false;
    QObject::connect(&editor_watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            editor_opened = true;
            modal->close();
        }
    });
    editor_watch.start(0);
    {
        // The limit is scoped to this block, so the final read of zanver.ini and the output check
        // run without it.
        FileSizeLimit limit(100);
        click(*window, "ipp_bis_conv");
        EXPECT_EQ(box_texts(Kind::error), QStringList{failure});
        // The editor button also stores the paths first. The failed store stops it before any
        // editor opens, which editor_opened confirms below.
        click(*window, "red_spisok_ruby");
        EXPECT_EQ(box_texts(Kind::error), QStringList{failure});
    }
    EXPECT_FALSE(editor_opened);
    // No output appears, because the conversion never started after the store failed.
    EXPECT_FALSE(QFile::exists(work_file(QStringLiteral("a.ipp.ssl"))));
    // The old settings file is still there byte for byte, so a failed write leaves no shortened
    // zanver.ini behind.
    EXPECT_EQ(read_bytes(settings()), old_settings);
#endif
}

TEST_F(MainWindow, EditorButtonsStoreThePathsThenOpenTheirDialectsList) {
    auto window = open();
    field(*window, "source_path")->setText(QStringLiteral("typed.ipp"));
    for (const char* button : {"red_spisok_ipp", "red_spisok_ruby"}) {
        QString opened_list;
        QByteArray settings_while_open;
        // This is queued before the click because the editor runs modally inside click. The check
        // therefore has to come from the nested event loop while the dialog is up.
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<ListEditor*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            // The editor's list file is recorded after conversion back from the engine's path
            // form.
            opened_list = from_engine_path(editor->behaviour().list_file());
            // Reading zanver.ini while the editor is open shows the paths were stored before it
            // opened, not after it closed.
            settings_while_open = read_bytes(settings());
            editor->close();
        });
        click(*window, button);
        EXPECT_TRUE(settings_while_open.contains("SourceFile=typed.ipp\r\n")) << button;
        EXPECT_TRUE(opened_list.endsWith(std::string(button) == "red_spisok_ipp" ? QStringLiteral("ippmain.txt")
                                                                                 : QStringLiteral("rubymain.txt")))
            << opened_list.toStdString();
        // Removing zanver.ini between the buttons makes the second check see only what the second
        // click wrote.
        QFile::remove(settings());
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MainWindow, LeavingAPathFieldStoresThePathsOncePerLeave) {
    store(QString(), QStringLiteral("old.ipp"), QStringLiteral("old.ipp.ssl"));
    auto window = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QLineEdit* source = field(*window, "source_path");
    source->setFocus(Qt::TabFocusReason);
    source->selectAll();
    QTest::keyClicks(source, QStringLiteral("new.ipp"));
    QTest::keyClick(source, Qt::Key_Return);  // Enter leaves nothing
    EXPECT_TRUE(read_bytes(settings()).contains("SourceFile=old.ipp\r\n"));
    // Tab is the leave: focus moves to ssl_path, and the new source path is written together with
    // the old output path.
    QTest::keyClick(source, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field(*window, "ssl_path"));
    EXPECT_EQ(read_bytes(settings()), stored(QString(), QStringLiteral("new.ipp"), QStringLiteral("old.ipp.ssl")));

#ifndef _WIN32
    // Counted by the failure reports: one leave, one write.
    field(*window, "work_path")->setText(QString(200, QLatin1Char('w')));
    // Under the limit every attempted store fails with one error box, and the long work path
    // pushes the file past 100 bytes. One box after one Tab therefore means a single write for
    // that leave.
    FileSizeLimit limit(100);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(box_texts(Kind::error).size(), 1);
#endif
}

TEST_F(MainWindow, PickingAFileSetsTheThreeFieldsAndStoresThem) {
    store(QString(), QStringLiteral("old.ipp"), QStringLiteral("old.ipp.ssl"));
    QDir(work_dir.path()).mkpath(QStringLiteral("s"));
    const QString picked = work_file(QStringLiteral("s/a.ipp"));  // need not exist
    const QString folder = work_file(QStringLiteral("s")) + QDir::separator();
    auto window = open();

    // The recording dialog answers with picked at once without showing anything, and last_request
    // then tells what the window asked it to show.
    dialogs.set_next_answer(picked);
    click(*window, "SpeedButton1");
    const FileDialog::Request first = dialogs.last_request();
    EXPECT_EQ(first.title, QStringLiteral("Выбор файла"));
    EXPECT_EQ(first.filters,
              (QStringList{QStringLiteral("Исходники скриптов Fallout 2 (*ipp *.ssl)"),
                           QStringLiteral("Текстовые файлы  (*.txt)"), QStringLiteral("Все файлы (*)")}));
    EXPECT_EQ(first.directory, QString());  // empty working folder: the dialog's own choice
    EXPECT_EQ(first.selected_file, QString());
    EXPECT_EQ(text(*window, "source_path"), picked);
    // The output name is the picked name with .ssl appended, and the working folder is the picked
    // file's folder with a trailing separator; for example s/a.ipp gives s/a.ipp.ssl.
    EXPECT_EQ(text(*window, "ssl_path"), picked + QStringLiteral(".ssl"));
    EXPECT_EQ(text(*window, "work_path"), folder);
    EXPECT_EQ(read_bytes(settings()), stored(folder, picked, picked + QStringLiteral(".ssl")));
    EXPECT_EQ(QDir::current(), QDir(folder)) << "the current folder is the one last shown";

    // Next time it starts in the working folder and proposes the last file; cancelling
    // changes no field but still stores the paths.
    QFile::remove(settings());
    field(*window, "ssl_path")->setText(QStringLiteral("typed.ssl"));
    // An empty answer stands for cancel: the recording dialog returns an empty name and changes to
    // the folder given in the request.
    dialogs.set_next_answer(QString());
    click(*window, "SpeedButton1");
    // The second request starts in the folder stored by the first pick and preselects the file
    // picked then.
    EXPECT_EQ(dialogs.last_request().directory, folder);
    EXPECT_EQ(dialogs.last_request().selected_file, picked);
    EXPECT_EQ(text(*window, "source_path"), picked);
    // Even on cancel the fields are stored as they stand, including the typed output name.
    EXPECT_EQ(read_bytes(settings()), stored(folder, picked, QStringLiteral("typed.ssl")));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MainWindow, DroppingAFileFillsTheFieldsLikeAPick) {
    auto window = open();
    const QString dropped = work_file(QStringLiteral("a.ipp"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    // The drag has to be accepted on enter for a drop to follow. Both events are sent straight to
    // the window, so the platform's drag handling is bypassed.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    // The working folder shows the dropped file's folder in native separators, ending with a
    // separator.
    const QString folder = QDir::toNativeSeparators(work_dir.path()) + QDir::separator();
    EXPECT_EQ(text(*window, "source_path"), dropped);
    EXPECT_EQ(text(*window, "ssl_path"), dropped + QStringLiteral(".ssl"));
    EXPECT_EQ(text(*window, "work_path"), folder);
    EXPECT_EQ(read_bytes(settings()), stored(folder, dropped, dropped + QStringLiteral(".ssl")));
}

TEST_F(MainWindow, ContactLabelLightsUpUnderTheCursorAndMailsOnClick) {
    auto window = open();
    // The window must be exposed before mouse moves can reach the label.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* contact = part<QLabel>(*window, "contact");
    const auto colour = [&] { return contact->palette().color(QPalette::WindowText); };
    // Purple is the resting colour and green the lit colour, both read from the palette's
    // WindowText role.
    const QColor purple(0x80, 0x00, 0x80), green(0x00, 0x80, 0x00);
    EXPECT_EQ(colour(), purple);
    EXPECT_TRUE(contact->font().bold());
    EXPECT_FALSE(contact->font().underline());
    EXPECT_EQ(contact->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(contact->text().isEmpty());

    // Moving onto the label's centre lights it: it turns green, stays bold and becomes underlined.
    QTest::mouseMove(contact, contact->rect().center());
    EXPECT_EQ(colour(), green);
    EXPECT_TRUE(contact->font().bold());
    EXPECT_TRUE(contact->font().underline());
    QTest::mouseMove(contact, contact->rect().center() + QPoint(1, 0));  // moves on the label keep it lit
    EXPECT_EQ(colour(), green);

    auto* about = part<QWidget>(*window, "AboutGrid");
    // A point near the bottom-left of the group box lies off the label, so the light goes out
    // there.
    QTest::mouseMove(about, QPoint(2, about->height() - 2));
    EXPECT_EQ(colour(), purple);
    EXPECT_FALSE(contact->font().underline());
    // Going from the label straight to another widget also puts the light out, so leaving is
    // noticed wherever the cursor lands.
    QTest::mouseMove(contact, contact->rect().center());
    QWidget* source = field(*window, "source_path");
    QTest::mouseMove(source, source->rect().center());
    EXPECT_EQ(colour(), purple);

    LinkCatcher catcher;
    // The mailto handler sends the window's link to catcher instead of a mail program. It is
    // removed right after the click so later tests see the platform's own behaviour.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    QTest::mouseClick(contact, Qt::LeftButton, {}, contact->rect().center());
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].scheme(), QStringLiteral("mailto"));
    EXPECT_FALSE(catcher.opened[0].path().isEmpty());
}

// Without a program for mail links (the offscreen platform has none, as many desktops),
// the click shows the address in a plain box and puts it on the clipboard.
TEST_F(MainWindow, ContactLinkNoProgramOpensShowsTheAddressAndPutsItOnTheClipboard) {
    auto window = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* contact = part<QLabel>(*window, "contact");
    // Clearing the clipboard first makes sure the text checked below came from this click.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(contact, Qt::LeftButton, {}, contact->rect().center());
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    // The box is plain, not an error box, and its text carries the address that is also put on the
    // clipboard.
    EXPECT_EQ(shown[0].kind, MessageBox::Kind::plain);
    EXPECT_EQ(shown[0].text, QString::fromUtf8(window::contact_unopened_message()));
    EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8(window::contact_address())));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(window::contact_address()));

    // With a program for them, no box.
    LinkCatcher catcher;
    // Once a handler takes mailto links, the same click opens the link and shows no box.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    QTest::mouseClick(contact, Qt::LeftButton, {}, contact->rect().center());
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    EXPECT_EQ(catcher.opened.size(), 1);
    EXPECT_TRUE(boxes().empty());
}

// The label lights up over the author's name only, not over the empty rest of its place.
TEST_F(MainWindow, ContactLabelReactsOverItsTextOnly) {
    auto window = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* contact = part<QLabel>(*window, "contact");
    auto* about = part<QWidget>(*window, "AboutGrid");
    const auto colour = [&] { return contact->palette().color(QPalette::WindowText); };
    const QColor purple(0x80, 0x00, 0x80), green(0x00, 0x80, 0x00);
    // This is the width of the label's text in its own font. The assertion keeps the text plus a
    // 20-pixel margin under 209 pixels, and the probes 16 pixels past the end of the text rely on
    // that.
    const int text_width = QFontMetrics(contact->font()).horizontalAdvance(contact->text());
    ASSERT_LT(text_width + 20, 209);
    // The probes are sent to AboutGrid using the label's geometry, so they assume the label sits
    // directly inside AboutGrid.
    const QPoint text_start = contact->geometry().topLeft() + QPoint(0, contact->height() / 2);

    QTest::mouseMove(about, text_start + QPoint(text_width + 16, 0));  // where the label once reached
    EXPECT_EQ(colour(), purple);
    // Halfway along the text the label lights up.
    QTest::mouseMove(about, text_start + QPoint(text_width / 2, 0));
    EXPECT_EQ(colour(), green);
    // Moving back past the end of the text turns it purple again.
    QTest::mouseMove(about, text_start + QPoint(text_width + 16, 0));
    EXPECT_EQ(colour(), purple);

    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    // A click past the end of the text opens no link, so the clickable area is as narrow as the
    // lit one.
    QTest::mouseClick(about, Qt::LeftButton, {}, text_start + QPoint(text_width + 16, 0));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    EXPECT_TRUE(catcher.opened.isEmpty());
}

}  // namespace
}  // namespace zanver::qt::testing

#include "main_window_test.moc"
