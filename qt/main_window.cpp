#include "qt/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include "qt/engine_path.h"
#include "qt/form.h"
#include "qt/gauge.h"
#include "qt/list_editor.h"
#include "window/contact.h"

namespace zanver::qt {

namespace {

const QColor contact_purple(0x80, 0x00, 0x80);
const QColor contact_green(0x00, 0x80, 0x00);

QString default_program_folder() {
    return with_trailing_separator(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

// "Description (patterns)", as the Qt file dialog takes a filter. A description that
// already shows its patterns is taken as it is; "*.*" means every file, also one without
// a dot in its name.
QString qt_filter(const window::FileFilter& filter) {
    QString description = QString::fromStdString(filter.description);
    if (description.endsWith(QLatin1Char(')'))) return description;
    QStringList patterns;
    for (const std::string& pattern : filter.patterns)
        patterns << (pattern == "*.*" ? QStringLiteral("*") : QString::fromStdString(pattern));
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void set_field(QLineEdit* field, const std::string& value) {
    const QString text = from_engine_path(value);
    if (field->text() != text) field->setText(text);
}

}  // namespace

struct MainWindow::Controls {
    explicit Controls(const BuiltForm& form)
        : ruby_bis_conv(form.get<QPushButton>(window::main_ids::ruby_bis_conv)),
          ipp_bis_conv(form.get<QPushButton>(window::main_ids::ipp_bis_conv)),
          red_spisok_ruby(form.get<QPushButton>(window::main_ids::red_spisok_ruby)),
          red_spisok_ipp(form.get<QPushButton>(window::main_ids::red_spisok_ipp)),
          contact(form.get<QLabel>(window::main_ids::contact)),
          SpeedButton1(form.get<QToolButton>(window::main_ids::SpeedButton1)),
          source_path(form.get<QLineEdit>(window::main_ids::source_path)),
          ssl_path(form.get<QLineEdit>(window::main_ids::ssl_path)),
          work_path(form.get<QLineEdit>(window::main_ids::work_path)),
          otladka(form.get<QCheckBox>(window::main_ids::otladka)),
          vis(form.get<QLabel>(window::main_ids::vis)),
          Gauge1(form.get<Gauge>(window::main_ids::Gauge1)) {}

    QPushButton* ruby_bis_conv;
    QPushButton* ipp_bis_conv;
    QPushButton* red_spisok_ruby;
    QPushButton* red_spisok_ipp;
    QLabel* contact;
    QToolButton* SpeedButton1;
    QLineEdit* source_path;
    QLineEdit* ssl_path;
    QLineEdit* work_path;
    QCheckBox* otladka;
    QLabel* vis;
    Gauge* Gauge1;
};

MainWindow::MainWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), behaviour_(static_cast<window::MainView&>(*this)) {
    setObjectName(QStringLiteral("Tzanver_main"));
    ui_ = std::make_unique<Controls>(build_form(*this, window::main_form()));
    // Fixed single border: system menu and minimise box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    ui_->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    ui_->contact->setText(QString::fromUtf8(window::contact_name()));
    show_contact(false);
    // The label is as wide as its text, so the pointer reacts over the name only.
    const QRect room = ui_->contact->geometry();
    ui_->contact->resize(std::min(room.width(), ui_->contact->sizeHint().width()), room.height());
    MainWindow::show_parts(window::MainPart::fields | window::MainPart::debug);

    connect(ui_->ipp_bis_conv, &QPushButton::clicked, this, [this] { behaviour_.ipp_bis_convClick(); });
    connect(ui_->ruby_bis_conv, &QPushButton::clicked, this, [this] { behaviour_.ruby_bis_convClick(); });
    connect(ui_->red_spisok_ipp, &QPushButton::clicked, this, [this] { behaviour_.red_spisok_ippClick(); });
    connect(ui_->red_spisok_ruby, &QPushButton::clicked, this, [this] { behaviour_.red_spisok_rubyClick(); });
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, [this] { behaviour_.SpeedButton1Click(); });
    connect(ui_->otladka, &QCheckBox::toggled, this, [this](bool checked) { behaviour_.otladkaClick(checked); });
    const auto follow = [this](QLineEdit* field, void (window::Tzanver_main::*change)(const std::string&)) {
        connect(field, &QLineEdit::textChanged, this, [this, change](const QString& text) {
            if (!drawing_) (behaviour_.*change)(to_engine_path(text));
        });
    };
    follow(ui_->source_path, &window::Tzanver_main::source_pathChange);
    follow(ui_->ssl_path, &window::Tzanver_main::ssl_pathChange);
    follow(ui_->work_path, &window::Tzanver_main::work_pathChange);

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

MainWindow::~MainWindow() {
    closing_ = true;  // widgets losing focus while they go are no "leave"
}

void MainWindow::setProgramFolder(const QString& folder) { behaviour_.set_program_folder(to_engine_path(folder)); }

void MainWindow::setCommandLine(std::vector<std::string> arguments) {
    behaviour_.set_command_line(std::move(arguments));
}

// --- start-up ---

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    maybe_activate();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) maybe_activate();
}

// Once per start, when the window is first shown (or first restored, when started
// minimised); queued, so that a batch run ends the event loop it runs in.
void MainWindow::maybe_activate() {
    if (activated_ || !isVisible() || isMinimized()) return;
    activated_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (behaviour_.program_folder().empty()) setProgramFolder(default_program_folder());
            behaviour_.FormActivate();
            emit formActivated();
        },
        Qt::QueuedConnection);
}

// --- what the behaviour asks for ---

void MainWindow::show_error(const std::string& message) { dialogs_.error(this, message); }

void MainWindow::show_message(const std::string& text) { dialogs_.plain(this, text); }

void MainWindow::show_parts(window::MainParts parts) {
    using window::MainPart;
    const window::MainState& state = behaviour_.state();
    if (has(parts, MainPart::fields)) {
        drawing_ = true;
        set_field(ui_->work_path, state.work_path);
        set_field(ui_->source_path, state.source_path);
        set_field(ui_->ssl_path, state.ssl_path);
        drawing_ = false;
    }
    if (has(parts, MainPart::debug) && ui_->otladka->isChecked() != state.otladka)
        ui_->otladka->setChecked(state.otladka);
    if (has(parts, MainPart::gauge)) {
        ui_->Gauge1->setMaximum(state.gauge_maximum);
        ui_->Gauge1->setPosition(state.gauge_position);
    }
    if (has(parts, MainPart::busy)) {
        ui_->vis->setText(QString::fromUtf8(state.vis));
        set_action_buttons_enabled(state.actions_enabled());
        // A run starts once, also when its status changes on the way (a close during it).
        if (state.busy && !busy_shown_)
            emit runStarted();
        else if (!state.busy)
            emit runFinished();
        busy_shown_ = state.busy;
    }
    if (has(parts, MainPart::contact)) show_contact(state.contact_hovered);
}

std::optional<std::string> MainWindow::pick_file(const window::FileRequest& request) {
    QStringList filters;
    for (const window::FileFilter& filter : request.filters) filters << qt_filter(filter);
    const QString picked =
        dialogs_.open_file(this, {QString::fromUtf8(request.title), from_engine_path(request.directory),
                                  from_engine_path(request.selected_file), filters});
    if (picked.isEmpty()) return std::nullopt;
    return to_engine_path(picked);
}

void MainWindow::open_editor(Dialect dialect, const std::string& program_folder) {
    show_list_editor(this, dialect, from_engine_path(program_folder), dialogs_);
}

void MainWindow::process_events() { QCoreApplication::processEvents(); }

bool MainWindow::open_link(const std::string& link) { return dialogs_.open_link(QString::fromUtf8(link)); }

void MainWindow::copy_text(const std::string& text) { dialogs_.copy_text(QString::fromUtf8(text)); }

void MainWindow::quit(int exit_status) { emit quitRequested(exit_status); }

void MainWindow::close_window() { close(); }

// --- file drops ---

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.constFirst().isLocalFile()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.constFirst().isLocalFile()) return;
    event->acceptProposedAction();
    behaviour_.file_dropped(to_engine_path(urls.constFirst().toLocalFile()));
}

// --- contact label ---

void MainWindow::show_contact(bool hovered) {
    QPalette palette = ui_->contact->palette();
    palette.setColor(QPalette::WindowText, hovered ? contact_green : contact_purple);
    ui_->contact->setPalette(palette);
    QFont font = ui_->contact->font();
    font.setBold(true);
    font.setUnderline(hovered);
    ui_->contact->setFont(font);
}

bool MainWindow::over_contact_text(const QPoint& point) const {
    const QLabel* label = ui_->contact;
    if (childAt(point) != label) return false;
    const QRect text =
        QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                            QFontMetrics(label->font()).size(Qt::TextSingleLine, label->text()), label->contentsRect());
    return text.contains(label->mapFrom(this, point));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusOut: {
        // Leaving a field for another part of the window; switching programs or opening a
        // menu is no leave.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (closing_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        if (watched == ui_->source_path)
            behaviour_.source_pathExit();
        else if (watched == ui_->ssl_path)
            behaviour_.ssl_pathExit();
        else if (watched == ui_->work_path)
            behaviour_.work_pathExit();
        break;
    }
    case QEvent::Enter:
    case QEvent::MouseMove: {
        // Decided by where the cursor is, so a move the label passes on to its parent
        // does not count as a move elsewhere.
        const QPointF cursor = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(event)->globalPosition()
                                                                  : static_cast<QEnterEvent*>(event)->globalPosition();
        behaviour_.contact_hover(over_contact_text(mapFromGlobal(cursor.toPoint())));
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == ui_->contact && mouse->button() == Qt::LeftButton &&
            over_contact_text(ui_->contact->mapTo(this, mouse->position().toPoint())))
            behaviour_.contactClick();
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// --- closing ---

void MainWindow::closeEvent(QCloseEvent* event) {
    // During a run the run goes on to its end and writes its output; the window closes after it.
    if (!behaviour_.FormCloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    QWidget::closeEvent(event);
}

// Enter and Return press the focused button, as Space does.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button && button->isEnabled() && button->isVisible() && !event->isAutoRepeat()) button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::set_action_buttons_enabled(bool enabled) {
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

}  // namespace zanver::qt
