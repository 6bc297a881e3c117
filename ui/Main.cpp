#include "ui/Main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <exception>

#include "common/batch_command_line.h"
#include "io/file_error.h"
#include "core/replacement_list.h"
#include "ui/Izmenit.h"
#include "ui/engine_path.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui_Main.h"
#include "io/text_files.h"
#include "io/buffered_run.h"

#ifndef ZANVER_CONTACT_NAME
#define ZANVER_CONTACT_NAME "zanver authors"
#endif
#ifndef ZANVER_CONTACT_ADDRESS
#define ZANVER_CONTACT_ADDRESS "zanver@example.org"
#endif

namespace zanver::ui {

namespace {

// Shown in `vis` while a conversion runs.
const char* const busy_text = "...я не висю, я медленно думаю...";

const QColor contact_purple(0x80, 0x00, 0x80);
const QColor contact_green(0x00, 0x80, 0x00);

QString default_program_folder() {
    return with_trailing_separator(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

QStringList picker_filters() {
    return {QStringLiteral("Исходники скриптов Fallout 2 (*ipp *.ssl)"),
            QStringLiteral("Текстовые файлы  (*.txt)"),
            QStringLiteral("Все файлы (*)")};
}

}  // namespace

template <class Handler>
void Tzanver_main::handle(Handler&& handler) {
    try {
        handler();
    } catch (const FileError& failure) {
        MessageBox::error(this, failure);
    } catch (const std::exception& failure) {
        MessageBox::error(this, QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        MessageBox::error(this, QStringLiteral("Unexpected failure"));
    }
    if (close_pending_ && !running_) {
        close_pending_ = false;
        close();
    }
}

Tzanver_main::Tzanver_main(QWidget* parent) : QWidget(parent), ui_(std::make_unique<::Ui::Tzanver_main>()) {
    ui_->setupUi(this);
    // Fixed single border: system menu and minimise box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(417, 208);
    setAcceptDrops(true);
    ui_->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    ui_->contact->setText(QString::fromUtf8(ZANVER_CONTACT_NAME));
    show_contact(false);

    connect(ui_->ipp_bis_conv, &QPushButton::clicked, this, [this] { ipp_bis_convClick(); });
    connect(ui_->ruby_bis_conv, &QPushButton::clicked, this, [this] { ruby_bis_convClick(); });
    connect(ui_->red_spisok_ipp, &QPushButton::clicked, this, [this] { red_spisok_ippClick(); });
    connect(ui_->red_spisok_ruby, &QPushButton::clicked, this, [this] { red_spisok_rubyClick(); });
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    // Every part of the window reports focus changes and mouse moves: leaving a path field
    // stores the paths, and the contact label follows the cursor.
    installEventFilter(this);
    setMouseTracking(true);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
        child->setMouseTracking(true);
    }
    ui_->red_spisok_ruby->setFocus();
}

Tzanver_main::~Tzanver_main() {
    closing_ = true;  // widgets losing focus while they go are no "leave"
}

void Tzanver_main::setProgramFolder(const QString& folder) { program_folder_ = with_trailing_separator(folder); }

void Tzanver_main::setCommandLine(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }

// --- start-up ---

void Tzanver_main::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    maybe_activate();
}

void Tzanver_main::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) maybe_activate();
}

// Once per start, when the window is first shown (or first restored, when started
// minimised); queued, so that a batch run ends the event loop it runs in.
void Tzanver_main::maybe_activate() {
    if (activated_ || !isVisible() || isMinimized()) return;
    activated_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            handle([this] { FormActivate(); });
            emit formActivated();
        },
        Qt::QueuedConnection);
}

void Tzanver_main::FormActivate() {
    if (program_folder_.isEmpty()) program_folder_ = default_program_folder();
    load_paths();
    command_line_step();
}

void Tzanver_main::command_line_step() {
    using Verdict = BatchCommand::Verdict;
    const BatchCommand command = examine_command_line(arguments_);
    if (command.verdict == Verdict::interactive) return;
    const QString wrong = QString::fromUtf8(wrong_command_line_message);
    if (command.verdict == Verdict::wrong_count) {
        MessageBox::plain(this, wrong);
        return;
    }
    // The command line's paths win over the stored ones; the settings file is not written.
    ui_->source_path->setText(from_engine_path(command.source_path));
    ui_->ssl_path->setText(from_engine_path(command.ssl_path));
    if (command.set_debug) ui_->otladka->setChecked(true);
    if (command.verdict == Verdict::wrong_switch) {
        MessageBox::plain(this, wrong);
        return;
    }
    load_spisok(conversion_.Spisok_main, list_path(command.dialect));
    run_conversion(command.dialect);
    emit quitRequested(0);
}

// --- settings ---

void Tzanver_main::load_paths() {
    const StoredPaths paths = read_paths(program_folder_);
    ui_->work_path->setText(paths.work_path);
    ui_->source_path->setText(paths.source_path);
    ui_->ssl_path->setText(paths.ssl_path);
}

void Tzanver_main::save_paths() {
    write_paths(program_folder_, {ui_->work_path->text(), ui_->source_path->text(), ui_->ssl_path->text()});
}

void Tzanver_main::source_pathExit() { handle([this] { save_paths(); }); }
void Tzanver_main::ssl_pathExit() { handle([this] { save_paths(); }); }
void Tzanver_main::work_pathExit() { handle([this] { save_paths(); }); }

// --- conversions and the editor ---

void Tzanver_main::ipp_bis_convClick() { handle([this] { convert_source(Dialect::ipp); }); }
void Tzanver_main::ruby_bis_convClick() { handle([this] { convert_source(Dialect::ruby); }); }
void Tzanver_main::red_spisok_ippClick() { handle([this] { edit_list(Dialect::ipp); }); }
void Tzanver_main::red_spisok_rubyClick() { handle([this] { edit_list(Dialect::ruby); }); }

void Tzanver_main::convert_source(Dialect dialect) {
    save_paths();
    load_spisok(conversion_.Spisok_main, list_path(dialect));
    run_conversion(dialect);
}

std::string Tzanver_main::list_path(Dialect dialect) const {
    return to_engine_path(program_folder_) + std::string(list_file_name(dialect));
}

void Tzanver_main::run_conversion(Dialect dialect) {
    // The paths as they stand when the run starts; the fields stay usable meanwhile.
    const RunPaths paths{to_engine_path(ui_->source_path->text()), to_engine_path(ui_->ssl_path->text())};
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(running_);
    convert(dialect, conversion_, paths, *this);
}

void Tzanver_main::edit_list(Dialect dialect) {
    save_paths();
    show_redupr(this, dialect, program_folder_);
}

// --- file picker and dropped files ---

void Tzanver_main::SpeedButton1Click() {
    handle([this] {
        const FileDialog::Request request{QStringLiteral("Выбор файла"), ui_->work_path->text(), last_picked_,
                                          picker_filters()};
        const QString picked = FileDialog::getOpenFileName(this, request);
        if (!picked.isEmpty()) {
            last_picked_ = picked;
            take_file(picked);
        }
        save_paths();  // also when cancelled
    });
}

void Tzanver_main::take_file(const QString& file) {
    const QFileInfo info(file);
    const QString full = QDir::toNativeSeparators(info.absoluteFilePath());
    ui_->source_path->setText(full);
    ui_->ssl_path->setText(full + QStringLiteral(".ssl"));
    ui_->work_path->setText(with_trailing_separator(QDir::toNativeSeparators(info.absolutePath())));
}

void Tzanver_main::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.constFirst().isLocalFile()) event->acceptProposedAction();
}

void Tzanver_main::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.constFirst().isLocalFile()) return;
    event->acceptProposedAction();
    const QString file = urls.constFirst().toLocalFile();
    handle([this, &file] {
        take_file(file);
        save_paths();
    });
}

// --- contact label ---

void Tzanver_main::show_contact(bool hovered) {
    QPalette palette = ui_->contact->palette();
    palette.setColor(QPalette::WindowText, hovered ? contact_green : contact_purple);
    ui_->contact->setPalette(palette);
    QFont font = ui_->contact->font();
    font.setBold(true);
    font.setUnderline(hovered);
    ui_->contact->setFont(font);
    contact_hovered_ = hovered;
}

void Tzanver_main::contactClick() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(ZANVER_CONTACT_ADDRESS)));
}

bool Tzanver_main::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusOut: {
        // Leaving a field for another part of the window; switching programs or opening a
        // menu is no leave.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (closing_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        if (watched == ui_->source_path) source_pathExit();
        else if (watched == ui_->ssl_path) ssl_pathExit();
        else if (watched == ui_->work_path) work_pathExit();
        break;
    }
    case QEvent::Enter:
    case QEvent::MouseMove: {
        // Decided by where the cursor is, so a move the label passes on to its parent
        // does not count as a move elsewhere.
        const QPointF cursor = event->type() == QEvent::MouseMove
                                   ? static_cast<QMouseEvent*>(event)->globalPosition()
                                   : static_cast<QEnterEvent*>(event)->globalPosition();
        const bool over_contact = childAt(mapFromGlobal(cursor.toPoint())) == ui_->contact;
        if (over_contact != contact_hovered_) show_contact(over_contact);
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == ui_->contact && mouse->button() == Qt::LeftButton &&
            ui_->contact->rect().contains(mouse->position().toPoint()))
            contactClick();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// --- closing ---

void Tzanver_main::closeEvent(QCloseEvent* event) {
    if (running_) {
        // The run goes on to its end and writes its output; the window closes after it.
        close_pending_ = true;
        event->ignore();
        return;
    }
    closing_ = true;
    QWidget::closeEvent(event);
}

// Enter and Return press the focused button, as Space does.
void Tzanver_main::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button && button->isEnabled() && button->isVisible() && !event->isAutoRepeat()) button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- the run's host ---

void Tzanver_main::begin_busy() {
    ui_->vis->setText(QString::fromUtf8(busy_text));
    set_action_buttons_enabled(false);
    emit runStarted();
    QCoreApplication::processEvents();
    events_pacer_.restart();
    if (events_hook_) events_hook_();
}

void Tzanver_main::process_events() {
    // Cheap on most lines: events are processed only when the interval has passed.
    if (!events_pacer_.due()) return;
    QCoreApplication::processEvents();
    events_pacer_.restart();
    if (events_hook_) events_hook_();
}

void Tzanver_main::set_progress_maximum(std::size_t maximum) { ui_->Gauge1->setMaximum(maximum); }
void Tzanver_main::set_progress(std::size_t position) { ui_->Gauge1->setPosition(position); }
bool Tzanver_main::debug() { return ui_->otladka->isChecked(); }

void Tzanver_main::end_busy() {
    ui_->Gauge1->setPosition(0);
    ui_->vis->clear();
    set_action_buttons_enabled(true);
    emit runFinished();
}

void Tzanver_main::set_action_buttons_enabled(bool enabled) {
    // A disabled button passes the focus on to the next part of the window, a path field
    // among them, and leaving that field would store the paths. While the buttons are off
    // the window itself holds the focus; afterwards the button gets it back, unless the
    // user has put it elsewhere meanwhile.
    const QList<QWidget*> buttons{ui_->ipp_bis_conv, ui_->ruby_bis_conv, ui_->red_spisok_ipp, ui_->red_spisok_ruby,
                                  ui_->SpeedButton1};
    if (!enabled && buttons.contains(focusWidget())) {
        focus_before_run_ = focusWidget();
        setFocus(Qt::OtherFocusReason);
    }
    for (QWidget* button : buttons) button->setEnabled(enabled);
    if (enabled && focus_before_run_) {
        if (focusWidget() == this || focusWidget() == nullptr) focus_before_run_->setFocus(Qt::OtherFocusReason);
        focus_before_run_.clear();
    }
}

}  // namespace zanver::ui
