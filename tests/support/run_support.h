#pragma once
// Helpers shared by the engine tests: a run of one conversion over a source given as lines,
// besides the temporary folders and whole-file bytes every suite shares.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialect.h"
#include "core/replacement_list.h"
#include "core/run_frame.h"
#include "core/text_buffer.h"
#include "tests/support/temp_folder.h"

namespace zanver {
// How failing checks show an entry.
void PrintTo(const Entry& entry, std::ostream* out);
}  // namespace zanver

namespace zanver::test {

// Checks that a run read, wrote and marked as many lines as another.
void expect_same_counts(const RunCounts& got, const RunCounts& expected);

// The four header lines every output begins with, as bytes.
std::string header_bytes();

// Converts a source (given as bytes) with the entries as the active list and a fixed
// debug switch, through the real run frame and real files; returns the output bytes.
std::string convert_source(Dialect dialect, std::string_view source_bytes, const std::vector<Entry>& entries = {},
                           bool debug = false);

// The output lines after the header, for a source given as lines ended by CR LF.
std::vector<std::string> converted_body(Dialect dialect, const std::vector<std::string>& source,
                                        const std::vector<Entry>& entries = {}, bool debug = false);

}  // namespace zanver::test
