#pragma once
// The window's run over a source held whole, its stretches of lines converted on other
// threads while the run's own thread tells the host of every line as the frame does.
//
// The host hears exactly what it hears of a run on one thread: busy, the progress maximum,
// then for every line from the second on its round of events, its progress and a look at
// the debug switch, up to the line the run stops at; then idle. The stretches are
// converted with the switch as it stood at the second line, each from a guess of where
// the pass stands as it begins (io/stretched_run.h); as this thread goes through them in
// their order, a wrong guess is converted again, and from a line where the switch is
// found changed the rest of the source is converted here, line by line, reading the
// switch afresh for each, as a run on one thread would.
#include <cstddef>

#include "core/dialect.h"
#include "core/replacement_list.h"
#include "core/run_frame.h"
#include "core/text_buffer.h"
#include "io/parked_threads.h"

namespace zanver {

// Converts `source` into `output` (after what it holds) as convert_lines does, with the same
// lines and the same calls to the host, on the threads of `threads` besides the caller's
// (all of them, at most; none is left busy after); `stretch_lines`: how many source lines a
// stretch holds.
RunCounts convert_held_in_stretches(Dialect dialect, const TextBuffer& source, TextBuffer& output,
                                    const TextBuffer& header, const ReplacementList& list, RunHost& host,
                                    ParkedThreads& threads, std::size_t stretch_lines = 2048);

}  // namespace zanver
