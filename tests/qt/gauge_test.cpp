#include "qt/gauge.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cmath>

namespace {

using zanver::qt::percent_done;

TEST(Gauge, FillsTheWholePercentageAndNothingWhenTheMaximumIsZero) {
    const struct {
        std::size_t position, maximum;
        int percent;
    } cases[] = {{0, 0, 0},      {7, 0, 0},       {0, 10, 0},      {1, 3, 33},      {2, 3, 66},           {99, 100, 99},
                 {199, 200, 99}, {100, 100, 100}, {150, 100, 100}, {1, 1000000, 0}, {999999, 1000000, 99}};
    for (const auto& c : cases)
        EXPECT_EQ(percent_done(c.position, c.maximum), c.percent) << c.position << " of " << c.maximum;
}

TEST(Gauge, FollowsEveryPositionUpAndDown) {
    zanver::qt::Gauge gauge;
    for (const std::size_t maximum :
         {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{100}, std::size_t{201}, std::size_t{1013}}) {
        gauge.setMaximum(maximum);
        for (std::size_t position = 0; position <= maximum + 2; ++position) {
            gauge.setPosition(position);
            ASSERT_EQ(gauge.percentDone(), percent_done(position, maximum)) << position << " of " << maximum;
        }
        for (std::size_t position = maximum + 2; position-- > 0;) {
            gauge.setPosition(position);
            ASSERT_EQ(gauge.percentDone(), percent_done(position, maximum)) << position << " of " << maximum;
        }
        gauge.setPosition(maximum / 2);
        gauge.setMaximum(maximum / 3);  // a new maximum counts at once
        ASSERT_EQ(gauge.percentDone(), percent_done(maximum / 2, maximum / 3));
    }
}

TEST(Gauge, PaintsLimeFillOnTheWindowColourInABlackFrame) {
    zanver::qt::Gauge gauge;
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

// Where the window has it (8, 191; 401 x 11), repainted alone as a run moves it, at the
// scales of 1 and 1.5: at 1.5 it starts between two device pixels, and what it paints is
// clipped to the device pixels inside it. Each edge of the frame shows.
TEST(Gauge, TheWholeFrameShowsWhenRepaintedAloneAtEveryScale) {
    QWidget window;
    window.resize(417, 208);
    zanver::qt::Gauge gauge(&window);
    gauge.setGeometry(8, 191, 401, 11);
    gauge.setMaximum(100);
    gauge.setPosition(50);
    for (const qreal ratio : {1.0, 1.5}) {
        // The window's picture in device pixels, with only the gauge's part painted into it.
        QImage image(QSize(417, 208) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        // (The region is painted at the offset given, so that it stays where it is.)
        window.render(&image, gauge.pos(), QRegion(gauge.geometry()), QWidget::DrawChildren);
        // The device pixels of logical rows or columns [from, to).
        const auto first = [&](int logical) { return static_cast<int>(std::floor(logical * ratio)); };
        const auto last = [&](int logical) { return static_cast<int>(std::ceil(logical * ratio)) - 1; };
        const QColor black(Qt::black);
        const auto black_in_rows = [&](int from, int to, int x) {
            for (int y = first(from); y <= last(to); ++y)
                if (image.pixelColor(x, y) == black) return true;
            return false;
        };
        const auto black_in_columns = [&](int from, int to, int y) {
            for (int x = first(from); x <= last(to); ++x)
                if (image.pixelColor(x, y) == black) return true;
            return false;
        };
        const int middle_x = first(8 + 300);  // over the empty part
        const int middle_y = first(191 + 5);
        EXPECT_TRUE(black_in_rows(191, 192, middle_x)) << "top edge at scale " << ratio;
        EXPECT_TRUE(black_in_rows(201, 202, middle_x)) << "bottom edge at scale " << ratio;
        EXPECT_TRUE(black_in_columns(8, 9, middle_y)) << "left edge at scale " << ratio;
        EXPECT_TRUE(black_in_columns(408, 409, middle_y)) << "right edge at scale " << ratio;
        // The edges are thin: no more than two device pixels each.
        int top_rows = 0;
        for (int y = first(191); y <= last(193); ++y) top_rows += image.pixelColor(middle_x, y) == black;
        EXPECT_LE(top_rows, 2) << ratio;
        // Inside the frame: the fill, then the window colour.
        EXPECT_EQ(image.pixelColor(first(8 + 100), middle_y), QColor(0, 255, 0)) << ratio;
        EXPECT_EQ(image.pixelColor(middle_x, middle_y), gauge.palette().color(QPalette::Window)) << ratio;
    }
}

}  // namespace
