#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include "ui/gauge.h"

namespace {

using zanver::ui::percent_done;

TEST(Gauge, FillsTheWholePercentageAndNothingWhenTheMaximumIsZero) {
    const struct {
        std::size_t position, maximum;
        int percent;
    } cases[] = {{0, 0, 0},     {7, 0, 0},         {0, 10, 0},       {1, 3, 33},          {2, 3, 66},
                 {99, 100, 99}, {199, 200, 99},    {100, 100, 100},  {150, 100, 100},     {1, 1000000, 0},
                 {999999, 1000000, 99}};
    for (const auto& c : cases)
        EXPECT_EQ(percent_done(c.position, c.maximum), c.percent) << c.position << " of " << c.maximum;
}

TEST(Gauge, PaintsLimeFillOnTheWindowColourInABlackFrame) {
    zanver::ui::Gauge gauge;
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

    gauge.setMaximum(0);
    EXPECT_EQ(gauge.grab().toImage().pixelColor(1, 5), window);
}

}  // namespace
