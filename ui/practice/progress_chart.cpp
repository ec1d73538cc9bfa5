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

ProgressChart::ProgressChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(140);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressChart::setSessions(std::vector<SessionResult> sessions) {
    if (sessions.size() > kMaxPoints) sessions.erase(sessions.begin(), sessions.end() - kMaxPoints);
    sessions_ = std::move(sessions);
    update();
}

void ProgressChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const QFontMetrics fm(font());
    const int top = fm.height() + 4;
    const QRect plot(fm.horizontalAdvance(QStringLiteral("0000")) + 6, top,
                     width() - 2 * fm.horizontalAdvance(QStringLiteral("000%")) - 10, height() - top - fm.height() - 6);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, width(), top), Qt::AlignLeft, QStringLiteral("■ ") + utf8(kp::practice::texts::kChartSpeed));
    p.setPen(kSpeedColour);
    p.drawText(QRect(0, 0, width() / 2, top), Qt::AlignLeft, QStringLiteral("■"));
    p.setPen(kAccuracyColour);
    p.drawText(QRect(0, 0, width(), top), Qt::AlignRight, QStringLiteral("■ ") + utf8(kp::practice::texts::kChartAccuracy));
    p.setPen(QColor(200, 200, 200));
    p.drawRect(plot);
    if (sessions_.empty()) {
        p.setPen(Qt::gray);
        p.drawText(plot, Qt::AlignCenter, utf8(kp::practice::texts::kNoRecord));
        return;
    }
    double maxSpeed = 0;
    for (const SessionResult& s : sessions_) maxSpeed = std::max(maxSpeed, s.charsPerMinute());
    const double speedTop = kp::practice::chartSpeedTop(maxSpeed);
    const auto x = [&](std::size_t i) {
        return sessions_.size() == 1 ? plot.center().x()
                                     : plot.left() + plot.width() * static_cast<double>(i) / (sessions_.size() - 1);
    };
    const auto y = [&](double fraction) { return plot.bottom() - plot.height() * std::clamp(fraction, 0.0, 1.0); };

    p.setPen(Qt::black);
    p.drawText(QRect(0, plot.top() - fm.height() / 2, plot.left() - 3, fm.height()), Qt::AlignRight,
               QString::number(speedTop));
    p.drawText(QRect(0, plot.bottom() - fm.height() / 2, plot.left() - 3, fm.height()), Qt::AlignRight,
               QStringLiteral("0"));
    p.drawText(QRect(plot.right() + 3, plot.top() - fm.height() / 2, width(), fm.height()), Qt::AlignLeft,
               QStringLiteral("100%"));
    p.drawText(QRect(plot.right() + 3, plot.bottom() - fm.height() / 2, width(), fm.height()), Qt::AlignLeft,
               QStringLiteral("0%"));
    const QString first = sessions_.front().date.toLocalTime().toString(QStringLiteral("M/d"));
    const QString last = sessions_.back().date.toLocalTime().toString(QStringLiteral("M/d"));
    p.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), fm.height()), Qt::AlignLeft, first);
    if (sessions_.size() > 1)
        p.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), fm.height()), Qt::AlignRight, last);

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
        p.setPen(QPen(line.colour, 2));
        p.drawPath(path);
        p.setBrush(line.colour);
        for (std::size_t i = 0; i < sessions_.size(); ++i)
            p.drawEllipse(QPointF(x(i), y(line.value(sessions_[i]))), 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
    }
}

}  // namespace kp::ui::practice
