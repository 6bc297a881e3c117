#include "qt/gauge.h"

#include <QPainter>
#include <limits>

namespace zanver::qt {

int percent_done(std::size_t position, std::size_t maximum) {
    if (maximum == 0) return 0;
    if (position >= maximum) return 100;
    constexpr std::size_t largest_exact = std::numeric_limits<std::size_t>::max() / 100;
    if (position <= largest_exact) return static_cast<int>(position * 100 / maximum);
    return static_cast<int>(static_cast<long double>(position) * 100 / static_cast<long double>(maximum));
}

Gauge::Gauge(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void Gauge::setMaximum(std::size_t maximum) {
    maximum_ = maximum;
    refresh();
}

void Gauge::setPosition(std::size_t position) {
    position_ = position;
    if (position >= band_low_ && position < band_high_) return;  // the common case: nothing to do
    refresh();
}

namespace {
// The first position that fills `percent` percent of `maximum`: ceil(percent * maximum / 100).
std::size_t first_position(int percent, std::size_t maximum) {
    const std::size_t scaled = static_cast<std::size_t>(percent) * maximum;
    return scaled / 100 + (scaled % 100 != 0 ? 1 : 0);
}
}  // namespace

void Gauge::refresh() {
    const int percent = percent_done(position_, maximum_);
    constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();
    if (maximum_ == 0) {
        band_low_ = 0;
        band_high_ = largest;
    } else if (maximum_ > largest / 101) {
        band_low_ = band_high_ = position_;  // too large to work out: look every time
    } else {
        band_low_ = first_position(percent, maximum_);
        band_high_ = percent == 100 ? largest : first_position(percent + 1, maximum_);
    }
    if (percent == percent_) return;
    percent_ = percent;
    update();
}

void Gauge::paintEvent(QPaintEvent*) {
    // Every part is a filled area, the frame's edges too: at a fractional scale (1.5) the
    // gauge starts between two device pixels, and a line drawn along its edge would fall
    // outside what it may paint, while an area a pixel wide always covers one device pixel.
    QPainter painter(this);
    const QRectF frame = rect();
    painter.fillRect(frame, palette().color(QPalette::Window));
    const QColor black(Qt::black);
    const qreal width = frame.width();
    const qreal height = frame.height();
    painter.fillRect(QRectF(0, 0, width, 1), black);
    painter.fillRect(QRectF(0, height - 1, width, 1), black);
    painter.fillRect(QRectF(0, 0, 1, height), black);
    painter.fillRect(QRectF(width - 1, 0, 1, height), black);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    const int filled = inside.width() * percent_ / 100;
    if (filled > 0) painter.fillRect(QRect(inside.left(), inside.top(), filled, inside.height()), QColor(0, 255, 0));
}

}  // namespace zanver::qt
