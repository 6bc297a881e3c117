#pragma once
// Whole-file reads and writes, and the replacement list read from its file. Each failure raises FileError naming the file as given.
#include <string>
#include <string_view>

#include "io/byte_stream.h"
#include "io/file_error.h"
#include "core/replacement_list.h"
#include "core/text_buffer.h"

namespace zanver {

// The file's bytes; "Cannot open file" when it cannot be read (also for a folder).
std::string read_file_bytes(const std::string& name);

// Reads a file into a text buffer, replacing its content; the buffer is left as it was
// when reading fails. Past the read limits (read_limits.h), or when the text does not fit in
// memory, the file is "too big".
void read_text_file(TextBuffer& buffer, const std::string& name);
void read_text_file(TextBuffer& buffer, ByteReader& reader);

// Writes the lines, each followed by CR LF, straight into the file.
void write_text_file(const std::string& name, const TextBuffer& buffer);

// Empties the list, then fills it from the list file `path` (the full path, as the
// error message shows it); raises "Cannot open file" and leaves it empty when unreadable.
void load_spisok(ReplacementList& list, const std::string& path);

}  // namespace zanver
