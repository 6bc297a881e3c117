#pragma once
// The row type of the tables of whole sources: a source given as lines, the list and the
// debug switch it runs with, and the output lines after the header it must give.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/dialect.h"
#include "core/replacement_list.h"
#include "tests/support/run_support.h"

namespace zanver::test {

using Lines = std::vector<std::string>;

struct SourceCase {
    const char* name;
    Lines source;
    Lines output;  // after the header
    std::vector<Entry> list = {};
    bool debug = false;
};

// Converts every source through the run frame and checks what it gives.
inline void expect_outputs(Dialect dialect, std::span<const SourceCase> cases) {
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(converted_body(dialect, c.source, c.list, c.debug), c.output);
    }
}

}  // namespace zanver::test
