/*
 * Draws a progress bar. percent_done turns a position and a maximum into a value from 0 to 100.
 * The widget repaints only when that percentage changes, drawing a black frame and a green fill in
 * proportion to it.
 */
#include "ui/gauge.h"

#include <QPainter>
#include <limits>

namespace zanver::ui {

int percent_done(std::size_t position, std::size_t maximum) {
    // A zero maximum shows an empty bar instead of dividing by zero.
    if (maximum == 0) return 0;
    if (position >= maximum) return 100;
    constexpr std::size_t largest_exact = std::numeric_limits<std::size_t>::max() / 100;
    // Up to largest_exact, position * 100 cannot overflow, so integer division is exact (3 of 4
    // gives 75). Above it, long double keeps the ratio.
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
    refresh();
}

void Gauge::refresh() {
    const int percent = percent_done(position_, maximum_);
    // Skipping unchanged percentages keeps frequent setPosition calls from causing a repaint each
    // time.
    if (percent == percent_) return;
    percent_ = percent;
    update();
}

void Gauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect();
    painter.fillRect(frame, palette().color(QPalette::Window));
    painter.setPen(Qt::black);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    const QRect inside = frame.adjusted(1, 1, -1, -1);
    // For example, an inside width of 198 at 50 percent fills 99 pixels.
    const int filled = inside.width() * percent_ / 100;
    if (filled > 0) painter.fillRect(QRect(inside.left(), inside.top(), filled, inside.height()), QColor(0, 255, 0));
}

}  // namespace zanver::ui
