/*
 * Runs another program on Windows with CreateProcessW. It builds a command line that the C runtime
 * parses back into the same arguments, or, for a batch file, a quoted line for cmd.exe. The
 * program starts suspended, inherits only the null device and the pipe's write end, is put in a
 * job object, and is then resumed. A second thread drains the pipe into the output while this
 * thread waits on the process with the time limit. The job is then ended so nothing left behind
 * keeps the pipe open, and the reader is joined. FolderTurn waits on a named mutex for the folder.
 */
#include "platform/process.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <thread>

#include "core/text_ops.h"
#include "platform/paths.h"
#include "platform/wide_text.h"

namespace zanver::platform {

namespace {

// Owns one Windows handle. Both null and INVALID_HANDLE_VALUE count as none, since CreateFileW
// reports failure with the latter.
class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }
    HANDLE get() const { return handle_; }
    HANDLE* put() { return &handle_; }
    void reset() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_;
};

// Text turned into the wide string of the path that to_fs_path makes of it, for the W forms of the
// API.
std::wstring wide(const std::string& text) { return to_fs_path(text).wstring(); }

// The system's English text for an error code, with trailing line breaks and full stops cut so it
// reads inside a longer message. When no text is found, the result is "error" and the number, as
// in "error 1234".
std::string system_message(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 && text != nullptr ? utf8_from_wide(text) : "error " + std::to_string(code);
    if (text != nullptr) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

// One argument as CommandLineToArgvW (and the C runtime) reads it back: quoted when it
// holds a space, a TAB or a quote, or is empty, with the backslashes before a quote doubled.
void append_argument(std::wstring& line, const std::wstring& argument, bool always_quote) {
    // A plain argument goes in as it is. The program's own path is always quoted, so a space in it
    // cannot be read as the end of its name.
    if (!always_quote && !argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// Decided by the ending alone, in any case, so RUN.CMD counts.
bool is_batch_file(const std::string& program) {
    const std::string name = text::lower_case(program);
    return name.ends_with(".bat") || name.ends_with(".cmd");
}

ProgramRun not_started(std::string problem) {
    ProgramRun run;
    run.problem = std::move(problem);
    return run;
}

}  // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                       std::chrono::milliseconds time_limit) {
    if (const auto problem = why_not_runnable(program)) return not_started(*problem);
    std::wstring application;
    std::wstring line;
    if (is_batch_file(program)) {
        // cmd.exe reads its line itself: inside quotes & | < > ^ are plain text and, with
        // delayed expansion off, so is !; a quote, % or a line break could still end the
        // quoting or expand a variable, so an argument holding one is never passed.
        for (const std::string& argument : arguments)
            if (argument.find_first_of("\"%\r\n") != std::string::npos)
                return not_started("a batch file cannot be given the argument '" + argument + "' safely");
        // The path itself is quoted into the same line, so it is held to the same rule.
        if (program.find_first_of("\"%\r\n") != std::string::npos)
            return not_started("a batch file of this name cannot be run safely");
        // cmd.exe is taken from the system folder by its full path, so no other cmd.exe found by
        // name is run instead.
        std::wstring system(MAX_PATH, L'\0');
        const UINT length = GetSystemDirectoryW(system.data(), MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return not_started(system_message(GetLastError()));
        system.resize(length);
        application = system + L"\\cmd.exe";
        // /d skips AutoRun commands and /v:off keeps ! plain. /s with /c makes cmd strip only the
        // outer pair of quotes, leaving each quoted part inside as written, as in: cmd.exe /d
        // /v:off /s /c ""C:\a b\x.bat" "one"".
        line = L"cmd.exe /d /v:off /s /c \"";
        line += L'"' + wide(program) + L'"';
        for (const std::string& argument : arguments) {
            line += L" \"";
            line += wide(argument);
            line += L'"';
        }
        line += L'"';
    } else {
        application = wide(program);
        append_argument(line, application, true);
        for (const std::string& argument : arguments) {
            line += L' ';
            append_argument(line, wide(argument), false);
        }
    }

    // Both pipe ends are made inheritable, and then the read end is turned back, since the child
    // needs only the write end.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle reading;
    Handle writing;
    if (!CreatePipe(reading.put(), writing.put(), &inheritable, 0)) return not_started(system_message(GetLastError()));
    SetHandleInformation(reading.get(), HANDLE_FLAG_INHERIT, 0);
    // The null device is standard input, inheritable too, so a program that reads input sees its
    // end at once.
    Handle nothing(
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr));
    if (nothing.get() == INVALID_HANDLE_VALUE) return not_started(system_message(GetLastError()));

    // Only these handles go to the program, so one started at the same time by another
    // thread keeps no end of this pipe open.
    SIZE_T size = 0;
    // This first call only reports the size needed for one attribute; it is meant to fail, so its
    // result is not checked.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> list_room(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_room.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return not_started(system_message(GetLastError()));
    HANDLE inherited[2] = {nothing.get(), writing.get()};
    UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited, nullptr,
                              nullptr);

    // A job, so the program and whatever it starts are stopped together.
    Handle job(CreateJobObjectW(nullptr, nullptr));
    // Without a job the program still runs, but on a timeout only the program itself, not what it
    // started, is stopped.
    if (job.get() != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        // With this limit, closing the last handle to the job kills whatever is still in it.
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = nothing.get();
    startup.StartupInfo.hStdOutput = writing.get();
    startup.StartupInfo.hStdError = writing.get();
    startup.lpAttributeList = list;
    PROCESS_INFORMATION process{};
    const std::wstring wide_folder = wide(folder);
    // Started suspended, so it is in the job before it can start anything else. A null environment
    // passes on this process's own.
    const BOOL started =
        CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT,
                       nullptr, folder.empty() ? nullptr : wide_folder.c_str(), &startup.StartupInfo, &process);
    // Read at once, before later calls can change the last error.
    const DWORD start_error = GetLastError();
    DeleteProcThreadAttributeList(list);
    // The parent's copy of the write end closes here, so the reader sees end of file once the
    // program and its job are gone.
    writing.reset();
    nothing.reset();
    if (!started) return not_started(system_message(start_error));
    Handle process_handle(process.hProcess);
    Handle thread_handle(process.hThread);
    if (job.get() != nullptr) AssignProcessToJobObject(job.get(), process_handle.get());
    // Only now does the program begin to run.
    ResumeThread(thread_handle.get());

    ProgramRun run;
    // Reads on its own thread because ReadFile blocks. It ends when the pipe breaks, which needs
    // every write end closed. Only this thread touches run.output until the join.
    std::thread reader([&] {
        char block[4096];
        DWORD got = 0;
        while (ReadFile(reading.get(), block, sizeof block, &got, nullptr) && got > 0) run.output.append(block, got);
    });
    // INFINITE is the largest DWORD, so the limit is capped one below it, about 49.7 days, and
    // even a very long limit still ends in a timeout instead of waiting forever.
    const DWORD limit = static_cast<DWORD>(std::min<long long>(time_limit.count(), INFINITE - 1));
    const bool timed_out = WaitForSingleObject(process_handle.get(), limit) == WAIT_TIMEOUT;
    if (timed_out) {
        // Ending the job ends the program and its children. TerminateProcess covers a program that
        // never got into a job, and the wait makes the exit code final.
        if (job.get() != nullptr) TerminateJobObject(job.get(), 1);
        TerminateProcess(process_handle.get(), 1);
        WaitForSingleObject(process_handle.get(), INFINITE);
    }
    DWORD code = 0;
    // After a timeout, this holds the 1 passed above unless the program had already ended.
    GetExitCodeProcess(process_handle.get(), &code);
    // What the program left running would keep the pipe open: it goes with the job.
    if (job.get() != nullptr) TerminateJobObject(job.get(), 1);
    // With the kill-on-close limit set, closing the job also ends anything that escaped the
    // terminate call.
    job.reset();
    // Joined last, after the job is gone, so the pipe's writers have ended and the read returns.
    reader.join();
    run.ending = timed_out ? ProgramRun::Ending::timed_out : ProgramRun::Ending::exited;
    run.exit_code = static_cast<int>(code);
    return run;
}

// Only whether the file exists and is not a folder is checked; no execute permission is looked at.
std::optional<std::string> why_not_runnable(const std::string& program) {
    const DWORD attributes = GetFileAttributesW(wide(program).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return system_message(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return std::string("it is a folder");
    return std::nullopt;
}

// A name holding a separator or a drive colon is a path and is not searched. Each non-empty PATH
// entry between semicolons is tried with the bare name and then with .exe, .bat and .cmd, and the
// first file found wins. For "make" in C:\tools, it tries make, then make.exe, make.bat and
// make.cmd in that folder.
std::optional<std::string> find_on_search_path(const std::string& name) {
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return std::nullopt;
    const auto path = environment_value("PATH");
    if (!path) return std::nullopt;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = path->find(';', from);
        std::string folder = path->substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!folder.empty()) {
            for (const char* extension : {"", ".exe", ".bat", ".cmd"}) {
                std::string candidate = with_trailing_separator(folder) + name + extension;
                const DWORD attributes = GetFileAttributesW(wide(candidate).c_str());
                if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return candidate;
            }
        }
        if (end == std::string::npos) return std::nullopt;
        from = end + 1;
    }
}

std::optional<std::string> environment_value(const char* name) {
    // Each byte of the name is widened as it is, so only ASCII names come through unchanged.
    const std::wstring wide_name(name, name + std::strlen(name));
    const DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    // The first call gives the size including the null, so 0 means unset and 1 means empty.
    if (size <= 1) return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
    // The second call returns the length without the null, which trims the buffer; a value removed
    // between the two calls gives 0.
    value.resize(length);
    if (value.empty()) return std::nullopt;
    return utf8_from_wide(value.c_str());
}

// Windows locks no folder, so the turn is a mutex named after the folder's path (in any
// case, as Windows names ignore it), for the processes of this user's session.
FolderTurn::FolderTurn(const std::string& folder) {
    // The lower-cased path is hashed so that names differing only in case meet, and the 64-bit
    // result becomes 16 hex digits in the mutex name.
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (const unsigned char c : text::lower_case(folder)) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    std::wstring name = L"Local\\zanver-folder-";
    for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 15];
    // Each process that creates the same name gets the same mutex. FALSE leaves it unowned, so the
    // wait below takes it.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) return;
    const DWORD waited = WaitForSingleObject(mutex, INFINITE);
    // WAIT_ABANDONED still gives ownership: the holder ended without letting go, and the turn
    // passes on.
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        held_ = reinterpret_cast<std::intptr_t>(mutex);
        return;
    }
    CloseHandle(mutex);
}

// A mutex can be released only by the thread that took it, so a FolderTurn must end on the thread
// that made it.
FolderTurn::~FolderTurn() {
    if (held_ == -1) return;
    const HANDLE mutex = reinterpret_cast<HANDLE>(held_);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

}  // namespace zanver::platform
