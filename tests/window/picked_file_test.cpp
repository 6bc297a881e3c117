// What a picked file puts into the path fields, with the platform's separators.
#include "window/picked_file.h"

#include <gtest/gtest.h>

namespace zanver::window {
namespace {

TEST(PickedFile, FieldsAreThePathThePathWithSslAndItsFolder) {
    struct Case {
        const char* picked;
        PickedFile fields;
    };
#ifdef _WIN32
    // On Windows, forward slashes come back as backslashes, a ".." step is folded away, and a file
    // at the drive root gets "C:\" as its folder.
    const Case cases[] = {
        {"C:\\s\\a.ipp", {"C:\\s\\a.ipp", "C:\\s\\a.ipp.ssl", "C:\\s\\"}},
        {"C:/s/a.ipp", {"C:\\s\\a.ipp", "C:\\s\\a.ipp.ssl", "C:\\s\\"}},
        {"C:\\s\\x\\..\\a.ipp", {"C:\\s\\a.ipp", "C:\\s\\a.ipp.ssl", "C:\\s\\"}},
        {"C:\\a.ipp", {"C:\\a.ipp", "C:\\a.ipp.ssl", "C:\\"}},
        {"C:\\s\\скрипт.ipp", {"C:\\s\\скрипт.ipp", "C:\\s\\скрипт.ipp.ssl", "C:\\s\\"}},
    };
#else
    // Each expected folder ends in a separator ("/" for a file at the root), and the Cyrillic name
    // passes through unchanged.
    const Case cases[] = {
        {"/s/a.ipp", {"/s/a.ipp", "/s/a.ipp.ssl", "/s/"}},
        {"/s/x/../a.ipp", {"/s/a.ipp", "/s/a.ipp.ssl", "/s/"}},
        {"/a.ipp", {"/a.ipp", "/a.ipp.ssl", "/"}},
        {"/s/скрипт.ipp", {"/s/скрипт.ipp", "/s/скрипт.ipp.ssl", "/s/"}},
    };
#endif
    for (const Case& c : cases) {
        // Names the picked path in any failure, so the failing row is known.
        SCOPED_TRACE(c.picked);
        EXPECT_EQ(picked_file_fields(c.picked), c.fields);
    }
}

}  // namespace
}  // namespace zanver::window
