#pragma once
// What keeps a run from overwriting its own source, for the window and the console alike.
#include <string>

#include "io/byte_stream.h"

namespace zanver {

// "OUTPUT is the source itself; nothing written." when the output is the file being read,
// under whatever name: checked before the output is opened, so the source stays whole.
void refuse_output_as_source(const ByteReader& source, const ByteWriter& output);
void refuse_output_as_source(const ByteReader& source, const std::string& output_name);

}  // namespace zanver
