/*
 * Records error boxes instead of showing them, and checks how their text is finished. A full stop
 * is added unless the last character sorts at or before '.'. A FileError is turned into its
 * message before that rule applies. The caption comes from the executable's name.
 */
#include <gtest/gtest.h>

#include "ui/message_box.h"

using zanver::ui::MessageBox;

TEST(MessageBox, ErrorTextGetsFullStopUnlessItEndsAtOrBeforeDot) {
    // Boxes are collected only between startRecording and stopRecording, so takeRecorded comes
    // before the stop.
    MessageBox::startRecording();
    MessageBox::error(nullptr, QStringLiteral("Cannot open file a.ipp"));
    MessageBox::error(nullptr, QStringLiteral("Cannot open file dir/"));  // '/' sorts after '.'
    MessageBox::error(nullptr, QStringLiteral("Cannot open file (x)"));   // ')' sorts before '.'
    // This becomes "Cannot create file out.ssl", which ends in 'l', so it gets a full stop.
    MessageBox::error(nullptr, zanver::FileError(zanver::FileFailure::cannot_create, "out.ssl"));
    MessageBox::error(nullptr, QStringLiteral("Cannot open file дверь"));  // past ASCII sorts after '.'
    const auto shown = MessageBox::takeRecorded();
    MessageBox::stopRecording();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Cannot open file a.ipp."));
    EXPECT_EQ(shown[1].text, QStringLiteral("Cannot open file dir/."));
    EXPECT_EQ(shown[2].text, QStringLiteral("Cannot open file (x)"));
    EXPECT_EQ(shown[3].text, QStringLiteral("Cannot create file out.ssl."));
    EXPECT_EQ(shown[4].text, QStringLiteral("Cannot open file дверь."));
    EXPECT_EQ(shown[0].kind, MessageBox::Kind::error);
    EXPECT_EQ(shown[0].caption, QStringLiteral("ui_message_box_test"));  // the executable, cut at its first dot
}
