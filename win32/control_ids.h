#pragma once
// The identifiers of the windows' controls, named after the controls.
namespace zanver::win32 {

// Tzanver_main.
namespace main_ids {
enum : int {
    ruby_bis_conv = 1001,  // "Ruby >> BIS"
    ipp_bis_conv,          // "ipp >> BIS"
    red_spisok_ruby,       // "Ruby": edit the Ruby list
    red_spisok_ipp,        // "ipp": edit the ipp list
    AboutGrid,             // about panel
    program_label,         // "Программа: zanver v1.0"
    contact,               // the contact label
    source_label,          // "Исходный файл:"
    SpeedButton1,          // opens the file picker
    source_path,
    ssl_label,             // "Конвертированный файл:"
    ssl_path,
    work_label,            // "Рабочая папка:" (hidden)
    work_path,             // hidden
    otladka,               // "Отладка"
    vis,                   // status
    Gauge1,
};
}  // namespace main_ids

// Tzanver_redupr.
namespace editor_ids {
enum : int {
    GroupBox1 = 2001,
    ipp_vv,
    bis_vv,
    Spisok,
    save_spisok,  // "Сохранить"
    Dobavit,      // "Добавить"
    Zamenit,      // "Заменить"
    Udalit,       // "Удалить"
    Izmen,        // "Изменить", never visible
    Zakrit,       // "Закрыть"
};
}  // namespace editor_ids

}  // namespace zanver::win32
