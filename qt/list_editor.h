#pragma once
// Unit Izmenit ("change"): the replacement list editor.
#include <QDialog>
#include <QString>
#include <QWidget>
#include <string>

#include "core/dialect.h"
#include "qt/dialogs.h"
#include "window/list_editor.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zanver::qt {

class SpisokTable;

// The replacement list editor, drawn with Qt: what it does lives in window::Tzanver_redupr;
// this dialog shows its table, fields and buttons, forwards the events and shows the boxes.
// Row 0 of the table holds the headings; rows 1 to N the entries.
class ListEditor : public QDialog, private window::EditorView {
    Q_OBJECT

public:
    // An editor for `dialect`'s list file in `program_folder` (ending in a separator),
    // showing its boxes through `dialogs`, which outlives it.
    ListEditor(QWidget* parent, Dialect dialect, const QString& program_folder, Dialogs& dialogs = system_dialogs());
    ~ListEditor() override;

    // What the editor does and holds.
    const window::Tzanver_redupr& behaviour() const { return behaviour_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // EditorView: what the behaviour asks of the dialog.
    void show_error(const std::string& message) override;
    void show_message(const std::string& text) override;
    void show_parts(window::EditorParts parts) override;
    void show_row_at_top(int row) override;
    void focus(window::EditorField field) override;
    void close_editor() override;

    void set_up();
    void show_rows();
    void show_selection();
    void show_fields();
    void show_buttons();
    // A field's text as the list file would take it.
    static window::FieldText field_text(const QLineEdit* field);

    Dialogs& dialogs_;
    window::Tzanver_redupr behaviour_;
    bool drawing_ = false;    // the dialog is drawing the behaviour's state: no events back
    bool activated_ = false;  // FormActivate has run for this opening

    QGroupBox* GroupBox1 = nullptr;      // frame of the two input fields
    QLineEdit* ipp_vv = nullptr;         // find text being entered
    QLineEdit* bis_vv = nullptr;         // replacement text being entered
    SpisokTable* Spisok = nullptr;       // the list; row 0 is the heading row
    QPushButton* save_spisok = nullptr;  // saves
    QPushButton* Dobavit = nullptr;      // adds
    QPushButton* Zamenit = nullptr;      // replaces the selected entry
    QPushButton* Udalit = nullptr;       // deletes the selected entry
    QPushButton* Izmen = nullptr;        // never visible: loads the selected entry into the fields
    QPushButton* Zakrit = nullptr;       // saves if allowed, then closes
};

// Creates the editor for the dialect's list file in `program_folder` (ending in a
// separator), shows it modally and destroys it after it closes.
void show_list_editor(QWidget* parent, Dialect dialect, const QString& program_folder,
                      Dialogs& dialogs = system_dialogs());

}  // namespace zanver::qt
