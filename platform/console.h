#pragma once
// The console and the standard streams: the command line the system keeps, and
// bytes or text on the standard streams as the system wants them.
#include <cstdio>
#include <string>
#include <string_view>

namespace zanver::platform {

// Whether the system keeps the command line as one line the program splits itself, as
// Windows does, rather than handing it over split (argv).
constexpr bool keeps_command_line =
#ifdef _WIN32
    true;
#else
    false;
#endif

// The line the system keeps (GetCommandLineW, as UTF-8); empty where it keeps none.
std::string command_line();

// The standard streams carry the bytes unchanged (binary mode on Windows, where the C
// library would otherwise turn LF into CR LF and stop at a Ctrl+Z); nothing elsewhere.
void use_binary_standard_streams();

// Whether standard output is a pipe whose reader has gone away; always false where the
// system does not tell that failure apart.
bool standard_output_reader_gone();

// Writes UTF-8 text to the stream: a Windows console takes it as wide text, so Cyrillic
// shows whatever its code page; a pipe or a file gets the bytes themselves. False when
// the stream did not take it all.
bool write_console_text(std::FILE* stream, std::string_view text);

}  // namespace zanver::platform
