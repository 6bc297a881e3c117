#pragma once
// The 1-based text operations the references in the tests are written in: the rules
// written out step by step, literally, to check the passes and the list against. Every
// edge rule (positions of 0 or less, past the end, empty texts) is part of the contract.
#include <cstddef>
#include <string>
#include <string_view>

namespace zanver::text {

// 1-based position of the leftmost occurrence of `what` in `line`; 0 when either is
// empty, when `what` is longer than `line`, or when it does not occur.
std::ptrdiff_t position_of(std::string_view what, std::string_view line);

// Up to `count` characters from 1-based `from`; `from` <= 0 counts as 1.
std::string copy(std::string_view line, std::ptrdiff_t from, std::ptrdiff_t count);

// Removes at most `count` characters at 1-based `at`; nothing for at <= 0, past the end or count <= 0.
void erase(std::string& line, std::ptrdiff_t at, std::ptrdiff_t count);

// Inserts `what` before 1-based `at`; at <= 0 inserts at the front, past the end appends.
void insert(std::string& line, std::string_view what, std::ptrdiff_t at);

}  // namespace zanver::text
