#pragma once
// Small ipp and Ruby scripts with their lists and the outputs worked out by hand from the
// conversion rules, byte for byte.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/support/temp_folder.h"

namespace zanver::test {

// The lists the sandbox puts in its program folder.
const std::string& ipp_program_list();
const std::string& ruby_program_list();
// Lists that must never be used: they turn every known call into "WRONG".
const std::string& decoy_list();

// ipp: variable block, forward declaration, game variable write, quotes, comparison
// signs, a marked construct, a TAB and the closing "begin" / "end.".
const std::string& ipp_source();
const std::string& ipp_expected();
const std::string& ipp_expected_debug();
constexpr std::size_t ipp_source_lines = 16;
constexpr std::size_t ipp_output_lines = 21;
constexpr std::size_t ipp_marked_lines = 1;

// Ruby: commented header block, "op_" prefixes, the skipped door-check routine.
const std::string& ruby_source();
const std::string& ruby_expected();
const std::string& ruby_expected_debug();

// A plain ipp script of at least `bytes` bytes: a head, then one display_msg line after
// another.
std::string ipp_source_of(std::size_t bytes);

}  // namespace zanver::test
