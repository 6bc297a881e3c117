#pragma once
// Whole-file reads and writes. Each failure raises FileError naming the file as given.
#include <string>
#include <string_view>

#include "engine/byte_stream.h"
#include "engine/file_error.h"
#include "engine/text_buffer.h"

namespace zanver {

// The file's bytes; "Cannot open file" when it cannot be read (also for a folder).
std::string read_file_bytes(const std::string& name);

// Reads a file into a text buffer, replacing its content; the buffer is left as it was
// when reading fails. Past the read limits (guards.h), or when the text does not fit in
// memory, the file is "too big".
void read_text_file(TextBuffer& buffer, const std::string& name);
void read_text_file(TextBuffer& buffer, ByteReader& reader);

// Writes the lines, each followed by CR LF, straight into the file.
void write_text_file(const std::string& name, const TextBuffer& buffer);

}  // namespace zanver
