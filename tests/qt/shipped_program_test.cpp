// The shipped window program reads no environment variable of ours: its executable holds
// no "ZANVER_" name (the screenshot and benchmark modes live in zanver-harness).
#include <gtest/gtest.h>

#include <QFile>

namespace {

TEST(ShippedProgram, HoldsNoEnvironmentVariableName) {
    QFile program(QStringLiteral(ZANVER_PROGRAM));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly)) << ZANVER_PROGRAM;
    const QByteArray bytes = program.readAll();
    ASSERT_GT(bytes.size(), 100000);  // the real program, not a stub
    EXPECT_TRUE(bytes.contains("ipp >> BIS"));
    const qsizetype at = bytes.indexOf("ZANVER_");
    EXPECT_EQ(at, -1) << bytes.mid(at, 40).constData();
}

}  // namespace
