#include "ui/Izmenit.h"

#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <exception>

#include "io/file_error.h"
#include "io/text_files.h"
#include "io/safe_save.h"
#include "core/replacement_list.h"
#include "ui/engine_path.h"
#include "ui/fixed_pitch_font.h"
#include "ui/qt_text.h"
#include "ui/message_box.h"

namespace zanver::ui {

// The editor's table. Its heading row stays in place above the entries, and the table
// can scroll any entry up to just below it, also one near the end of the list. It is one
// stop of the keyboard order, and its highlight is always the current row, which only
// clicks on a row and the cursor keys move.
class SpisokTable : public QTableWidget {
public:
    explicit SpisokTable(QWidget* parent) : QTableWidget(parent) { setTabKeyNavigation(false); }

    // Typing a letter selects nothing: "Удалить" acts on the row the user chose.
    void keyboardSearch(const QString&) override {}

    // Scrolls so that `row` is the first row shown below the headings.
    void show_row_at_top(int row) {
        pinned_top_ = verticalHeader()->sectionPosition(row);
        updateGeometries();
        verticalScrollBar()->setValue(pinned_top_);
    }

protected:
    // A click on a row selects that row alone; a click beside the rows, or one that would
    // take the highlight off, changes nothing.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        if (!index.isValid()) return QItemSelectionModel::NoUpdate;
        if (event && event->type() == QEvent::MouseMove) return QItemSelectionModel::NoUpdate;
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (!indexAt(event->position().toPoint()).isValid()) {
            setFocus(Qt::MouseFocusReason);
            event->accept();
            return;
        }
        QTableWidget::mousePressEvent(event);
    }

    // However the current row moved, the highlight moves with it.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QTableWidget::currentChanged(current, previous);
        if (!current.isValid())
            clearSelection();
        else if (!selectionModel()->isRowSelected(current.row(), current.parent()))
            selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    void updateGeometries() override {
        QScrollBar* bar = verticalScrollBar();
        const int position = bar->value();
        QTableWidget::updateGeometries();
        if (pinned_top_ <= bar->maximum() || rowCount() == 0) return;
        // Room to keep a row at the top, but never past the last row.
        const int last_row_top = verticalHeader()->sectionPosition(rowCount() - 1);
        bar->setMaximum(std::max(bar->maximum(), std::min(pinned_top_, last_row_top)));
        bar->setValue(std::min(position, bar->maximum()));
    }

private:
    int pinned_top_ = 0;  // content position the last show_row_at_top asked for
};

namespace {

constexpr int client_width = 400;
constexpr int client_height = 272;
constexpr int row_height = 16;
constexpr int find_column_width = 140;
constexpr int replace_column_width = 139;
constexpr int bytes_role = Qt::UserRole;  // an entry cell's text exactly as the file holds it

const char* const refused_text = "Текст содержит символы, которые нельзя записать в файл списка.";

QPushButton* make_button(QWidget* parent, const char* name, const char* caption, const QRect& place) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // No button is the default: Enter presses only the focused one (see keyPressEvent).
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(place);
    return button;
}

}  // namespace

Tzanver_redupr::Tzanver_redupr(QWidget* parent, Dialect dialect, const QString& program_folder)
    : QDialog(parent), dialect_(dialect) {
    list_file_path_ = with_trailing_separator(program_folder) + QString::fromLatin1(list_file_name(dialect_).data(),
                                                   static_cast<qsizetype>(list_file_name(dialect_).size()));
    list_file_name_ = to_engine_path(list_file_path_);
    build_form();
}

Tzanver_redupr::~Tzanver_redupr() = default;

void Tzanver_redupr::build_form() {
    setObjectName(QStringLiteral("zanver_redupr"));
    setWindowTitle(QStringLiteral("Редактор списка замен"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(client_width, client_height);
    setSizeGripEnabled(false);

    const QFont fixed_font = fixed_pitch_font(12);

    Spisok = new SpisokTable(this);
    Spisok->setObjectName(QStringLiteral("Spisok"));
    Spisok->setFont(fixed_font);
    Spisok->setColumnCount(2);
    Spisok->setRowCount(1);
    Spisok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Spisok->setSelectionMode(QAbstractItemView::SingleSelection);
    Spisok->setSelectionBehavior(QAbstractItemView::SelectRows);
    Spisok->setShowGrid(true);
    Spisok->setWordWrap(false);
    Spisok->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Spisok->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Spisok->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    Spisok->verticalScrollBar()->setSingleStep(row_height);
    Spisok->verticalHeader()->hide();
    Spisok->verticalHeader()->setMinimumSectionSize(row_height);
    Spisok->verticalHeader()->setDefaultSectionSize(row_height);
    Spisok->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The heading row is row 0 of the table; it is shown in the fixed header strip, so it
    // stays above the entries while they scroll, and a click on it selects nothing.
    Spisok->setRowHidden(0, true);
    QHeaderView* headings = Spisok->horizontalHeader();
    headings->setFont(fixed_font);
    headings->setFixedHeight(row_height);
    headings->setSectionsClickable(false);
    headings->setHighlightSections(false);
    headings->setSectionResizeMode(QHeaderView::Fixed);
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Spisok->setColumnWidth(0, find_column_width);
    Spisok->setColumnWidth(1, replace_column_width);
    const int table_width = 2 * Spisok->frameWidth() + find_column_width + replace_column_width +
                            Spisok->verticalScrollBar()->sizeHint().width();
    const int table_top = 56;
    Spisok->setGeometry(8, table_top, table_width, client_height - table_top - 8);
    Spisok->viewport()->installEventFilter(this);
    set_headings();

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 4, table_width, 46);
    ipp_vv = new QLineEdit(GroupBox1);
    ipp_vv->setObjectName(QStringLiteral("ipp_vv"));
    ipp_vv->setGeometry(8, 14, find_column_width - 8, 24);
    bis_vv = new QLineEdit(GroupBox1);
    bis_vv->setObjectName(QStringLiteral("bis_vv"));
    bis_vv->setGeometry(find_column_width + 4, 14, table_width - find_column_width - 12, 24);

    const int buttons_left = 8 + table_width + 8;
    const int button_width = client_width - buttons_left - 8;
    const auto place = [&](int top) { return QRect(buttons_left, top, button_width, 25); };
    Dobavit = make_button(this, "Dobavit", "Добавить", place(12));
    Zamenit = make_button(this, "Zamenit", "Заменить", place(44));
    Udalit = make_button(this, "Udalit", "Удалить", place(76));
    Izmen = make_button(this, "Izmen", "Изменить", place(108));
    Izmen->setVisible(false);
    Izmen->setFocusPolicy(Qt::NoFocus);
    save_spisok = make_button(this, "save_spisok", "Сохранить", place(client_height - 8 - 25 - 32));
    Zakrit = make_button(this, "Zakrit", "Закрыть", place(client_height - 8 - 25));

    GroupBox1->setFocusPolicy(Qt::NoFocus);
    setTabOrder(ipp_vv, bis_vv);
    setTabOrder(bis_vv, Dobavit);
    setTabOrder(Dobavit, Zakrit);
    setTabOrder(Zakrit, Udalit);
    setTabOrder(Udalit, Zamenit);
    setTabOrder(Zamenit, Spisok);
    setTabOrder(Spisok, save_spisok);

    // Nothing is usable before the list is loaded, but closing.
    for (QPushButton* button : {Dobavit, Zamenit, Udalit, Izmen, save_spisok}) button->setEnabled(false);
    ipp_vv->setFocus();

    connect(Dobavit, &QPushButton::clicked, this, &Tzanver_redupr::DobavitClick);
    connect(Izmen, &QPushButton::clicked, this, &Tzanver_redupr::IzmenClick);
    connect(Zamenit, &QPushButton::clicked, this, &Tzanver_redupr::ZamenitClick);
    connect(Udalit, &QPushButton::clicked, this, &Tzanver_redupr::UdalitClick);
    connect(save_spisok, &QPushButton::clicked, this, &Tzanver_redupr::save_spisokClick);
    connect(Zakrit, &QPushButton::clicked, this, &Tzanver_redupr::ZakritClick);
    connect(Spisok, &QTableWidget::cellClicked, this, &Tzanver_redupr::SpisokClick);
    connect(Spisok, &QTableWidget::currentCellChanged, this, &Tzanver_redupr::SpisokClick);
    connect(ipp_vv, &QLineEdit::textChanged, this, &Tzanver_redupr::all_vvChange);
}

void Tzanver_redupr::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    // Loading waits until the window is up, so a failure box appears over the editor.
    QMetaObject::invokeMethod(this, &Tzanver_redupr::FormActivate, Qt::QueuedConnection);
}

void Tzanver_redupr::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Esc does nothing: the editor closes by "Закрыть" or by its close box only.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the focused button and nothing else.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button && button->isEnabled() && button->isVisible())
            button->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool Tzanver_redupr::eventFilter(QObject* watched, QEvent* event) {
    // The first click of a double click has already made its row the current one.
    if (watched == Spisok->viewport() && event->type() == QEvent::MouseButtonDblClick) Klik_v_Spiske();
    return QDialog::eventFilter(watched, event);
}

// Table rows.

void Tzanver_redupr::set_headings() {
    const QString find_heading = QStringLiteral("ipp|Ruby");
    const QString replace_heading = QStringLiteral("bis");
    for (int column = 0; column < 2; ++column) {
        const QString& text = column == 0 ? find_heading : replace_heading;
        auto* cell = new QTableWidgetItem(text);
        cell->setFlags(Qt::NoItemFlags);
        Spisok->setItem(0, column, cell);
        Spisok->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
    }
}

void Tzanver_redupr::set_row(int row, const Entry& entry) {
    for (int column = 0; column < 2; ++column) {
        const std::string& bytes = column == 0 ? entry.find : entry.replace;
        QTableWidgetItem* cell = Spisok->item(row, column);
        if (!cell) {
            cell = new QTableWidgetItem;
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            Spisok->setItem(row, column, cell);
        }
        cell->setText(from_code_page(bytes));
        cell->setData(bytes_role, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
}

Entry Tzanver_redupr::entry_at(int row) const {
    Entry entry;
    for (int column = 0; column < 2; ++column) {
        const QTableWidgetItem* cell = Spisok->item(row, column);
        const QByteArray bytes = cell ? cell->data(bytes_role).toByteArray() : QByteArray();
        (column == 0 ? entry.find : entry.replace).assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return entry;
}

std::vector<Entry> Tzanver_redupr::entries() const {
    std::vector<Entry> list;
    list.reserve(static_cast<std::size_t>(std::max(used_rows_ - 1, 0)));
    for (int row = 1; row < used_rows_; ++row) list.push_back(entry_at(row));
    return list;
}

bool Tzanver_redupr::entry_selected() const {
    const int row = Spisok->currentRow();
    return row >= 1 && row < used_rows_;
}

// Input fields.

std::optional<std::string> Tzanver_redupr::field_bytes(const QLineEdit* field, const std::string& loaded) const {
    const QString text = field->text();
    if (text == from_code_page(loaded)) return loaded;
    return to_code_page(text);
}

std::optional<Entry> Tzanver_redupr::typed_entry() {
    const std::optional<std::string> find = field_bytes(ipp_vv, loaded_entry_.find);
    const std::optional<std::string> replace = field_bytes(bis_vv, loaded_entry_.replace);
    if (find && replace) return Entry{*find, *replace};
    // Never written as other characters: the user sees what cannot be kept and fixes it.
    MessageBox::plain(this, QString::fromUtf8(refused_text));
    (find ? bis_vv : ipp_vv)->setFocus();
    return std::nullopt;
}

void Tzanver_redupr::empty_fields() {
    ipp_vv->clear();
    bis_vv->clear();
    loaded_entry_ = {};
}

// Handlers.

void Tzanver_redupr::FormActivate() {
    used_rows_ = 1;
    set_headings();
    load_spisok(list_file_name_);
    Spisok->setRowCount(used_rows_);
    if (used_rows_ > 1) Spisok->setCurrentCell(1, 0);
    Kn_control();
    ipp_vv->setFocus();
}

void Tzanver_redupr::load_spisok(const std::string& file_name) {
    Spisok->setRowCount(1);
    used_rows_ = 1;
    try {
        read_text_file(temp1, file_name);
    } catch (const FileError& failure) {
        MessageBox::error(this, failure);
        return;
    } catch (const std::exception& failure) {
        MessageBox::error(this, QString::fromLocal8Bit(failure.what()));
        return;
    }
    const std::vector<Entry> list = parse_spisok(temp1);
    Spisok->setRowCount(static_cast<int>(list.size()) + 1);
    for (std::size_t i = 0; i < list.size(); ++i) set_row(static_cast<int>(i) + 1, list[i]);
    used_rows_ = static_cast<int>(list.size()) + 1;
}

void Tzanver_redupr::DobavitClick() {
    const std::optional<Entry> entry = typed_entry();
    if (!entry) return;
    if (used_rows_ >= Spisok->rowCount()) Spisok->setRowCount(Spisok->rowCount() + 1);
    set_row(used_rows_, *entry);
    Spisok->show_row_at_top(used_rows_);
    empty_fields();
    ++used_rows_;
    // With no entries before, row 1 was the selected row all along; now it holds one.
    if (Spisok->currentRow() < 1) Spisok->setCurrentCell(1, 0);
    Kn_control();
    ipp_vv->setFocus();
}

void Tzanver_redupr::Klik_v_Spiske() {
    if (entry_selected()) {
        loaded_entry_ = entry_at(Spisok->currentRow());
        ipp_vv->setText(from_code_page(loaded_entry_.find));
        bis_vv->setText(from_code_page(loaded_entry_.replace));
    }
    Kn_control();
    ipp_vv->setFocus();
}

void Tzanver_redupr::IzmenClick() { Klik_v_Spiske(); }

void Tzanver_redupr::ZamenitClick() {
    if (!entry_selected()) return;
    const std::optional<Entry> entry = typed_entry();
    if (!entry) return;
    set_row(Spisok->currentRow(), *entry);
    empty_fields();
    Kn_control();
    ipp_vv->setFocus();
}

void Tzanver_redupr::UdalitClick() {
    if (!entry_selected()) return;
    const int selected = Spisok->currentRow();
    for (int row = selected; row < used_rows_ - 1; ++row) set_row(row, entry_at(row + 1));
    Spisok->removeRow(Spisok->rowCount() - 1);
    --used_rows_;
    // The same row now holds the next entry; after the last entry, the new last one.
    const int stays_on = std::min(selected, used_rows_ - 1);
    if (stays_on >= 1)
        Spisok->setCurrentCell(stays_on, 0);
    else
        Spisok->setCurrentIndex(QModelIndex());
    Kn_control();
}

bool Tzanver_redupr::save() {
    std::vector<Entry> list = entries();
    sort_spisok(list);
    for (std::size_t i = 0; i < list.size(); ++i) set_row(static_cast<int>(i) + 1, list[i]);
    temp1 = format_spisok(list);
    try {
        // The old list stays whole when saving fails; a linked list is saved where it lives.
        replace_file_bytes(list_file_name_, temp1.to_bytes(), FileFailure::cannot_create);
    } catch (const FileError& failure) {
        MessageBox::error(this, failure);
        return false;
    } catch (const std::exception& failure) {
        MessageBox::error(this, QString::fromLocal8Bit(failure.what()));
        return false;
    }
    return true;
}

void Tzanver_redupr::save_spisokClick() { save(); }

void Tzanver_redupr::ZakritClick() {
    // Keeps the editor open when saving fails, so no edits are lost.
    if (save_spisok->isEnabled() && !save()) return;
    accept();
}

void Tzanver_redupr::SpisokClick() { Kn_control(); }

void Tzanver_redupr::all_vvChange() { Kn_control(); }

void Tzanver_redupr::Kn_control() {
    const bool selected = entry_selected();
    const bool typed = !ipp_vv->text().isEmpty();
    Dobavit->setEnabled(typed);
    Zamenit->setEnabled(typed && selected);
    Udalit->setEnabled(selected);
    Izmen->setEnabled(selected);
    // Saving needs four entries or more.
    save_spisok->setEnabled(used_rows_ >= 5);
}

void show_redupr(QWidget* parent, Dialect dialect, const QString& program_folder) {
    Tzanver_redupr editor(parent, dialect, program_folder);
    editor.exec();
}

}  // namespace zanver::ui
