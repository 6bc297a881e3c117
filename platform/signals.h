#pragma once
// Signals: holding the ones that ask the program to stop, ignoring the file size one.

namespace zanver::platform {

// While any holder exists, the signals that ask the program to stop (INT, TERM, HUP and
// QUIT; Ctrl+C and Ctrl+Break on Windows) are noted instead of acted on; once the last
// holder ends, a noted one is acted on as it would have been. So a copy over a file's own
// bytes is not cut part way by them. A signal the program ignores stays ignored.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
};

// Makes a write past the file size limit (ulimit -f) fail as a full disk does, instead of
// killing the program with SIGXFSZ; nothing where the system has no such signal. Called once
// at the start of each program.
void ignore_file_size_signal() noexcept;

}  // namespace zanver::platform
