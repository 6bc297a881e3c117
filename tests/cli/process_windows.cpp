// The Windows side of the process runner: CreateProcessW with a command line quoted as
// the C runtime and CommandLineToArgvW split it, standard input from NUL (or a file) and both output
// streams through pipes.
#include "tests/cli/process.h"

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

namespace zanver::test {

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) throw std::invalid_argument("not UTF-8: " + std::string(utf8));
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, text.data(), length);
    return text;
}

// One argument as CommandLineToArgvW reads it back: quoted when it is empty or holds
// blanks or quotes, with the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, L'\\');
    return text + L'"';
}

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    HANDLE* out() { return &handle_; }
    void reset() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// A pipe whose write end the child inherits.
struct Pipe {
    Handle read;
    Handle write;
    Pipe() {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!CreatePipe(read.out(), write.out(), &inherit, 0)) fail("CreatePipe");
        if (!SetHandleInformation(read.get(), HANDLE_FLAG_INHERIT, 0)) fail("SetHandleInformation");
    }
};

void drain(HANDLE pipe, std::string& sink) {
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) sink.append(chunk, got);
}

// A child that has not ended after this long is taken as hung and ended.
constexpr DWORD patience_ms = 60000;

ProcessResult run_line(const std::filesystem::path& program, std::wstring line,
                       const std::filesystem::path& working_folder, const std::filesystem::path& input = L"NUL") {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle null_input(CreateFileW(input.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                  OPEN_EXISTING, 0, nullptr));
    if (null_input.get() == INVALID_HANDLE_VALUE) fail("CreateFileW (standard input)");
    Pipe out_pipe, err_pipe;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = null_input.get();
    startup.hStdOutput = out_pipe.write.get();
    startup.hStdError = err_pipe.write.get();
    PROCESS_INFORMATION started{};
    const std::wstring folder = working_folder.wstring();
    // Under wine a start now and then fails with "Internal error" while the wine server is
    // busy; a second try a moment later goes through, so only a repeated failure counts.
    bool created = false;
    for (int attempt = 0; attempt < 3 && !created; ++attempt) {
        if (attempt > 0) Sleep(200);
        created = CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                 folder.c_str(), &startup, &started) != 0;
    }
    if (!created) fail("CreateProcessW");
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    out_pipe.write.reset();
    err_pipe.write.reset();

    ProcessResult result;
    std::thread err_reader(drain, err_pipe.read.get(), std::ref(result.err));
    std::thread out_reader(drain, out_pipe.read.get(), std::ref(result.out));
    const bool ended = WaitForSingleObject(process.get(), patience_ms) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process.get(), 255);
    out_reader.join();
    err_reader.join();
    DWORD code = 0;
    if (ended && GetExitCodeProcess(process.get(), &code)) result.exit_status = static_cast<int>(code);
    return result;
}

}  // namespace

ProcessResult run_process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& working_folder, std::size_t address_space_limit,
                          std::size_t file_size_limit) {
    if (address_space_limit != 0 || file_size_limit != 0)
        throw std::logic_error("memory and file size limits are not available on Windows");
    std::wstring line = quoted(program.wstring());
    for (const std::string& argument : arguments) line += L' ' + quoted(wide(argument));
    return run_line(program, std::move(line), working_folder);
}

ProcessResult run_process_with_input(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                     const std::filesystem::path& working_folder, const std::filesystem::path& input) {
    std::wstring line = quoted(program.wstring());
    for (const std::string& argument : arguments) line += L' ' + quoted(wide(argument));
    return run_line(program, std::move(line), working_folder, working_folder / input);
}

ProcessResult run_command_line(const std::filesystem::path& program, std::string_view line,
                               const std::filesystem::path& working_folder) {
    return run_line(program, wide(line), working_folder);
}

}  // namespace zanver::test
