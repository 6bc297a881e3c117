#pragma once
// Whole-file reads and writes, and the replacement list read from its file. Each failure raises FileError naming the
// file as given.
#include <string>
#include <string_view>

#include "core/replacement_list.h"
#include "core/text_buffer.h"
#include "io/byte_stream.h"
#include "io/file_error.h"
#include "io/read_limits.h"
#include "platform/memory.h"

namespace zanver {

// The bytes of a kept file (the settings file); "Cannot open file" when it cannot be read,
// when it is no ordinary file (a folder, a pipe, a device: never waited on) or when it
// holds more than kept_file_limit (read_limits.h).
std::string read_file_bytes(const std::string& name);

// Reads a kept file (a list) into a text buffer, replacing its content, with the same
// rules as read_file_bytes; the buffer is left as it was when reading fails.
void read_text_file(TextBuffer& buffer, const std::string& name);
// Reads a stream (a source) into a text buffer, replacing its content; the buffer is left
// as it was when reading fails. Past the read limits the file is "too big"; a text that does
// not fit in memory gives "Not enough memory".
void read_text_file(TextBuffer& buffer, ByteReader& reader, const ReadLimits& limits = ReadLimits{});
// The same into the room the buffer has from its last text (a window's source, run after
// run, so its memory is not taken fresh from the system each time); the buffer is left
// empty when reading fails. `advice` hears of the room set aside for a larger text.
void read_text_file_reusing(TextBuffer& buffer, ByteReader& reader,
                            const MemoryAdvice& advice = platform::prepare_large_buffer);

// Writes the lines, each followed by CR LF, replacing the file whole (see ReplacingFile).
void write_text_file(const std::string& name, const TextBuffer& buffer);

// Empties the list, then fills it from the list file `path` (the full path, as the
// error message shows it); raises "Cannot open file" and leaves it empty when unreadable.
void load_spisok(ReplacementList& list, const std::string& path);

}  // namespace zanver
