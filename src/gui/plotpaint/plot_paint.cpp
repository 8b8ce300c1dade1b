// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/plot_paint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "tepidex/paint_colour.h"
#include "tepidex/paint_measure.h"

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

using Measure = PaintMeasure;

enum class Kind {
    Shade,
    ShadeBoth,
    Concluded,
    Density,
    Model,
    Extremes,
    Newton,
    Ambient,
    Readings,
    Mark
};
// The estimate cut off by the bounds: its outline, and under it the 95 % that concludes
// hatched, so that the death interval's shade stays seen through it. A brown of its own,
// apart from the curves' blues, the interval's orange and the ambient.
const QColor kDensity(120, 80, 40);
const QBrush kDensity95(kDensity, Qt::BDiagPattern);
const QColor kConcluded(40, 40, 40);
const QColor kMark(60, 60, 60);
struct Entry {
    QString name;
    Kind kind;
    int index = 0;  // which reading, from 0; for a mark, which of Plot::marks
};

// "14/03 07:00": the axis has the year's days, the legend only needs to say which line.
QString short_moment(Moment m) {
    const QString t = QString::fromStdString(moment_text(m));
    return t.left(5) + QLatin1Char(' ') + t.mid(11);
}

int reading_index(const Plot::Curve& c) {
    return std::clamp(c.reading - 1, 0, int(std::size(kModel)) - 1);
}

// `in_legend`: the marks named in the legend, their labels having found no room on the plot.
std::vector<Entry> entries_of(const Plot& plot, const std::vector<bool>& in_legend = {}) {
    std::vector<Entry> e;
    // One entry for each reading's interval, however many pieces it is drawn in.
    const bool second = !plot.shaded[1].empty();
    for (int i = 0; i < 2; ++i) {
        if (plot.shaded[i].empty()) continue;
        e.push_back(
            {second ? QStringLiteral("Morte 95 % (%1ª)").arg(i + 1) : QStringLiteral("Morte 95 %"),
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
    if (!plot.density.empty()) {
        e.push_back({QStringLiteral("Densidade da estimativa, 95 % hachurados"), Kind::Density});
    }
    for (const Plot::Curve& c : plot.model_curves) {
        e.push_back({QStringLiteral("Henssge %1ª").arg(c.reading), Kind::Model, reading_index(c)});
    }
    if (!plot.fastest_curves.empty() || !plot.slowest_curves.empty())
        e.push_back({QStringLiteral("Extremos das faixas"), Kind::Extremes});
    if (!plot.newton_curve.empty()) e.push_back({QStringLiteral("Newton"), Kind::Newton});
    e.push_back({QStringLiteral("Ambiente"), Kind::Ambient});
    if (!plot.readings.empty()) e.push_back({QStringLiteral("Leituras"), Kind::Readings});
    for (std::size_t i = 0; i < in_legend.size() && i < plot.marks.size(); ++i) {
        if (!in_legend[i]) continue;
        const Plot::Mark& mark = plot.marks[i];
        e.push_back({QString::fromStdString(mark.label) + QLatin1Char(' ') + short_moment(mark.at),
                     Kind::Mark, int(i)});
    }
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
        case Kind::Mark:
            return QPen(kMark, unit, Qt::DashDotLine);
        case Kind::Density:
            return QPen(kDensity, 1.5 * unit);
        default:
            return QPen(kShadeEdge[index], unit);
    }
}

qreal swatch_width(const Measure& m) {
    return 1.8 * m.em;
}
// The widest line of a name; names wrapped to fit the legend hold line breaks.
qreal text_width(const Measure& m, const QString& text) {
    qreal w = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        w = std::max(w, m.metrics.horizontalAdvance(line));
    }
    return w;
}
qreal entry_width(const Measure& m, const Entry& e) {
    return swatch_width(m) + 0.4 * m.em + text_width(m, e.name);
}
int entry_lines(const Entry& e) {
    return int(e.name.count(QLatin1Char('\n'))) + 1;
}

// A name wider than the legend is broken between words into lines that fit, so that a long
// mark sent to the legend (a sign's name with its moment, in a large font or a narrow window)
// stays inside the picture and whole; a single word wider than the legend stays on its line.
void wrap_entry(Entry& e, const Measure& m, qreal width) {
    if (entry_width(m, e) <= width) return;
    const qreal room = width - swatch_width(m) - 0.4 * m.em;
    QString wrapped, line;
    for (const QString& word : e.name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && m.metrics.horizontalAdvance(longer) > room) {
            wrapped += line + QLatin1Char('\n');
            line = word;
        } else {
            line = longer;
        }
    }
    e.name = wrapped + line;
}

// The legend's entries flowed into rows across the width: each row's entries (their index)
// with their x, and how many lines its tallest entry takes. Names too wide for a row are
// wrapped first.
struct LegendRow {
    std::vector<std::pair<qreal, std::size_t>> entries;
    int lines = 1;
};
using LegendRows = std::vector<LegendRow>;
LegendRows legend_rows(std::vector<Entry>& entries, const Measure& m, qreal left, qreal width) {
    LegendRows rows(1);
    qreal x = left;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        wrap_entry(entries[i], m, width);
        const qreal w = entry_width(m, entries[i]);
        if (!rows.back().entries.empty() && x + w > left + width) {
            rows.emplace_back();
            x = left;
        }
        rows.back().entries.push_back({x, i});
        rows.back().lines = std::max(rows.back().lines, entry_lines(entries[i]));
        x += w + 1.2 * m.em;
    }
    return rows;
}
qreal rows_height(const LegendRows& rows, const Measure& m) {
    qreal h = 0;
    for (const LegendRow& row : rows) h += qreal(row.lines) * m.line;
    return h;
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

// Everything placed before drawing: the frame, the legend's entries in their rows and every
// text with its box.
struct Layout {
    PlotFrame frame;
    std::vector<Entry> entries;
    LegendRows rows;
    std::vector<PlotLabel> labels;
};

// Between a text and its neighbour or the edge of the axes.
qreal inset(const Measure& m) {
    return 0.25 * m.em;
}
// The tick labels' top, below the axes.
qreal tick_gap(const Measure& m) {
    return 0.3 * m.em;
}

Layout frame_layout(const Plot& plot, const QRectF& area, const Measure& m,
                    const std::vector<bool>& in_legend) {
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

    layout.entries = entries_of(plot, in_legend);
    layout.rows = legend_rows(layout.entries, m, area.left() + m.pad, area.width() - 2 * m.pad);
    f.legend_bottom = area.top() + m.pad + rows_height(layout.rows, m);

    qreal label_width = 0;
    for (double t = f.low; t <= f.high + f.step / 2; t += f.step) {
        label_width = std::max(label_width, m.metrics.horizontalAdvance(degrees(t)));
    }
    const qreal half_clock = m.metrics.horizontalAdvance(QStringLiteral("00:00")) / 2;
    const qreal left = area.left() + m.pad + m.line + 0.4 * m.em + label_width + 0.4 * m.em;
    const qreal right = area.right() - m.pad - half_clock;
    const qreal top = f.legend_bottom + 0.4 * m.em + m.line / 2;
    const qreal bottom = area.bottom() - m.pad - m.line - 0.3 * m.em - 2 * m.line - tick_gap(m);
    f.data =
        QRectF(QPointF(left, top), QPointF(std::max(right, left + 1), std::max(bottom, top + 1)));
    return layout;
}

// The marks' labels along the top of the axes, each beside its line: to the right of it, or
// to its left where the right has no room (near the plot's right edge), or moved inward at an
// edge; a label that would meet another, or be crossed by another mark's line, goes a row
// down. Rows go no lower than the middle of
// the axes, where the curves and readings are; a label with no room left goes to the legend,
// and so do the marks of `in_legend`. Returns the marks that found no room.
std::vector<std::size_t> place_marks(const Plot& plot, const PlotFrame& f, const Measure& m,
                                     const std::vector<bool>& in_legend,
                                     std::vector<PlotLabel>& labels) {
    const QRectF& d = f.data;
    const qreal gap = inset(m), apart = 0.5 * m.em;
    const int rows = std::max(0, int((d.height() / 2 - gap) / m.line));
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < plot.marks.size(); ++i) {
        if (i >= in_legend.size() || !in_legend[i]) order.push_back(i);
    }
    const auto x_of = [&](std::size_t i) { return f.at(minutes_of(plot.marks[i].at), f.low).x(); };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return x_of(a) < x_of(b); });
    std::vector<std::vector<QRectF>> taken(static_cast<std::size_t>(rows));
    std::vector<std::size_t> unplaced;
    for (std::size_t i : order) {
        const QString text = QString::fromStdString(plot.marks[i].label);
        const qreal x = x_of(i), w = m.metrics.horizontalAdvance(text);
        const qreal lo = d.left() + gap, hi = d.right() - gap - w;
        const qreal candidates[] = {x + gap, x - gap - w,
                                    std::clamp(x + gap, lo, std::max(lo, hi))};
        // Another mark's line through a label reads as striking it out: first look for a
        // place clear of the other lines, in every row, and only then for any place.
        const auto crosses_a_line = [&](qreal c) {
            for (std::size_t k = 0; k < plot.marks.size(); ++k) {
                const qreal other = x_of(k);
                if (k != i && other > c - gap / 2 && other < c + w + gap / 2) return true;
            }
            return false;
        };
        std::optional<QRectF> spot;
        for (bool clear_of_lines : {true, false}) {
            for (int r = 0; r < rows && !spot; ++r) {
                for (qreal c : candidates) {
                    if (c < lo - 0.01 || c > hi + 0.01) continue;
                    if (clear_of_lines && crosses_a_line(c)) continue;
                    const QRectF rect(c, d.top() + gap + r * m.line, w, m.line);
                    const QRectF wide = rect.adjusted(-apart, 0, apart, 0);
                    auto& row = taken[static_cast<std::size_t>(r)];
                    if (std::none_of(row.begin(), row.end(),
                                     [&](const QRectF& t) { return t.intersects(wide); })) {
                        spot = rect;
                        row.push_back(rect);
                        break;
                    }
                }
            }
        }
        if (spot) {
            labels.push_back({PlotLabel::Role::Mark, text, *spot});
        } else {
            unplaced.push_back(i);
        }
    }
    return unplaced;
}

// The texts outside the axes: the legend's names, the degrees, the clock ticks, the titles.
void place_texts(const Plot& plot, const QRectF& area, const Measure& m, Layout& layout) {
    const PlotFrame& f = layout.frame;
    const QRectF& d = f.data;
    auto& labels = layout.labels;
    qreal y = area.top() + m.pad;
    for (const LegendRow& row : layout.rows) {
        for (const auto& [x, index] : row.entries) {
            const Entry& e = layout.entries[index];
            labels.push_back({PlotLabel::Role::Legend, e.name,
                              QRectF(x + swatch_width(m) + 0.4 * m.em, y, text_width(m, e.name),
                                     qreal(entry_lines(e)) * m.line)});
        }
        y += qreal(row.lines) * m.line;
    }
    const qreal gap = 0.4 * m.em;
    for (double t = f.low; t <= f.high + f.step / 2; t += f.step) {
        const QString text = degrees(t);
        const qreal w = m.metrics.horizontalAdvance(text);
        labels.push_back({PlotLabel::Role::Degree, text,
                          QRectF(d.left() - gap - w, f.at(f.from, t).y() - m.line / 2, w, m.line)});
    }
    // Centred under its tick, kept inside the picture and clear of the lowest degree, which
    // reaches below the axes.
    const qreal lowest_degree_right = d.left() - gap + 0.2 * m.em;
    for (const Plot::Tick& tick : plot.ticks) {
        const QString text = tick_text(tick.label);
        const QStringList lines = text.split(QLatin1Char('\n'));
        qreal w = 0;
        for (const QString& l : lines) w = std::max(w, m.metrics.horizontalAdvance(l));
        const qreal x = f.at(minutes_of(tick.at), f.low).x();
        const qreal left =
            std::clamp(x - w / 2, std::max(area.left(), lowest_degree_right), area.right() - w);
        labels.push_back({PlotLabel::Role::Tick, text,
                          QRectF(left, d.bottom() + tick_gap(m), w, qreal(lines.size()) * m.line)});
    }
    const QString time = QStringLiteral("Horário");
    const qreal time_width = m.bold_metrics.horizontalAdvance(time);
    labels.push_back({PlotLabel::Role::Title, time,
                      QRectF(d.center().x() - time_width / 2, area.bottom() - m.pad - m.line,
                             time_width, m.line),
                      true});
    const QString temperature = QStringLiteral("Temperatura (°C)");
    const qreal temperature_width = m.bold_metrics.horizontalAdvance(temperature);
    labels.push_back({PlotLabel::Role::Title, temperature,
                      QRectF(area.left() + m.pad, d.center().y() - temperature_width / 2, m.line,
                             temperature_width),
                      true, true});
}

Layout layout_of(const Plot& plot, const QRectF& area, const Measure& m) {
    // A mark sent to the legend adds to it and so lowers the axes: place again until every
    // mark left on the plot has its room (at most once per mark).
    std::vector<bool> in_legend(plot.marks.size(), false);
    for (;;) {
        Layout layout = frame_layout(plot, area, m, in_legend);
        const std::vector<std::size_t> unplaced =
            place_marks(plot, layout.frame, m, in_legend, layout.labels);
        if (unplaced.empty()) {
            place_texts(plot, area, m, layout);
            return layout;
        }
        for (std::size_t i : unplaced) in_legend[i] = true;
    }
}

}  // namespace

std::vector<PlotLabel> plot_labels(const Plot& plot, const QRectF& area, const QFont& font) {
    return layout_of(plot, area, Measure(font)).labels;
}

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
            const QRectF r =
                span_rect(std::max(a.earliest, b.earliest), std::min(a.latest, b.latest));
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

    // The density over the lower part of the plot, on the conclusion's strip: its outline,
    // and the 95 % under it hatched.
    if (!plot.density.empty()) {
        const qreal base = d.bottom() - 0.6 * m.em;
        const qreal height = 0.3 * d.height();
        QPolygonF outline;
        for (const Plot::DensityPoint& p : plot.density) {
            outline << QPointF(f.at(p.minutes, f.low).x(), base - p.value * height);
        }
        QPolygonF under = outline;
        under.prepend(QPointF(outline.front().x(), base));
        under.append(QPointF(outline.back().x(), base));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kDensity95);
        for (const DeathSpan& s : plot.concluded) {
            painter.save();
            painter.setClipRect(span_rect(s.earliest, s.latest), Qt::IntersectClip);
            painter.drawPolygon(under);
            painter.restore();
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(pen_of(Kind::Density, 0, m.unit));
        painter.drawPolyline(outline);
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
    // The moments given and the point estimate, each a vertical line (labelled below).
    painter.setPen(pen_of(Kind::Mark, 0, m.unit));
    for (const Plot::Mark& mark : plot.marks) {
        const qreal x = f.at(minutes_of(mark.at), f.low).x();
        painter.drawLine(QPointF(x, d.top()), QPointF(x, d.bottom()));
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

    // Axes, and every text where the layout put it.
    painter.setPen(QPen(kAxis, m.unit));
    painter.drawRect(d);
    for (const PlotLabel& label : layout.labels) {
        painter.setFont(label.bold ? m.bold : m.font);
        painter.setPen(label.role == PlotLabel::Role::Mark ? kMark : kText);
        if (label.vertical) {
            painter.save();
            painter.translate(label.rect.center());
            painter.rotate(-90);
            painter.drawText(QRectF(-label.rect.height() / 2, -label.rect.width() / 2,
                                    label.rect.height(), label.rect.width()),
                             Qt::AlignCenter, label.text);
            painter.restore();
            continue;
        }
        int align = Qt::AlignLeft | Qt::AlignVCenter;
        if (label.role == PlotLabel::Role::Degree) align = Qt::AlignRight | Qt::AlignVCenter;
        if (label.role == PlotLabel::Role::Tick) align = Qt::AlignHCenter | Qt::AlignTop;
        if (label.role == PlotLabel::Role::Title) align = Qt::AlignCenter;
        painter.drawText(label.rect, align, label.text);
    }
    painter.setFont(font);

    // The legend, above the plot.
    qreal y = area.top() + m.pad;
    for (const LegendRow& row : layout.rows) {
        for (const auto& [x, index] : row.entries) {
            const Entry* e = &layout.entries[index];
            const qreal mid = y + m.line / 2, w = swatch_width(m);
            // A filled bar, `height` ems tall, centred on the row.
            const auto swatch = [&](const QPen& edge, const QBrush& fill, qreal height) {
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
                case Kind::Density:
                    swatch(pen_of(Kind::Density, 0, m.unit), kDensity95, 0.7);
                    break;
                case Kind::Mark:
                    painter.setPen(pen_of(e->kind, 0, m.unit));
                    painter.drawLine(QPointF(x + w / 2, mid - 0.5 * m.em),
                                     QPointF(x + w / 2, mid + 0.5 * m.em));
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
        }
        y += qreal(row.lines) * m.line;
    }
    painter.restore();
}

}  // namespace tepidex::nomogram
