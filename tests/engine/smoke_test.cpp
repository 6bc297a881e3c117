/*
 * Two quick checks: the ipp pass rewrites a GVAR assignment as a set_global_var call, and swapping
 * two rows of a replacement list changes the result.
 */
#include <gtest/gtest.h>

#include "engine/ipp_pass.h"
#include "engine/replacement_list.h"

using namespace zanver;

TEST(Smoke, GvarRewrite) {
    std::string line = "  GVAR[GVAR_DOOR]:=5;";
    ipp::rewrite_variable_writes(line);
    EXPECT_EQ(line, "  set_global_var(GVAR_DOOR,5);");
}

TEST(Smoke, ListOrder) {
    ReplacementList list({{"ab", "b"}, {"b", "c"}});
    std::string line = "ab";
    list.apply(line);
    EXPECT_EQ(line, "c");
    ReplacementList reversed({{"b", "c"}, {"ab", "b"}});
    line = "ab";
    reversed.apply(line);
    EXPECT_EQ(line, "ac");
}
