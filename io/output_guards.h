#pragma once
// What keeps a run from overwriting its own source or its list, for the window and the console alike.
#include <optional>
#include <string>

#include "io/byte_stream.h"

namespace zanver {

// "OUTPUT is the source itself; nothing written." when the output is the file being read,
// under whatever name: checked before the output is opened, so the source stays whole.
void refuse_output_as_source(const ByteReader& source, const ByteWriter& output);
void refuse_output_as_source(const ByteReader& source, const std::string& output_name);

// "OUTPUT is the list in use; nothing written." when the output is the replacement list
// file the run applies (`list_path`, empty for none), under whatever name: checked before
// the output is opened, so the list stays whole.
void refuse_output_as_list(const std::string& list_path, const std::string& output_name);
// The same for a list file looked at once for many outputs (none: no list file).
void refuse_output_as_list(const std::optional<platform::FileIdentity>& list_file, const ByteWriter& output);

}  // namespace zanver
