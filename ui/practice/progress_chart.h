#pragma once
// The progress over past sessions: speed (characters per minute, left scale) and accuracy
// (shortest presses against presses used, right scale), one point per saved lesson in date
// order, painted with QPainter.

#include <vector>

#include <QWidget>

#include "ui/practice/progress_store.h"

namespace kp::ui::practice {

class ProgressChart : public QWidget {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget* parent = nullptr);
    // The last kMaxPoints sessions are drawn.
    void setSessions(std::vector<SessionResult> sessions);
    std::size_t pointCount() const { return sessions_.size(); }
    // Strokes, dots, gaps and the least height at the window's zoom.
    void setScale(double scale);
    double scale() const { return scale_; }
    static constexpr std::size_t kMaxPoints = kp::practice::kChartSessions;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<SessionResult> sessions_;
    double scale_ = 1;
};

}  // namespace kp::ui::practice
