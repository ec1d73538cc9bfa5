/*
 * Paints a progress chart: a white panel with a legend, a framed plot with grid lines at the
 * quarters, a speed scale on the left and an accuracy scale on the right, the first and last
 * session dates with a session count below, then a line with dots for each measure. setSessions
 * and setScale only store their input and ask for a repaint, and paintEvent reads sessions_ and
 * scale_ to draw. Every size comes from the widget's font metrics multiplied by scale_.
 */
#include "ui/practice/progress_chart.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "practice/practice_texts.h"
#include "ui/colours.h"

namespace kp::ui::practice {
namespace {

const QColor kSpeedColour = qColour(kp::practice::kSpeedColour);
const QColor kAccuracyColour = qColour(kp::practice::kAccuracyColour);
QString utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

constexpr int kLeastHeight = 140;  // unzoomed

ProgressChart::ProgressChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(kLeastHeight);
    // paintEvent fills the whole rectangle white before drawing, so Qt does not need to clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressChart::setScale(double scale) {
    scale_ = scale;
    // The height is rounded to the nearest pixel: at scale 1.25, 140 × 1.25 + 0.5 = 175.5, which
    // becomes 175.
    setMinimumHeight(static_cast<int>(kLeastHeight * scale + 0.5));
    update();
}

void ProgressChart::setSessions(std::vector<SessionResult> sessions) {
    // Drops entries from the front, so only the last kMaxPoints remain.
    if (sessions.size() > kMaxPoints) sessions.erase(sessions.begin(), sessions.end() - kMaxPoints);
    sessions_ = std::move(sessions);
    update();
}

void ProgressChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const QFontMetrics fm(font());
    const auto px = [this](double unzoomed) { return unzoomed * scale_; };
    const int gap = static_cast<int>(px(4) + 0.5);  // between a label and what it labels
    const int top = fm.height() + 2 * gap;
    // Leaves room for the width of "0000" on the left and "100%" on the right, each with gaps, and
    // one text line above and below for the legend and the dates.
    const QRect plot(fm.horizontalAdvance(QStringLiteral("0000")) + 2 * gap, top,
                     width() - fm.horizontalAdvance(QStringLiteral("0000")) - fm.horizontalAdvance(QStringLiteral("100%")) - 4 * gap,
                     height() - top - fm.height() - 2 * gap);
    p.setPen(Qt::black);
    // The speed legend is drawn whole in black, then its square is drawn again over it in the
    // speed colour from the same origin, so only the square is coloured.
    p.drawText(QRect(gap, gap, width(), top), Qt::AlignLeft, QStringLiteral("■ ") + utf8(kp::practice::texts::kChartSpeed));
    p.setPen(kSpeedColour);
    p.drawText(QRect(gap, gap, width() / 2, top), Qt::AlignLeft, QStringLiteral("■"));
    p.setPen(kAccuracyColour);
    p.drawText(QRect(0, gap, width() - gap, top), Qt::AlignRight, QStringLiteral("■ ") + utf8(kp::practice::texts::kChartAccuracy));
    // Light grid lines at the quarters, under a frame a shade darker.
    p.setPen(QPen(QColor(232, 232, 232), px(1)));
    for (int quarter = 1; quarter < 4; ++quarter) {
        // Quarters 1 to 3 give lines at 25%, 50% and 75% of the height; the frame draws 0% and
        // 100%.
        const double y = plot.bottom() - plot.height() * quarter / 4.0;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    p.setPen(QPen(QColor(200, 200, 200), px(1)));
    p.drawRect(plot);
    if (sessions_.empty()) {
        p.setPen(Qt::gray);
        p.drawText(plot, Qt::AlignCenter, utf8(kp::practice::texts::kNoRecord));
        return;
    }
    double maxSpeed = 0;
    for (const SessionResult& s : sessions_) maxSpeed = std::max(maxSpeed, s.charsPerMinute());
    // The largest speed sets the top of the left scale, and each speed point is divided by it.
    const double speedTop = kp::practice::chartSpeedTop(maxSpeed);
    const auto x = [&](std::size_t i) {
        // A single session is placed at the centre, because the general formula would divide by
        // zero. With three sessions, i = 1 falls at the horizontal middle.
        return sessions_.size() == 1 ? plot.center().x()
                                     : plot.left() + plot.width() * static_cast<double>(i) / (sessions_.size() - 1);
    };
    // The clamp keeps values below zero or above one on the frame.
    const auto y = [&](double fraction) { return plot.bottom() - plot.height() * std::clamp(fraction, 0.0, 1.0); };

    // The axes, each labelled in its line's colour at the bottom, the middle and the top: speed
    // (characters a minute) on the left, accuracy on the right; the dates of the first and the
    // last session under the plot, how many sessions between them.
    for (int step = 0; step <= 2; ++step) {
        // Each label is centred on its level. Step 1 sits at half the height and shows speedTop /
        // 2 on the left and 50% on the right.
        const int at = plot.bottom() - plot.height() * step / 2 - fm.height() / 2;
        p.setPen(kSpeedColour);
        p.drawText(QRect(0, at, plot.left() - gap, fm.height()), Qt::AlignRight, QString::number(speedTop * step / 2));
        p.setPen(kAccuracyColour);
        p.drawText(QRect(plot.right() + gap, at, width(), fm.height()), Qt::AlignLeft, QStringLiteral("%1%").arg(50 * step));
    }
    p.setPen(Qt::black);
    const QString first = sessions_.front().date.toLocalTime().toString(QStringLiteral("M/d"));
    const QString last = sessions_.back().date.toLocalTime().toString(QStringLiteral("M/d"));
    p.drawText(QRect(plot.left(), plot.bottom() + gap, plot.width(), fm.height()), Qt::AlignLeft, first);
    // With one session the last date is the first one, so it is drawn only once.
    if (sessions_.size() > 1)
        p.drawText(QRect(plot.left(), plot.bottom() + gap, plot.width(), fm.height()), Qt::AlignRight, last);
    p.setPen(Qt::gray);
    p.drawText(QRect(plot.left(), plot.bottom() + gap, plot.width(), fm.height()), Qt::AlignHCenter,
               utf8(kp::practice::texts::kChartSessions).arg(sessions_.size()));

    // Each entry maps a session to a fraction of the plot height: speed is divided by speedTop,
    // and accuracy is used as it is.
    const struct { QColor colour; std::function<double(const SessionResult&)> value; } lines[] = {
        {kSpeedColour, [&](const SessionResult& s) { return s.charsPerMinute() / speedTop; }},
        {kAccuracyColour, [](const SessionResult& s) { return s.accuracy(); }},
    };
    for (const auto& line : lines) {
        QPainterPath path;
        for (std::size_t i = 0; i < sessions_.size(); ++i) {
            const QPointF point(x(i), y(line.value(sessions_[i])));
            if (i == 0) path.moveTo(point); else path.lineTo(point);
        }
        p.setPen(QPen(line.colour, px(2)));
        p.drawPath(path);
        // The brush fills the dots and is then cleared, so the next path is not filled.
        p.setBrush(line.colour);
        for (std::size_t i = 0; i < sessions_.size(); ++i)
            p.drawEllipse(QPointF(x(i), y(line.value(sessions_[i]))), px(2.5), px(2.5));
        p.setBrush(Qt::NoBrush);
    }
}

}  // namespace kp::ui::practice
