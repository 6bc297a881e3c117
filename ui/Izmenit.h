#pragma once
// Unit Izmenit ("change"): the replacement list editor.
#include <QDialog>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "core/dialect.h"
#include "core/replacement_list.h"
#include "core/text_buffer.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zanver::ui {

class SpisokTable;

// The replacement list editor: loads the dialect's list file into a two-column table,
// lets the user add, change, replace and delete entries, and saves the list longest
// find text first. Row 0 of the table holds the headings; rows 1 to N the entries.
class Tzanver_redupr : public QDialog {
    Q_OBJECT

public:
    // An editor for `dialect`'s list file in `program_folder` (ending in a separator).
    Tzanver_redupr(QWidget* parent, Dialect dialect, const QString& program_folder);
    ~Tzanver_redupr() override;

    // Used-row counter: table rows in use, the heading row included (N + 1 for N entries).
    int used_rows() const { return used_rows_; }
    // Full path of the list file this editor reads and writes.
    QString list_file_path() const { return list_file_path_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_form();
    void set_headings();
    void set_row(int row, const Entry& entry);
    Entry entry_at(int row) const;
    std::vector<Entry> entries() const;
    bool entry_selected() const;
    // The bytes a field's text is written as; nothing (and a message) when the code page
    // cannot hold it. A text left as the last change loaded it keeps that entry's bytes.
    std::optional<std::string> field_bytes(const QLineEdit* field, const std::string& loaded) const;
    std::optional<Entry> typed_entry();
    void empty_fields();
    bool save();

    // Event handlers.
    void FormActivate();
    void load_spisok(const std::string& file_name);
    void DobavitClick();
    void Klik_v_Spiske();
    void IzmenClick();
    void ZamenitClick();
    void UdalitClick();
    void save_spisokClick();
    void ZakritClick();
    void SpisokClick();
    void all_vvChange();
    void Kn_control();

    Dialect dialect_;                // which list this editor keeps
    QString list_file_path_;         // the dialect's list file in the program folder
    std::string list_file_name_;     // the same as the file system takes it
    bool activated_ = false;         // FormActivate has run for this opening
    int used_rows_ = 1;              // used-row counter, heading row included
    Entry loaded_entry_;             // bytes of the entry the last change put into the fields
    zanver::TextBuffer temp1;        // lines of the list file being read or written

    QGroupBox* GroupBox1 = nullptr;  // frame of the two input fields
    QLineEdit* ipp_vv = nullptr;     // find text being entered
    QLineEdit* bis_vv = nullptr;     // replacement text being entered
    SpisokTable* Spisok = nullptr;   // the list; row 0 is the heading row
    QPushButton* save_spisok = nullptr;  // "Сохранить": save
    QPushButton* Dobavit = nullptr;  // "Добавить": add
    QPushButton* Zamenit = nullptr;  // "Заменить": replace the selected entry
    QPushButton* Udalit = nullptr;   // "Удалить": delete the selected entry
    QPushButton* Izmen = nullptr;    // "Изменить", never visible: load the selected entry into the fields
    QPushButton* Zakrit = nullptr;   // "Закрыть": save if allowed, then close
};

// Creates the editor for the dialect's list file in `program_folder` (ending in a
// separator), shows it modally and destroys it after it closes.
void show_redupr(QWidget* parent, Dialect dialect, const QString& program_folder);

}  // namespace zanver::ui
