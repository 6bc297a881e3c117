#pragma once
// The progress gauge of a run: lime fill on the window colour inside a thin black frame,
// no text. The filled part is the whole percentage of position to maximum.
#include <QWidget>
#include <cstddef>

namespace zanver::qt {

// The whole percentage of `position` to `maximum` (0 to 100); 0 when the maximum is 0.
int percent_done(std::size_t position, std::size_t maximum);

class Gauge : public QWidget {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent = nullptr);

    void setMaximum(std::size_t maximum);
    void setPosition(std::size_t position);
    std::size_t maximum() const noexcept { return maximum_; }
    std::size_t position() const noexcept { return position_; }
    int percentDone() const noexcept { return percent_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Repaints only when the filled part changes, so a run can move the gauge every line.
    void refresh();

    std::size_t maximum_ = 100;
    std::size_t position_ = 0;
    int percent_ = 0;
    // Positions from band_low_ up to, not including, band_high_ fill the same part.
    std::size_t band_low_ = 0;
    std::size_t band_high_ = 1;
};

}  // namespace zanver::qt
