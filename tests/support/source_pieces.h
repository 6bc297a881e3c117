#pragma once
// Pieces random test sources are made of, a few to a line: for each dialect the lines that
// move its pass from section to section or end the program, and bytes its rules look for.
#include <string>
#include <vector>

namespace zanver::test {

// clang-format off
inline const std::vector<std::string> ipp_source_pieces{
    "Var", "function f;", "begin", "end;", "end.", "GVAR[x]:=1;", "if a = b", "'q'", "\t", "*???*", "JHdr",
    "SetExportedVar", "x", " ", "", "/", "*", "DebugPrint"};
inline const std::vector<std::string> ruby_source_pieces{
    "procedure checkPartyMembersNearDoor;", "procedure checkPartyMembersNearDoor", "procedure p;", "end",
    "begin", "op_", "op_f(", "(op_", "\t", "?", "*???*", "x", " ", "", "/", "'"};
// clang-format on

}  // namespace zanver::test
