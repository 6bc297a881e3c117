// zanver-harness.exe: drives the real windows for the documentation's pictures and the
// window benchmark, so the shipped zanver.exe has no such modes. Never installed.
//   zanver-harness --screenshots FOLDER     windows-main-window.bmp, windows-main-window-busy.bmp
//                                           and windows-editor.bmp into FOLDER
//   zanver-harness --probe SWITCH SOURCE FILE
//                                           the window's batch start on the command line
//                                           "SWITCH SOURCE" (as zanver.exe runs it, in the
//                                           shown window), then zanverc.exe's conversion of
//                                           the same file, their timings written to FILE
//   zanver-harness --shown                  shows the window, lets it paint, and ends: the
//                                           window's own start-up, for the benchmark
// The program folder (zanver.ini, the lists) is the harness's own.
// clang-format off: shellapi.h needs windows.h before it.
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "io/file_error.h"
#include "io/streamed_run.h"
#include "io/text_files.h"
#include "win32/control_ids.h"
#include "win32/gauge.h"
#include "win32/harness/observed_window.h"
#include "win32/harness/screen_capture.h"
#include "win32/list_editor.h"
#include "win32/message_loop.h"
#include "win32/wide_text.h"

namespace {

using zanver::Dialect;
using zanver::win32::ListEditor;
using zanver::win32::ObservedWindow;
namespace main_ids = zanver::win32::main_ids;

double now_ms() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::string utf8(const std::wstring& text) { return zanver::win32::utf8_from_wide(text); }

// Lets the window draw itself for a while.
void settle(int milliseconds) {
    const double until = now_ms() + milliseconds;
    while (now_ms() < until) {
        zanver::win32::process_pending_messages();
        Sleep(10);
    }
}

int screenshots(const std::wstring& folder) {
    ObservedWindow window;
    window.show(SW_SHOWNORMAL);
    settle(700);
    bool saved = zanver::win32::harness::save_window_picture(window.hwnd(), folder + L"\\windows-main-window.bmp");

    // During a run: once the gauge is about a third of the way.
    bool busy_saved = false;
    window.observe_events([&] {
        if (busy_saved || zanver::win32::gauge::percent(window.control(main_ids::Gauge1)) < 35) return;
        busy_saved = true;
        zanver::win32::harness::save_window_picture(window.hwnd(), folder + L"\\windows-main-window-busy.bmp");
    });
    SendMessageW(window.control(main_ids::ipp_bis_conv), BM_CLICK, 0, 0);
    window.observe_events(nullptr);
    settle(300);

    bool editor_saved = false;
    window.drive_editors([&](ListEditor& editor) {
        settle(500);
        editor_saved = zanver::win32::harness::save_window_picture(editor.hwnd(), folder + L"\\windows-editor.bmp");
    });
    SendMessageW(window.control(main_ids::red_spisok_ipp), BM_CLICK, 0, 0);
    window.drive_editors(nullptr);
    saved = saved && busy_saved && editor_saved;
    return saved ? 0 : 1;
}

int probe(const std::wstring& dialect_switch, const std::wstring& source, const std::wstring& result_file) {
    ObservedWindow window;
    window.show(SW_SHOWNORMAL);
    settle(300);  // the window is up and FormActivate has run, with no command line
    // The longest stretch of converting between two rounds of message processing.
    double last_round = 0;
    double longest_gap = 0;
    long rounds = 0;
    window.observe_events([&] {
        const double now = now_ms();
        if (rounds > 0) longest_gap = std::max(longest_gap, now - last_round);
        last_round = now;
        ++rounds;
    });
    window.behaviour().set_command_line({utf8(dialect_switch), utf8(source)});
    const double start = now_ms();
    window.behaviour().FormActivate();  // settings, command line, list, run, output
    const double end = now_ms();
    window.observe_events(nullptr);
    // The same conversion as zanverc.exe makes of the file (list, then the streamed run into
    // SOURCE.console.ssl), in the same process and moment, so a busy machine slows both alike.
    const Dialect dialect = dialect_switch.find(L"ruby") != std::wstring::npos ? Dialect::ruby : Dialect::ipp;
    const double console_start = now_ms();
    try {
        zanver::ReplacementList list;
        zanver::load_spisok(list, window.behaviour().list_path(dialect));
        zanver::ByteReader reader = zanver::ByteReader::open(utf8(source));
        zanver::ByteWriter writer = zanver::ByteWriter::create(utf8(source) + ".console.ssl");
        zanver::QuietHost quiet;
        zanver::ReplacementList::Scratch scratch(list);
        // On as many threads as zanverc.exe gives a large source.
        const std::size_t threads = std::min<std::size_t>(std::thread::hardware_concurrency(), 8);
        zanver::convert_stream(dialect, reader, writer, list, scratch, quiet, nullptr, {}, threads);
    } catch (const zanver::FileError&) {
        return 1;
    }
    const double console_end = now_ms();
    std::FILE* out = _wfopen(result_file.c_str(), L"w");
    if (!out) return 1;
    std::fprintf(out, "run_ms=%.1f\nlongest_gap_ms=%.1f\nrounds=%ld\nlast_round_to_end_ms=%.1f\nconsole_run_ms=%.1f\n",
                 end - start, longest_gap, rounds, end - last_round, console_end - console_start);
    std::fclose(out);
    return rounds > 0 && window.exit_status() == 0 ? 0 : 1;
}

int shown() {
    ObservedWindow window;
    window.show(SW_SHOWNORMAL);
    zanver::win32::process_pending_messages();
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    int status = 2;
    if (count == 3 && std::wstring(arguments[1]) == L"--screenshots") status = screenshots(arguments[2]);
    if (count == 5 && std::wstring(arguments[1]) == L"--probe")
        status = probe(arguments[2], arguments[3], arguments[4]);
    if (count == 2 && std::wstring(arguments[1]) == L"--shown") status = shown();
    LocalFree(arguments);
    return status;
}
