#pragma once
// What keeps a run from losing a source or running out of memory, for the window and the
// console alike.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/byte_stream.h"

namespace zanver {

// How much a source (or a list) may hold: far above any real script, and low enough that
// an endless or huge one (/dev/zero, /dev/urandom, a pipe fed forever) ends with "too big"
// within seconds and in bounded memory instead of exhausting it.
struct ReadLimits {
    std::uint64_t total_bytes = std::uint64_t{1} << 30;  // 1 GiB in all
    std::size_t line_bytes = std::size_t{64} << 20;      // 64 MiB in one line, its line break not counted
};

// "OUTPUT is the source itself; nothing written." when the output is the file being read,
// under whatever name: checked before the output is opened, so the source stays whole.
void refuse_output_as_source(const ByteReader& source, const ByteWriter& output);
void refuse_output_as_source(const ByteReader& source, const std::string& output_name);

}  // namespace zanver
