// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/nomogram_plot.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tepidex/paint_colour.h"

namespace tepidex::nomogram {
namespace {

const QColor kText(30, 30, 30);
const QColor kGrid(225, 225, 225);
const QColor kAxis(120, 120, 120);
// Every fill opaque (see paint_colour.h): the report prints this picture too.
const QColor kOrange(255, 160, 60), kViolet(150, 90, 210);
// Each reading's 95 % span in a colour of its own (the second's near its curve's), and where
// both lie, the two mixed: which span is which reading's, and where they agree, shows at once.
const QColor kShade[] = {mixed_over(kOrange, 80), mixed_over(kViolet, 60)};
const QColor kShadeBoth = mixed_over(kViolet, 60, kShade[0]);
const QColor kShadeEdge[] = {mixed_over(kOrange, 160), mixed_over(kViolet, 170)};
const QColor kModel[] = {QColor(30, 90, 200), QColor(130, 50, 170)};
const QColor kNewton(90, 90, 90);
const QColor kAmbient(20, 140, 60);
const QColor kAmbientBand = mixed_over(kAmbient, 45);
const QColor kReading(200, 30, 30);

double minutes_of(Moment m) {
    return static_cast<double>(m.time_since_epoch().count());
}

// Lengths follow the face: a twelfth of its pixel size is the unit of lines and markers.
struct Measure {
    QFontMetricsF metrics;
    qreal em, unit, line, pad;
    explicit Measure(const QFont& font)
        : metrics(font),
          em(font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize()),
          unit(em / 12.0),
          line(metrics.height()),
          pad(em * 0.5) {}
};

enum class Kind { Shade, ShadeBoth, Concluded, Model, Extremes, Newton, Ambient, Readings };
const QColor kConcluded(40, 40, 40);
const QColor kMark(60, 60, 60);
struct Entry {
    QString name;
    Kind kind;
    int index = 0;  // which reading, from 0
};

int reading_index(const Plot::Curve& c) {
    return std::clamp(c.reading - 1, 0, int(std::size(kModel)) - 1);
}

std::vector<Entry> entries_of(const Plot& plot) {
    std::vector<Entry> e;
    // One entry for each reading's interval, however many pieces it is drawn in.
    const bool second = !plot.shaded[1].empty();
    for (int i = 0; i < 2; ++i) {
        if (plot.shaded[i].empty()) continue;
        e.push_back({second ? QStringLiteral("Morte 95 % (%1ª)").arg(i + 1)
                            : QStringLiteral("Morte 95 %"),
                     Kind::Shade, i});
    }
    const auto overlap = [&] {
        for (const DeathSpan& a : plot.shaded[0]) {
            for (const DeathSpan& b : plot.shaded[1]) {
                if (std::max(a.earliest, b.earliest) <= std::min(a.latest, b.latest)) return true;
            }
        }
        return false;
    };
    if (second && overlap()) e.push_back({QStringLiteral("Morte 95 % (ambas)"), Kind::ShadeBoth});
    if (!plot.concluded.empty()) e.push_back({QStringLiteral("Conclusão"), Kind::Concluded});
    for (const Plot::Curve& c : plot.model_curves) {
        e.push_back({QStringLiteral("Henssge %1ª").arg(c.reading), Kind::Model, reading_index(c)});
    }
    if (!plot.fastest_curves.empty() || !plot.slowest_curves.empty())
        e.push_back({QStringLiteral("Extremos das faixas"), Kind::Extremes});
    if (!plot.newton_curve.empty()) e.push_back({QStringLiteral("Newton"), Kind::Newton});
    e.push_back({QStringLiteral("Ambiente"), Kind::Ambient});
    if (!plot.readings.empty()) e.push_back({QStringLiteral("Leituras"), Kind::Readings});
    return e;
}

QPen pen_of(Kind kind, int index, qreal unit) {
    switch (kind) {
        case Kind::Model:
            return QPen(kModel[index], 2 * unit);
        case Kind::Extremes:
            return QPen(kModel[index], 1.2 * unit, Qt::DashLine);
        case Kind::Newton:
            return QPen(kNewton, 1.5 * unit, Qt::DashLine);
        case Kind::Ambient:
            return QPen(kAmbient, 1.5 * unit, Qt::DotLine);
        default:
            return QPen(kShadeEdge[index], unit);
    }
}

qreal swatch_width(const Measure& m) {
    return 1.8 * m.em;
}
qreal entry_width(const Measure& m, const Entry& e) {
    return swatch_width(m) + 0.4 * m.em + m.metrics.horizontalAdvance(e.name);
}

// The legend's entries flowed into rows across the width: each row's entries (their index)
// with their x.
using LegendRows = std::vector<std::vector<std::pair<qreal, std::size_t>>>;
LegendRows legend_rows(const std::vector<Entry>& entries, const Measure& m, qreal left,
                       qreal width) {
    LegendRows rows(1);
    qreal x = left;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const qreal w = entry_width(m, entries[i]);
        if (!rows.back().empty() && x + w > left + width) {
            rows.emplace_back();
            x = left;
        }
        rows.back().push_back({x, i});
        x += w + 1.2 * m.em;
    }
    return rows;
}

QString degrees(double t) {
    return QString::number(static_cast<long long>(std::lround(t)));
}

// "12/03 18:00" as date over time: two short lines fit where one long one would crowd.
QString tick_text(const std::string& label) {
    const QString l = QString::fromStdString(label);
    return l.left(5) + QLatin1Char('\n') + l.mid(6);
}

QPolygonF polyline(const PlotFrame& f, const std::vector<PlotPoint>& points) {
    QPolygonF line;
    line.reserve(qsizetype(points.size()));
    for (const PlotPoint& p : points) line << f.at(p.minutes, p.temperature);
    return line;
}

}  // namespace

QPointF PlotFrame::at(double minutes, double temperature) const {
    return {data.left() + (minutes - from) / (to - from) * data.width(),
            data.bottom() - (temperature - low) / (high - low) * data.height()};
}

QStringList legend_of(const Plot& plot) {
    QStringList names;
    for (const Entry& e : entries_of(plot)) names << e.name;
    return names;
}

namespace {

// Everything placed before drawing: the frame, and the legend's entries in their rows.
struct Layout {
    PlotFrame frame;
    std::vector<Entry> entries;
    LegendRows rows;
};

Layout layout_of(const Plot& plot, const QRectF& area, const Measure& m) {
    Layout layout;
    PlotFrame& f = layout.frame;
    f.from = minutes_of(plot.from);
    f.to = std::max(minutes_of(plot.to), f.from + 60.0);

    // Whole degrees with a degree of room around everything drawn, ticks on a round step.
    double low = plot.ambient, high = plot.ambient;
    if (std::isfinite(plot.ambient_low)) {
        low = std::min(low, plot.ambient_low);
        high = std::max(high, plot.ambient_high);
    }
    const auto widen = [&](const std::vector<PlotPoint>& points) {
        for (const PlotPoint& p : points) {
            low = std::min(low, p.temperature);
            high = std::max(high, p.temperature);
        }
    };
    for (const auto* curves : {&plot.model_curves, &plot.fastest_curves, &plot.slowest_curves}) {
        for (const Plot::Curve& c : *curves) widen(c.points);
    }
    widen(plot.newton_curve);
    widen(plot.readings);
    low = std::floor(low) - 1.0;
    high = std::ceil(high) + 1.0;
    for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
        f.step = step;
        if ((high - low) / step <= 8.0) break;
    }
    f.low = std::floor(low / f.step) * f.step;
    f.high = std::ceil(high / f.step) * f.step;

    layout.entries = entries_of(plot);
    layout.rows = legend_rows(layout.entries, m, area.left() + m.pad, area.width() - 2 * m.pad);
    f.legend_bottom = area.top() + m.pad + qreal(layout.rows.size()) * m.line;

    qreal label_width = 0;
    for (double t = f.low; t <= f.high + f.step / 2; t += f.step) {
        label_width = std::max(label_width, m.metrics.horizontalAdvance(degrees(t)));
    }
    const qreal half_clock = m.metrics.horizontalAdvance(QStringLiteral("00:00")) / 2;
    const qreal left = area.left() + m.pad + m.line + 0.4 * m.em + label_width + 0.4 * m.em;
    const qreal right = area.right() - m.pad - half_clock;
    const qreal top = f.legend_bottom + 0.4 * m.em + m.line / 2;
    const qreal bottom = area.bottom() - m.pad - m.line - 0.3 * m.em - 2 * m.line - 0.3 * m.em;
    f.data =
        QRectF(QPointF(left, top), QPointF(std::max(right, left + 1), std::max(bottom, top + 1)));
    return layout;
}

}  // namespace

PlotFrame plot_frame(const Plot& plot, const QRectF& area, const QFont& font) {
    return layout_of(plot, area, Measure(font)).frame;
}

void paint_plot(QPainter& painter, const QRectF& area, const Plot& plot, const QFont& font) {
    const Measure m(font);
    const Layout layout = layout_of(plot, area, m);
    const PlotFrame& f = layout.frame;
    const QRectF& d = f.data;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.fillRect(area, Qt::white);

    // Fills first, every line over them: a range of the ambient as a band between its ends,
    // then the death interval(s) the full height of the plot (the band's edges are drawn
    // over them below).
    painter.save();
    painter.setClipRect(d);
    painter.setPen(Qt::NoPen);
    if (plot.ambient_low < plot.ambient_high) {
        painter.setBrush(kAmbientBand);
        painter.drawRect(QRectF(f.at(f.from, plot.ambient_high), f.at(f.to, plot.ambient_low)));
    }
    const auto span_rect = [&](Moment earliest, Moment latest) {
        const qreal x0 = std::max(d.left(), f.at(minutes_of(earliest), f.low).x());
        const qreal x1 = std::min(d.right(), f.at(minutes_of(latest), f.low).x());
        return QRectF(QPointF(x0, d.top()), QPointF(x1, d.bottom()));
    };
    for (int i = 0; i < 2; ++i) {
        painter.setBrush(kShade[i]);
        for (const DeathSpan& s : plot.shaded[i]) {
            const QRectF r = span_rect(s.earliest, s.latest);
            if (r.width() >= 0) painter.drawRect(r);
        }
    }
    painter.setBrush(kShadeBoth);
    for (const DeathSpan& a : plot.shaded[0]) {
        for (const DeathSpan& b : plot.shaded[1]) {
            const QRectF r = span_rect(std::max(a.earliest, b.earliest), std::min(a.latest, b.latest));
            if (r.width() >= 0) painter.drawRect(r);
        }
    }
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        painter.setPen(QPen(kShadeEdge[i], m.unit));
        for (const DeathSpan& s : plot.shaded[i]) {
            const QRectF r = span_rect(s.earliest, s.latest);
            if (r.width() >= 0) painter.drawRect(r);
        }
    }

    // Grid on the ticks.
    painter.setPen(QPen(kGrid, m.unit));
    for (double t = f.low; t <= f.high + f.step / 2; t += f.step) {
        const qreal y = f.at(f.from, t).y();
        painter.drawLine(QPointF(d.left(), y), QPointF(d.right(), y));
    }
    for (const Plot::Tick& tick : plot.ticks) {
        const qreal x = f.at(minutes_of(tick.at), f.low).x();
        painter.drawLine(QPointF(x, d.top()), QPointF(x, d.bottom()));
    }

    // The conclusion, a strip along the bottom of the plot.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kConcluded);
    for (const DeathSpan& s : plot.concluded) {
        const qreal x0 = std::max(d.left(), f.at(minutes_of(s.earliest), f.low).x());
        const qreal x1 = std::min(d.right(), f.at(minutes_of(s.latest), f.low).x());
        if (x1 >= x0) {
            painter.drawRect(QRectF(QPointF(x0, d.bottom() - 0.6 * m.em),
                                    QPointF(std::max(x1, x0 + m.unit), d.bottom())));
        }
    }
    painter.setBrush(Qt::NoBrush);
    // The moments given and the point estimate, each a labelled vertical line.
    for (const Plot::Mark& mark : plot.marks) {
        const qreal x = f.at(minutes_of(mark.at), f.low).x();
        painter.setPen(QPen(kMark, m.unit, Qt::DashDotLine));
        painter.drawLine(QPointF(x, d.top()), QPointF(x, d.bottom()));
        painter.setPen(kMark);
        painter.drawText(QPointF(x + 0.2 * m.em, d.top() + m.line),
                         QString::fromStdString(mark.label));
    }
    painter.setPen(pen_of(Kind::Ambient, 0, m.unit));
    if (std::isfinite(plot.ambient_low)) {
        for (double level : {plot.ambient_low, plot.ambient_high}) {
            painter.drawLine(f.at(f.from, level), f.at(f.to, level));
        }
    }
    painter.setPen(pen_of(Kind::Newton, 0, m.unit));
    painter.drawPolyline(polyline(f, plot.newton_curve));
    for (const auto* curves : {&plot.fastest_curves, &plot.slowest_curves}) {
        for (const Plot::Curve& c : *curves) {
            painter.setPen(pen_of(Kind::Extremes, reading_index(c), m.unit));
            painter.drawPolyline(polyline(f, c.points));
        }
    }
    for (const Plot::Curve& c : plot.model_curves) {
        painter.setPen(pen_of(Kind::Model, reading_index(c), m.unit));
        painter.drawPolyline(polyline(f, c.points));
    }
    painter.restore();
    painter.setPen(QPen(Qt::white, m.unit));
    painter.setBrush(kReading);
    const qreal r = 4.5 * m.unit;
    for (const PlotPoint& p : plot.readings)
        painter.drawEllipse(f.at(p.minutes, p.temperature), r, r);
    painter.setBrush(Qt::NoBrush);

    // Axes, their ticks' labels and titles.
    painter.setPen(QPen(kAxis, m.unit));
    painter.drawRect(d);
    painter.setPen(kText);
    const qreal gap = 0.4 * m.em;
    for (double t = f.low; t <= f.high + f.step / 2; t += f.step) {
        const qreal y = f.at(f.from, t).y();
        painter.drawText(QRectF(area.left(), y - m.line / 2, d.left() - gap - area.left(), m.line),
                         Qt::AlignRight | Qt::AlignVCenter, degrees(t));
    }
    const qreal clock_width = m.metrics.horizontalAdvance(QStringLiteral("00/00")) + m.em;
    for (const Plot::Tick& tick : plot.ticks) {
        const qreal x = std::clamp(f.at(minutes_of(tick.at), f.low).x(),
                                   area.left() + clock_width / 2, area.right() - clock_width / 2);
        painter.drawText(
            QRectF(x - clock_width / 2, d.bottom() + 0.3 * m.em, clock_width, 2 * m.line),
            Qt::AlignHCenter | Qt::AlignTop, tick_text(tick.label));
    }
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRectF(d.left(), area.bottom() - m.pad - m.line, d.width(), m.line),
                     Qt::AlignCenter, QStringLiteral("Horário"));
    painter.save();
    painter.translate(area.left() + m.pad + m.line / 2, d.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-d.height() / 2, -m.line / 2, d.height(), m.line), Qt::AlignCenter,
                     QStringLiteral("Temperatura (°C)"));
    painter.restore();
    painter.setFont(font);

    // The legend, above the plot.
    qreal y = area.top() + m.pad;
    for (const auto& row : layout.rows) {
        for (const auto& [x, index] : row) {
            const Entry* e = &layout.entries[index];
            const qreal mid = y + m.line / 2, w = swatch_width(m);
            // A filled bar, `height` ems tall, centred on the row.
            const auto swatch = [&](const QPen& edge, const QColor& fill, qreal height) {
                painter.setPen(edge);
                painter.setBrush(fill);
                painter.drawRect(QRectF(x, mid - height / 2 * m.em, w, height * m.em));
                painter.setBrush(Qt::NoBrush);
            };
            switch (e->kind) {
                case Kind::Shade:
                    swatch(QPen(kShadeEdge[e->index], m.unit), kShade[e->index], 0.7);
                    break;
                case Kind::ShadeBoth:
                    swatch(Qt::NoPen, kShadeBoth, 0.7);
                    break;
                case Kind::Concluded:
                    swatch(Qt::NoPen, kConcluded, 0.6);
                    break;
                case Kind::Readings:
                    painter.setPen(QPen(Qt::white, m.unit));
                    painter.setBrush(kReading);
                    painter.drawEllipse(QPointF(x + w / 2, mid), r, r);
                    painter.setBrush(Qt::NoBrush);
                    break;
                default:
                    painter.setPen(pen_of(e->kind, e->index, m.unit));
                    painter.drawLine(QPointF(x, mid), QPointF(x + w, mid));
            }
            painter.setPen(kText);
            painter.drawText(QRectF(x + w + gap, y, entry_width(m, *e) - w - gap, m.line),
                             Qt::AlignLeft | Qt::AlignVCenter, e->name);
        }
        y += m.line;
    }
    painter.restore();
}

NomogramPlot::NomogramPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("plot"));
    setAccessibleName(QStringLiteral("Gráfico da temperatura retal"));
    setMinimumSize(420, 300);
}

void NomogramPlot::show_plot(const Plot& plot, const QString& summary) {
    plot_ = plot;
    setAccessibleDescription(summary);
    setToolTip(summary);
    update();
}

QFont NomogramPlot::pixel_font() const {
    QFont f = font();
    f.setPixelSize(QFontInfo(f).pixelSize());
    return f;
}

void NomogramPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_plot(painter, QRectF(rect()), plot_, pixel_font());
}

}  // namespace tepidex::nomogram
