/*
 * Tests the progress gauge in three ways. percent_done is checked as a pure function over a table.
 * The widget's percentDone is checked as it follows setPosition and setMaximum in either order.
 * The pixels are checked for a half-filled bar and for a zero maximum.
 */
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include "ui/gauge.h"

namespace {

using zanver::ui::percent_done;

TEST(Gauge, FillsTheWholePercentageAndNothingWhenTheMaximumIsZero) {
    // The table shows the rule: whole percent rounded down, capped at 100, and 0 for a zero
    // maximum. For example, 2 of 3 gives 66 and 150 of 100 gives 100.
    const struct {
        std::size_t position, maximum;
        int percent;
    } cases[] = {{0, 0, 0},     {7, 0, 0},         {0, 10, 0},       {1, 3, 33},          {2, 3, 66},
                 {99, 100, 99}, {199, 200, 99},    {100, 100, 100},  {150, 100, 100},     {1, 1000000, 0},
                 {999999, 1000000, 99}};
    for (const auto& c : cases)
        EXPECT_EQ(percent_done(c.position, c.maximum), c.percent) << c.position << " of " << c.maximum;
}

TEST(Gauge, FollowsEveryPositionUpAndDown) {
    zanver::ui::Gauge gauge;
    for (const std::size_t maximum : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{100},
                                      std::size_t{201}, std::size_t{1013}}) {
        gauge.setMaximum(maximum);
        // Positions run two past the maximum, to cover the cap, and then back down.
        for (std::size_t position = 0; position <= maximum + 2; ++position) {
            gauge.setPosition(position);
            ASSERT_EQ(gauge.percentDone(), percent_done(position, maximum)) << position << " of " << maximum;
        }
        // `position-- > 0` tests before it decrements, so the body sees maximum+1 down to 0.
        for (std::size_t position = maximum + 2; position-- > 0;) {
            gauge.setPosition(position);
            ASSERT_EQ(gauge.percentDone(), percent_done(position, maximum)) << position << " of " << maximum;
        }
        gauge.setPosition(maximum / 2);
        // For a maximum of 0 or 1 the new maximum is 0, so the expected percent is 0.
        gauge.setMaximum(maximum / 3);  // a new maximum counts at once
        ASSERT_EQ(gauge.percentDone(), percent_done(maximum / 2, maximum / 3));
    }
}

TEST(Gauge, PaintsLimeFillOnTheWindowColourInABlackFrame) {
    zanver::ui::Gauge gauge;
    // The frame takes one pixel on each side. 505 of 1000 is 50 percent, so inside pixels 1 to 50
    // are lime and 51 to 100 show the window colour.
    gauge.resize(102, 12);  // 100 pixels inside the frame
    gauge.setMaximum(1000);
    gauge.setPosition(505);
    EXPECT_EQ(gauge.percentDone(), 50);
    const QImage image = gauge.grab().toImage();
    const QColor window = gauge.palette().color(QPalette::Window);
    EXPECT_EQ(image.pixelColor(0, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(101, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 5), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(50, 5), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(51, 5), window);
    EXPECT_EQ(image.pixelColor(100, 5), window);

    // With a zero maximum nothing is filled, so the first inside pixel is the window colour.
    gauge.setMaximum(0);
    EXPECT_EQ(gauge.grab().toImage().pixelColor(1, 5), window);
}

}  // namespace
