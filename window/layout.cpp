/*
 * Holds both forms' control tables as constexpr arrays and gives them out through function-local
 * statics, so each Form is built once on its first call and its span points into storage that
 * lasts for the whole program. Each row gives the id, name, kind, caption, 96-DPI place, the id of
 * the frame drawn around it, the hidden flag and, in the editor, the list edge. The program
 * label's caption joins the ZANVER_VERSION literal at compile time.
 */
#include "window/layout.h"

#include <array>

namespace zanver::window {

namespace {

using enum ControlKind;

// clang-format off
constexpr std::array<Control, 17> main_controls{{
    {main_ids::red_spisok_ruby, "red_spisok_ruby", push_button, "Ruby",                   {111, 117, 60, 25},  0, false},
    {main_ids::ipp_bis_conv,    "ipp_bis_conv",    push_button, "ipp >> BIS",             {8, 146, 97, 25},    0, false},
    {main_ids::source_path,     "source_path",     field,       "",                       {8, 21, 375, 23},    0, false},
    {main_ids::ssl_path,        "ssl_path",        field,       "",                       {8, 64, 401, 23},    0, false},
    {main_ids::ruby_bis_conv,   "ruby_bis_conv",   push_button, "Ruby >> BIS",            {8, 117, 97, 25},    0, false},
    {main_ids::red_spisok_ipp,  "red_spisok_ipp",  push_button, "ipp",                    {111, 146, 60, 25},  0, false},
    {main_ids::otladka,         "otladka",         check_box,   "Отладка",                {8, 93, 120, 20},    0, false},
    {main_ids::source_label,    "source_label",    label,       "Исходный файл:",         {8, 5, 200, 16},     0, false},
    {main_ids::SpeedButton1,    "SpeedButton1",    picker,      "",                       {386, 21, 23, 23},   0, false},
    {main_ids::ssl_label,       "ssl_label",       label,       "Конвертированный файл:", {8, 48, 200, 16},    0, false},
    {main_ids::program_label,   "program_label",   label,       "Программа: zanver v" ZANVER_VERSION,
                                                                                          {190, 109, 209, 18}, main_ids::AboutGrid, false},
    {main_ids::contact,         "contact",         link,        "",                       {190, 137, 209, 18}, main_ids::AboutGrid, false},
    {main_ids::AboutGrid,       "AboutGrid",       frame,       "",                       {180, 91, 229, 80},  0, false},
    {main_ids::vis,             "vis",             status,      "",                       {8, 174, 401, 15},   0, false},
    {main_ids::Gauge1,          "Gauge1",          gauge,       "",                       {8, 191, 401, 11},   0, false},
    // The file picker's start folder.
    {main_ids::work_label,      "work_label",      label,       "Рабочая папка:",         {8, 92, 100, 16},    0, true},
    {main_ids::work_path,       "work_path",       field,       "",                       {110, 90, 60, 23},   0, true},
}};

// The fields, the table and the group box take the right list edge and widen with the list, while
// the buttons take the left edge and shift: with a list 20 pixels wider, Dobavit moves from x 316
// to 336 and narrows from 76 to 56, so its right edge stays at 392; bis_vv widens from 148 to 168.
// Izmen is the only hidden row.
constexpr std::array<Control, 10> editor_controls{{
    {editor_ids::ipp_vv,      "ipp_vv",      field,       "",          {16, 18, 132, 24},  editor_ids::GroupBox1, false},
    {editor_ids::bis_vv,      "bis_vv",      field,       "",          {152, 18, 148, 24}, editor_ids::GroupBox1, false, ListEdge::right},
    {editor_ids::Dobavit,     "Dobavit",     push_button, "Добавить",  {316, 12, 76, 25},  0, false, ListEdge::left},
    {editor_ids::Zakrit,      "Zakrit",      push_button, "Закрыть",   {316, 239, 76, 25}, 0, false, ListEdge::left},
    {editor_ids::Udalit,      "Udalit",      push_button, "Удалить",   {316, 76, 76, 25},  0, false, ListEdge::left},
    {editor_ids::Zamenit,     "Zamenit",     push_button, "Заменить",  {316, 44, 76, 25},  0, false, ListEdge::left},
    {editor_ids::Spisok,      "Spisok",      table,       "",          {8, 56, 300, 208},  0, false, ListEdge::right},
    {editor_ids::save_spisok, "save_spisok", push_button, "Сохранить", {316, 207, 76, 25}, 0, false, ListEdge::left},
    {editor_ids::GroupBox1,   "GroupBox1",   frame,       "",          {8, 4, 300, 46},    0, false, ListEdge::right},
    {editor_ids::Izmen,       "Izmen",       push_button, "Изменить",  {316, 108, 76, 25}, 0, true, ListEdge::left},
}};
// clang-format on

}  // namespace

// The 417 by 208 client area leaves an 8-pixel margin: Gauge1 reaches x 8 + 401 = 409 and ends at
// y 191 + 11 = 202.
const Form& main_form() {
    static const Form form{"Перевод скриптов Fallout 2 в формат BIS", 417, 208, main_controls};
    return form;
}

// At 400 by 272 the buttons end at x 316 + 76 = 392 and Zakrit at y 239 + 25 = 264, which again
// leaves 8 pixels.
const Form& editor_form() {
    static const Form form{"Редактор списка замен", 400, 272, editor_controls};
    return form;
}

}  // namespace zanver::window
