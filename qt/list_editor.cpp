#include "qt/list_editor.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <algorithm>
#include <optional>

#include "qt/engine_path.h"
#include "qt/fixed_pitch_font.h"
#include "qt/form.h"
#include "qt/qt_text.h"

namespace zanver::qt {

constexpr int row_height = window::editor_row_height;
constexpr int find_column_width = window::editor_find_column_width;
constexpr int replace_column_width = window::editor_replace_column_width;

// The table's heading strip. A style's header sections keep a margin above and below their
// text that a 16-pixel strip has no room for, so the descenders of "ipp|Ruby" would be cut:
// the strip draws the section's frame by the style and the text itself, centred in the whole
// height.
class HeadingStrip : public QHeaderView {
public:
    explicit HeadingStrip(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    // The rectangle a section's text is drawn in.
    QRect text_rect(const QRect& section) const { return section.adjusted(3, 0, -2, 0); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid()) return;
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        option.state |= QStyle::State_Enabled;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        const QString text =
            model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
        painter->save();
        painter->setFont(font());
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->setClipRect(rect);
        painter->drawText(text_rect(rect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }
};

// The editor's table. Its heading row stays in place above the entries, and the table
// can scroll any entry up to just below it, also one near the end of the list. It is one
// stop of the keyboard order, and its highlight is always the current row, which only
// clicks on a row and the cursor keys move.
class SpisokTable : public QTableWidget {
public:
    explicit SpisokTable(QWidget* parent) : QTableWidget(parent) {
        setTabKeyNavigation(false);
        setHorizontalHeader(new HeadingStrip(this));
    }

    // As wide as the two columns, the scroll bar and the frame.
    QSize sizeHint() const override {
        return {2 * frameWidth() + find_column_width + replace_column_width + verticalScrollBar()->sizeHint().width(),
                QTableWidget::sizeHint().height()};
    }

    // Typing a letter selects nothing: Udalit acts on the row the user chose.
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
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override {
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

    // The focused table shows it: a dotted frame around the current row.
    void paintEvent(QPaintEvent* event) override {
        QTableWidget::paintEvent(event);
        if (!hasFocus() || !currentIndex().isValid()) return;
        const int row = currentIndex().row();
        const QRect first = visualRect(model()->index(row, 0));
        const QRect last = visualRect(model()->index(row, columnCount() - 1));
        const QRect frame = first.united(last).adjusted(0, 0, -1, -1);
        if (!frame.isValid()) return;
        QPainter painter(viewport());
        const bool highlighted = selectionModel()->isRowSelected(row, QModelIndex());
        painter.setPen(QPen(palette().color(highlighted ? QPalette::HighlightedText : QPalette::Text), 1, Qt::DotLine));
        painter.drawRect(frame);
    }

    void focusInEvent(QFocusEvent* event) override {
        QTableWidget::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QTableWidget::focusOutEvent(event);
        viewport()->update();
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

ListEditor::ListEditor(QWidget* parent, Dialect dialect, const QString& program_folder, Dialogs& dialogs)
    : QDialog(parent),
      dialogs_(dialogs),
      behaviour_(static_cast<window::EditorView&>(*this), dialect,
                 to_engine_path(with_trailing_separator(program_folder))) {
    set_up();
}

ListEditor::~ListEditor() = default;

void ListEditor::set_up() {
    setObjectName(QStringLiteral("zanver_redupr"));
    const BuiltForm form =
        qt::build_form(*this, window::editor_form(), [](QWidget* parent) { return new SpisokTable(parent); });
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);
    GroupBox1 = form.get<QGroupBox>(window::editor_ids::GroupBox1);
    ipp_vv = form.get<QLineEdit>(window::editor_ids::ipp_vv);
    bis_vv = form.get<QLineEdit>(window::editor_ids::bis_vv);
    Spisok = form.get<SpisokTable>(window::editor_ids::Spisok);
    save_spisok = form.get<QPushButton>(window::editor_ids::save_spisok);
    Dobavit = form.get<QPushButton>(window::editor_ids::Dobavit);
    Zamenit = form.get<QPushButton>(window::editor_ids::Zamenit);
    Udalit = form.get<QPushButton>(window::editor_ids::Udalit);
    Izmen = form.get<QPushButton>(window::editor_ids::Izmen);
    Zakrit = form.get<QPushButton>(window::editor_ids::Zakrit);

    const QFont fixed_font = fixed_pitch_font(12);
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
    Spisok->viewport()->installEventFilter(this);

    // Nothing is usable before the list is loaded, but closing.
    ListEditor::show_parts(window::EditorPart::rows | window::EditorPart::buttons);
    ipp_vv->setFocus();

    connect(Dobavit, &QPushButton::clicked, this, [this] { behaviour_.DobavitClick(); });
    connect(Izmen, &QPushButton::clicked, this, [this] { behaviour_.IzmenClick(); });
    connect(Zamenit, &QPushButton::clicked, this, [this] { behaviour_.ZamenitClick(); });
    connect(Udalit, &QPushButton::clicked, this, [this] { behaviour_.UdalitClick(); });
    connect(save_spisok, &QPushButton::clicked, this, [this] { behaviour_.save_spisokClick(); });
    connect(Zakrit, &QPushButton::clicked, this, [this] { behaviour_.ZakritClick(); });
    const auto clicked = [this](int row) {
        if (!drawing_) behaviour_.SpisokClick(row);
    };
    connect(Spisok, &QTableWidget::cellClicked, this, clicked);
    connect(Spisok, &QTableWidget::currentCellChanged, this, clicked);
    connect(ipp_vv, &QLineEdit::textChanged, this, [this] {
        if (!drawing_) behaviour_.ipp_vvChange(field_text(ipp_vv));
    });
    connect(bis_vv, &QLineEdit::textChanged, this, [this] {
        if (!drawing_) behaviour_.bis_vvChange(field_text(bis_vv));
    });
}

void ListEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    // Loading waits until the window is up, so a failure box appears over the editor.
    QMetaObject::invokeMethod(
        this, [this] { behaviour_.FormActivate(); }, Qt::QueuedConnection);
}

void ListEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Esc does nothing: the editor closes by Zakrit or by its close box only.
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
    default: QDialog::keyPressEvent(event);
    }
}

bool ListEditor::eventFilter(QObject* watched, QEvent* event) {
    // The first click of a double click has already made its row the current one.
    if (watched == Spisok->viewport() && event->type() == QEvent::MouseButtonDblClick) behaviour_.Klik_v_Spiske();
    return QDialog::eventFilter(watched, event);
}

window::FieldText ListEditor::field_text(const QLineEdit* field) {
    const std::optional<std::string> bytes = to_code_page(field->text());
    return bytes ? window::FieldText{*bytes, true} : window::FieldText{{}, false};
}

// --- drawing the behaviour's state ---

void ListEditor::show_parts(window::EditorParts parts) {
    using window::EditorPart;
    drawing_ = true;
    if (has(parts, EditorPart::rows)) show_rows();
    if (has(parts, EditorPart::rows) || has(parts, EditorPart::selection)) show_selection();
    if (has(parts, EditorPart::fields)) show_fields();
    if (has(parts, EditorPart::buttons)) show_buttons();
    drawing_ = false;
}

void ListEditor::show_rows() {
    const std::vector<Entry>& rows = behaviour_.rows();
    Spisok->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const Entry& entry = rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < 2; ++column) {
            // The headings are the program's own text; the entries are the list file's bytes.
            const std::string& bytes = column == 0 ? entry.find : entry.replace;
            const QString text = row == 0 ? QString::fromUtf8(bytes) : from_code_page(bytes);
            QTableWidgetItem* cell = Spisok->item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setFlags(row == 0 ? Qt::NoItemFlags : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                Spisok->setItem(row, column, cell);
            }
            if (cell->text() != text) cell->setText(text);
            if (row == 0) {
                // The heading row is shown in the fixed header strip above the entries.
                QTableWidgetItem* heading = Spisok->horizontalHeaderItem(column);
                if (!heading) Spisok->setHorizontalHeaderItem(column, heading = new QTableWidgetItem);
                if (heading->text() != text) heading->setText(text);
            }
        }
    }
}

void ListEditor::show_selection() {
    if (behaviour_.entry_selected()) {
        if (Spisok->currentRow() != behaviour_.selected_row()) Spisok->setCurrentCell(behaviour_.selected_row(), 0);
    } else if (Spisok->currentIndex().isValid()) {
        Spisok->setCurrentIndex(QModelIndex());
    }
}

void ListEditor::show_fields() {
    // A field that holds text the code page cannot hold keeps it for the user to fix.
    for (QLineEdit* field : {ipp_vv, bis_vv}) {
        const window::FieldText& text = field == ipp_vv ? behaviour_.ipp_vv() : behaviour_.bis_vv();
        if (!text.held) continue;
        const QString shown = from_code_page(text.bytes);
        if (field->text() != shown) field->setText(shown);
    }
}

void ListEditor::show_buttons() {
    const window::EditorButtons& buttons = behaviour_.buttons();
    Dobavit->setEnabled(buttons.Dobavit);
    Zamenit->setEnabled(buttons.Zamenit);
    Udalit->setEnabled(buttons.Udalit);
    Izmen->setEnabled(buttons.Izmen);
    save_spisok->setEnabled(buttons.save_spisok);
}

void ListEditor::show_row_at_top(int row) { Spisok->show_row_at_top(row); }

void ListEditor::focus(window::EditorField field) {
    (field == window::EditorField::ipp_vv ? ipp_vv : bis_vv)->setFocus();
}

void ListEditor::close_editor() { accept(); }

void ListEditor::show_error(const std::string& message) { dialogs_.error(this, message); }

void ListEditor::show_message(const std::string& text) { dialogs_.plain(this, text); }

void show_list_editor(QWidget* parent, Dialect dialect, const QString& program_folder, Dialogs& dialogs) {
    ListEditor editor(parent, dialect, program_folder, dialogs);
    editor.exec();
}

}  // namespace zanver::qt
