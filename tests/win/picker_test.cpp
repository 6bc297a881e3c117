// The file picker: the system's open-file dialog behind its seam, and the three fields.
#include "win/file_dialog.h"
#include "tests/win/win_fixture.h"

namespace zanver::win::testing {
namespace {

using namespace main_ids;

TEST_F(WinTest, PickedFileFillsTheThreeFieldsAndIsProposedNextTime) {
    open();
    // Retyping the working folder first shows where the dialog opens: the first request below
    // carries "C:\start\" as its directory.
    retype(item(work_path), "C:\\start\\");
    // The dialog's next answer is this path, as if the user had picked it. The ssl field then gets
    // the path with ".ssl" appended, and the working folder becomes the file's folder with its
    // trailing backslash, "C:\s\".
    FileDialog::set_next_answer(L"C:\\s\\a.ipp");
    click(item(SpeedButton1));
    EXPECT_EQ(text_of(item(source_path)), "C:\\s\\a.ipp");
    EXPECT_EQ(text_of(item(ssl_path)), "C:\\s\\a.ipp.ssl");
    EXPECT_EQ(text_of(item(work_path)), "C:\\s\\");
    // The pick writes the settings at once, with all three fields under [Paths].
    EXPECT_EQ(settings(), "[Paths]\r\nWorkPath=C:\\s\\\r\nSourceFile=C:\\s\\a.ipp\r\nDestFile=C:\\s\\a.ipp.ssl\r\n");

    const FileDialog::Request first = FileDialog::last_request();
    EXPECT_EQ(first.title, L"Выбор файла");
    EXPECT_EQ(first.directory, L"C:\\start\\");
    // No file has been picked before, so none is preselected.
    EXPECT_EQ(first.selected_file, L"");
    const std::vector<std::pair<std::wstring, std::wstring>> filters{
        {L"Исходники скриптов Fallout 2", L"*ipp;*.ssl"},
        {L"Текстовые файлы  (*.txt)", L"*.txt"},
        {L"Все файлы", L"*.*"}};
    EXPECT_EQ(first.filters, filters);
    // Resizable, no read-only box; a missing file is accepted, no extension is added, and
    // the current folder follows the dialog.
    EXPECT_TRUE(first.flags & OFN_ENABLESIZING);
    EXPECT_TRUE(first.flags & OFN_HIDEREADONLY);
    for (DWORD refused : {DWORD{OFN_FILEMUSTEXIST}, DWORD{OFN_PATHMUSTEXIST}, DWORD{OFN_NOCHANGEDIR},
                          DWORD{OFN_READONLY}, DWORD{OFN_ALLOWMULTISELECT}})
        EXPECT_FALSE(first.flags & refused) << refused;

    // A cancelled second dialog still records its request. That request proposes the file picked
    // last and opens in that file's folder.
    FileDialog::set_next_answer(std::nullopt);
    click(item(SpeedButton1));
    EXPECT_EQ(FileDialog::last_request().selected_file, L"C:\\s\\a.ipp");
    EXPECT_EQ(FileDialog::last_request().directory, L"C:\\s\\");
}

TEST_F(WinTest, CancellingThePickerChangesNoFieldButStoresTheSettings) {
    open();
    retype(item(source_path), "typed.ipp");
    FileDialog::set_next_answer(std::nullopt);
    click(item(SpeedButton1));
    EXPECT_EQ(text_of(item(source_path)), "typed.ipp");
    // The other two fields keep the "ERROR" that open() left in them. Cancelling still stores the
    // settings, with the typed source file.
    EXPECT_EQ(text_of(item(ssl_path)), "ERROR");
    EXPECT_EQ(settings(), "[Paths]\r\nWorkPath=ERROR\r\nSourceFile=typed.ipp\r\nDestFile=ERROR\r\n");
}

}  // namespace
}  // namespace zanver::win::testing
