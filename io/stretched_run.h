#pragma once
// A conversion streamed from a reader into a writer a stretch of lines at a time, the
// stretches converted on several threads at once and written in their order, with the
// bytes a conversion on one thread writes (io/streamed_run.h).
//
// Every stretch but the first is converted from where the pass most likely stands as it
// begins: where it stood after the last stretch already written, or else where it stays
// for most of a script (the routines' bodies, the Ruby code). Before a stretch is written,
// that guess is held against where the stretch before it really left the pass; a stretch
// guessed wrong is converted again from there, so the output never depends on a guess.
#include <cstddef>

#include "core/dialect.h"
#include "core/replacement_list.h"
#include "core/run_frame.h"
#include "io/byte_stream.h"
#include "io/read_limits.h"

namespace zanver {

struct OutputForm;

// How a source is cut into stretches and how many threads convert them.
struct Stretches {
    std::size_t threads = 2;                   // converting; one more reads, and one writes
    std::size_t bytes = std::size_t{1} << 16;  // how many bytes a stretch's read asks for
    ReadLimits limits = {};
};

// Converts as convert_stream does, and fails as it does, with the same bytes written and
// the same counts; raises what the source, the list's limits or the output raise, the
// first of them in the source's order. The writer sees nothing before the first stretch
// is converted, and is closed at the end.
RunCounts convert_in_stretches(Dialect dialect, ByteReader& source, ByteWriter& output, const ReplacementList& list,
                               bool debug, const OutputForm& form, const Stretches& stretches);

}  // namespace zanver
