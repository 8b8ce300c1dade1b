// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/signs_chart.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>

#include "tepidex/paint_colour.h"
#include "tepidex/paint_measure.h"

namespace tepidex::signs {
namespace {

using namespace std::chrono_literals;

const QColor kText(30, 30, 30);
const QColor kDetail(85, 85, 85);
const QColor kGrid(225, 225, 225);
const QColor kStripe(246, 246, 246);
const QColor kAxis(120, 120, 120);
const QColor kFinding(40, 90, 200);
const QColor kNomogram(230, 130, 30);
const QColor kMoment(110, 110, 110);
const QColor kContradiction(200, 30, 30);
const QColor kContradictionText(170, 0, 0);
// The fills are opaque (see paint_colour.h), the band and the conflict mixed with the white
// or the stripe they lie on.
const QColor kBandColour(60, 170, 90);
constexpr int kBandAlpha = 70;
const QColor kBand = mixed_over(kBandColour, kBandAlpha);
const QColor kBandEdge(20, 120, 50);
const QColor kConflictColour(220, 40, 40);
constexpr int kConflictAlpha = 45;
const QColor kConflict = mixed_over(kConflictColour, kConflictAlpha);

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString full_moment(Moment m) {
    return qs(compound::moment_text(m));
}
// "13/03 06:00": the year is in the summary; on the chart it only crowds.
QString short_moment(Moment m) {
    const QString t = full_moment(m);
    return t.left(5) + QLatin1Char(' ') + t.mid(11);
}

QString period_text(const Period& p) {
    if (p.earliest && p.latest) {
        return QStringLiteral("morte entre %1 e %2").arg(full_moment(*p.earliest),
                                                         full_moment(*p.latest));
    }
    if (p.earliest) return QStringLiteral("morte a partir de ") + full_moment(*p.earliest);
    if (p.latest) return QStringLiteral("morte até ") + full_moment(*p.latest);
    return QStringLiteral("qualquer momento");
}

bool is_source(const std::optional<compound::End>& end, BarKind kind, std::size_t finding) {
    if (!end) return false;
    switch (end->source.kind) {
        case compound::SourceKind::Nomogram:
            return kind == BarKind::Nomogram;
        case compound::SourceKind::LastSeenAlive:
            return kind == BarKind::LastSeenAlive;
        case compound::SourceKind::FoundDead:
            return kind == BarKind::FoundDead;
        case compound::SourceKind::Finding:
            return kind == BarKind::Finding && end->source.finding == finding;
    }
    return false;
}

QString part_text(const ChartBar& b) {
    if (b.contradicts) return QStringLiteral(" Em contradição.");
    if (b.sets_earliest && b.sets_latest)
        return QStringLiteral(" Define o início e o fim do intervalo.");
    if (b.sets_earliest) return QStringLiteral(" Define o início do intervalo.");
    if (b.sets_latest) return QStringLiteral(" Define o fim do intervalo.");
    return {};
}

long long floor_div(long long a, long long b) {
    long long q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) --q;
    return q;
}

}  // namespace

SignsChart signs_chart(const compound::Inputs& in, const compound::Result& r,
                       const QString& decimal_separator) {
    SignsChart c;
    const std::string sep = decimal_separator.toStdString();
    const auto add = [&](BarKind kind, std::size_t finding, QString label, QString detail,
                         std::vector<Period> pieces) {
        ChartBar b{kind, finding, std::move(label), std::move(detail), std::move(pieces)};
        b.sets_earliest = r.status == compound::Status::Ok && is_source(r.earliest, kind, finding);
        b.sets_latest = r.status == compound::Status::Ok && is_source(r.latest, kind, finding);
        if (r.contradiction) {
            // In a gap of the nomogram the nomogram itself is the third party to it.
            b.contradicts = is_source(r.contradiction->lower, kind, finding) ||
                            is_source(r.contradiction->upper, kind, finding) ||
                            (r.contradiction->in_nomogram_gap && kind == BarKind::Nomogram);
        }
        c.bars.push_back(std::move(b));
    };
    QStringList summary;

    if (!in.nomogram.empty()) {
        std::vector<Period> pieces = in.nomogram;
        std::sort(pieces.begin(), pieces.end(), [](const Period& x, const Period& y) {
            if (!x.earliest || !y.earliest) return !x.earliest && y.earliest;
            return *x.earliest < *y.earliest;
        });
        add(BarKind::Nomogram, 0, QStringLiteral("Nomograma (95 %)"),
            QStringLiteral("temperatura retal"), pieces);
        QStringList spans;
        for (const Period& p : pieces) spans << period_text(p);
        summary << QStringLiteral("Nomograma, intervalo de 95 %: ") +
                       spans.join(QStringLiteral(" ou ")) + QLatin1Char('.') +
                       part_text(c.bars.back());
    }
    if (in.last_seen_alive) {
        add(BarKind::LastSeenAlive, 0, QStringLiteral("Visto com vida"),
            short_moment(*in.last_seen_alive), {Period{in.last_seen_alive, std::nullopt}});
        summary << QStringLiteral("Visto com vida pela última vez em %1: morte a partir daí.")
                           .arg(full_moment(*in.last_seen_alive)) +
                       part_text(c.bars.back());
    }
    if (in.found_dead) {
        add(BarKind::FoundDead, 0, QStringLiteral("Encontrado morto"),
            short_moment(*in.found_dead), {Period{std::nullopt, in.found_dead}});
        summary << QStringLiteral("Encontrado morto em %1: morte até aí.")
                           .arg(full_moment(*in.found_dead)) +
                       part_text(c.bars.back());
    }
    for (std::size_t i = 0; i < in.findings.size() && i < r.bounds.size(); ++i) {
        const compound::FindingBound& b = r.bounds[i];
        if (!b.valid || b.superseded_by || (!b.earliest && !b.latest)) continue;
        const compound::Finding& f = in.findings[i];
        const compound::Criterion* criterion = compound::find_criterion(f.criterion);
        const compound::Outcome* outcome =
            criterion ? compound::find_outcome(*criterion, f.outcome) : nullptr;
        if (!outcome) continue;
        add(BarKind::Finding, i, qs(criterion->label),
            qs(outcome->label) + QStringLiteral(" · exame ") + short_moment(f.examined),
            {Period{b.earliest, b.latest}});
        summary << QStringLiteral("%1, %2, exame em %3: %4.")
                           .arg(qs(criterion->label), qs(outcome->label),
                                full_moment(f.examined), qs(compound::bound_text(b, sep))) +
                       part_text(c.bars.back());
    }

    if (r.status == compound::Status::Ok) c.band = r.periods;
    if (r.contradiction) {
        const Moment a = r.contradiction->lower.at, b = r.contradiction->upper.at;
        c.conflict = Period{std::min(a, b), std::max(a, b)};
    }

    const auto widen = [&](const std::optional<Moment>& m) {
        if (!m) return;
        c.first = c.first ? std::min(*c.first, *m) : *m;
        c.last = c.last ? std::max(*c.last, *m) : *m;
    };
    for (const ChartBar& b : c.bars) {
        for (const Period& p : b.pieces) widen(p.earliest), widen(p.latest);
    }
    for (const Period& p : c.band) widen(p.earliest), widen(p.latest);
    if (c.conflict) widen(c.conflict->earliest), widen(c.conflict->latest);

    const QString result = qs(compound::interval_text(r, in.findings, sep));
    if (r.status != compound::Status::Ok && r.status != compound::Status::NoBound &&
        r.status != compound::Status::Contradiction) {
        c.notice = result;
    }
    summary << QStringLiteral("Resultado: ") + result;
    c.summary = summary.join(QLatin1Char('\n'));
    return c;
}

ChartAxis chart_axis(std::optional<Moment> first, std::optional<Moment> last, int max_ticks,
                     Moment fallback) {
    if (!first) first = last ? last : std::optional<Moment>(fallback);
    if (!last) last = first;
    Moment lo = std::min(*first, *last), hi = std::max(*first, *last);
    // A few hours at least, so that a single moment or a short span still reads on a clock.
    constexpr Minutes kShortest = 4h;
    if (hi - lo < kShortest) {
        const Moment mid = lo + (hi - lo) / 2;
        lo = mid - kShortest / 2;
        hi = lo + kShortest;
    }
    // Room on both sides, so that an open end's arrow passes the last finite moment.
    const Minutes margin = std::max<Minutes>(30min, (hi - lo) / 12);
    constexpr std::array<Minutes, 7> kSteps{1h, 2h, 3h, 6h, 12h, 24h, 48h};
    max_ticks = std::max(max_ticks, 2);
    ChartAxis axis;
    for (Minutes step : kSteps) {
        const long long s = step.count();
        const long long from = floor_div((lo - margin).time_since_epoch().count(), s) * s;
        const long long to = -floor_div(-(hi + margin).time_since_epoch().count(), s) * s;
        axis = {Moment(Minutes(from)), Moment(Minutes(to)), step, {}};
        if ((to - from) / s + 1 <= max_ticks) break;
    }
    for (Moment t = axis.from; t <= axis.to; t += axis.step) axis.ticks.push_back(t);
    return axis;
}

namespace {

using Measure = PaintMeasure;

// The label column: as wide as the widest label, but never more than two fifths of the
// chart; a label that does not fit then takes two lines.
struct LabelColumn {
    qreal width = 0;
    int label_lines = 1;
};
LabelColumn label_column(const SignsChart& chart, const Measure& m, qreal area_width) {
    qreal widest = 0, widest_label = 0;
    for (const ChartBar& b : chart.bars) {
        widest_label = std::max(widest_label, m.bold_metrics.horizontalAdvance(b.label));
        widest = std::max({widest, widest_label, m.metrics.horizontalAdvance(b.detail)});
    }
    LabelColumn c;
    c.width = std::min(widest + m.unit * 2, area_width * 0.4);
    c.label_lines = widest_label > c.width ? 2 : 1;
    return c;
}

qreal legend_height(const Measure& m) {
    return m.line + 0.4 * m.em;
}
// Below the rows: tick labels (date over time) and the axis' title.
qreal axis_height(const Measure& m) {
    return 0.3 * m.em + 2 * m.line + 0.2 * m.em + m.line;
}
qreal row_height(const Measure& m, int label_lines) {
    return (label_lines + 1) * m.line + 0.6 * m.em;
}
QString tick_text(Moment t) {
    const QString s = full_moment(t);
    return s.left(5) + QLatin1Char('\n') + s.mid(11);
}
qreal tick_width(const Measure& m) {
    return m.metrics.horizontalAdvance(QStringLiteral("00/00")) + m.em;
}

}  // namespace

qreal ChartFrame::x_of(Moment m) const {
    const double span = double((axis.to - axis.from).count());
    return data.left() + double((m - axis.from).count()) / span * data.width();
}

ChartFrame chart_frame(const SignsChart& chart, const QRectF& area, const QFont& font) {
    const Measure m(font);
    ChartFrame f;
    const LabelColumn column = label_column(chart, m, area.width() - 2 * m.pad);
    const qreal top = area.top() + m.pad + legend_height(m);
    const qreal left = area.left() + m.pad;
    const qreal data_left = left + column.width + m.em;
    const qreal data_right = std::max(area.right() - m.pad - tick_width(m) / 2, data_left + 1);
    const qreal room = area.bottom() - m.pad - axis_height(m) - top;
    const std::size_t n = std::max<std::size_t>(chart.bars.size(), 1);
    const qreal row = std::max(std::min(row_height(m, column.label_lines), room / qreal(n)), 1.0);
    f.labels = QRectF(left, top, column.width, row * qreal(n));
    f.data = QRectF(QPointF(data_left, top), QPointF(data_right, top + row * qreal(n)));
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        f.rows.emplace_back(left, top + row * qreal(i), data_right - left, row);
    }
    f.label_lines = column.label_lines;
    f.bar_height = std::min(0.9 * m.em, row * 0.5);
    f.arrow = 0.8 * m.em;
    const int max_ticks = int(f.data.width() / tick_width(m)) + 1;
    f.axis = chart_axis(chart.first, chart.last, max_ticks);
    return f;
}

qreal chart_height(const SignsChart& chart, const QFont& font) {
    const Measure m(font);
    // The column's lines as they will be at a chart of common width.
    const LabelColumn column = label_column(chart, m, 40 * m.em);
    const qreal n = qreal(std::max<std::size_t>(chart.bars.size(), 1));
    return 2 * m.pad + legend_height(m) + n * row_height(m, column.label_lines) + axis_height(m);
}

namespace {

QColor bar_colour(const ChartBar& b) {
    if (b.contradicts) return kContradiction;
    switch (b.kind) {
        case BarKind::Nomogram:
            return kNomogram;
        case BarKind::LastSeenAlive:
        case BarKind::FoundDead:
            return kMoment;
        case BarKind::Finding:
            return kFinding;
    }
    return kFinding;
}

// A piece of a bar: a body between its ends, and an arrowhead at an open end, its tip on the
// edge of the axis.
void paint_piece(QPainter& p, const ChartFrame& f, const Period& piece, qreal mid) {
    const qreal h = f.bar_height;
    qreal x0 = piece.earliest ? f.x_of(*piece.earliest) : f.data.left() + f.arrow;
    qreal x1 = piece.latest ? f.x_of(*piece.latest) : f.data.right() - f.arrow;
    // A single moment still shows as a stroke.
    if (x1 - x0 < h / 4) {
        const qreal c = (x0 + x1) / 2;
        x0 = c - h / 8;
        x1 = c + h / 8;
    }
    p.drawRect(QRectF(QPointF(x0, mid - h / 2), QPointF(x1, mid + h / 2)));
    if (!piece.earliest) {
        p.drawPolygon(QPolygonF{QPointF(f.data.left(), mid), QPointF(x0, mid - h),
                                QPointF(x0, mid + h)});
    }
    if (!piece.latest) {
        p.drawPolygon(QPolygonF{QPointF(f.data.right(), mid), QPointF(x1, mid - h),
                                QPointF(x1, mid + h)});
    }
}

// The span between two moments on the axis, open ends to its edges, the data's full height.
QRectF span_rect(const ChartFrame& f, const Period& p) {
    const qreal x0 = p.earliest ? f.x_of(*p.earliest) : f.data.left();
    const qreal x1 = p.latest ? f.x_of(*p.latest) : f.data.right();
    return QRectF(QPointF(x0, f.data.top()), QPointF(std::max(x0, x1), f.data.bottom()));
}

}  // namespace

void paint_signs_chart(QPainter& painter, const QRectF& area, const SignsChart& chart,
                       const QFont& font) {
    const Measure m(font);
    const ChartFrame f = chart_frame(chart, area, font);
    const QRectF& d = f.data;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.fillRect(area, Qt::white);

    if (chart.bars.empty() && chart.band.empty()) {
        painter.setPen(chart.notice.isEmpty() ? kText : kContradictionText);
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                         chart.notice.isEmpty()
                             ? QStringLiteral("Nenhum achado limita o momento da morte.")
                             : chart.notice);
        painter.restore();
        return;
    }

    // Stripes carry the eye from a label to its bar. The result lies beneath the bars, and
    // so does what no input admits together, each over the white and over the stripes.
    const auto shade = [&](const Period& p, const QColor& colour, int alpha) {
        const QRectF span = span_rect(f, p);
        painter.fillRect(span, mixed_over(colour, alpha));
        for (std::size_t i = 0; i < f.rows.size(); i += 2) {
            painter.fillRect(span.intersected(f.rows[i]), mixed_over(colour, alpha, kStripe));
        }
    };
    for (std::size_t i = 0; i < f.rows.size(); i += 2) {
        painter.fillRect(f.rows[i], kStripe);
    }
    for (const Period& p : chart.band) shade(p, kBandColour, kBandAlpha);
    if (chart.conflict) shade(*chart.conflict, kConflictColour, kConflictAlpha);
    painter.setPen(QPen(kGrid, m.unit));
    for (Moment t : f.axis.ticks) {
        const qreal x = f.x_of(t);
        painter.drawLine(QPointF(x, d.top()), QPointF(x, d.bottom()));
    }
    painter.setPen(Qt::NoPen);

    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const ChartBar& b = chart.bars[i];
        painter.setPen(Qt::NoPen);
        painter.setBrush(bar_colour(b));
        for (const Period& p : b.pieces) paint_piece(painter, f, p, f.rows[i].center().y());
    }
    painter.setBrush(Qt::NoBrush);

    // The result's ends over the bars: the reader sees which bar's end makes them.
    QPen edge(kBandEdge, 1.5 * m.unit, Qt::DashLine);
    painter.setPen(edge);
    for (const Period& p : chart.band) {
        for (const auto& end : {p.earliest, p.latest}) {
            if (!end) continue;
            const qreal x = f.x_of(*end);
            painter.drawLine(QPointF(x, d.top()), QPointF(x, d.bottom()));
        }
    }

    // Labels: the criterion (bold where it sets an end, red where it contradicts), then its
    // result and moment.
    const int label_lines = f.label_lines;
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const ChartBar& b = chart.bars[i];
        const QRectF row = f.rows[i];
        const bool strong = b.sets_earliest || b.sets_latest || b.contradicts;
        const QFontMetricsF& lm = strong ? m.bold_metrics : m.metrics;
        // The name takes the lines it needs, up to the column's; what still does not fit is
        // elided (the summary has it whole). Name and result are centred together in the row.
        const QRectF column(f.labels.left(), 0, f.labels.width(), label_lines * m.line);
        QString label = b.label;
        int lines = lm.horizontalAdvance(label) > f.labels.width() ? label_lines : 1;
        if (lines == 1 ||
            lm.boundingRect(column, Qt::TextWordWrap, label).height() > column.height() + 0.5) {
            label = lm.elidedText(label, Qt::ElideRight, f.labels.width());
            lines = 1;
        }
        const qreal y = row.top() + (row.height() - (lines + 1) * m.line) / 2;
        painter.setFont(strong ? m.bold : m.font);
        painter.setPen(b.contradicts ? kContradictionText : kText);
        painter.drawText(QRectF(f.labels.left(), y, f.labels.width(), lines * m.line),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label);
        painter.setFont(m.font);
        painter.setPen(kDetail);
        painter.drawText(QRectF(f.labels.left(), y + lines * m.line, f.labels.width(), m.line),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         m.metrics.elidedText(b.detail, Qt::ElideRight, f.labels.width()));
    }

    // The time axis: ticks with date over clock time, and its title.
    painter.setPen(QPen(kAxis, m.unit));
    painter.drawRect(d);
    painter.setPen(kText);
    const qreal tw = tick_width(m);
    for (Moment t : f.axis.ticks) {
        const qreal x = f.x_of(t);
        painter.setPen(QPen(kAxis, m.unit));
        painter.drawLine(QPointF(x, d.bottom()), QPointF(x, d.bottom() + 0.3 * m.em));
        painter.setPen(kText);
        painter.drawText(QRectF(x - tw / 2, d.bottom() + 0.3 * m.em, tw, 2 * m.line),
                         Qt::AlignHCenter | Qt::AlignTop, tick_text(t));
    }
    painter.setFont(m.bold);
    painter.drawText(QRectF(d.left(), d.bottom() + 0.5 * m.em + 2 * m.line, d.width(), m.line),
                     Qt::AlignCenter, QStringLiteral("Momento da morte"));
    painter.setFont(m.font);

    // The legend above: what the shades mean.
    qreal x = d.left();
    const qreal ly = area.top() + m.pad, sw = 1.8 * m.em;
    const auto entry = [&](const QColor& fill, const QColor& line, const QString& name) {
        const QRectF swatch(x, ly + m.line / 2 - 0.35 * m.em, sw, 0.7 * m.em);
        painter.fillRect(swatch, Qt::white);
        painter.fillRect(swatch, fill);
        painter.setPen(QPen(line, 1.5 * m.unit, Qt::DashLine));
        painter.drawLine(swatch.topLeft(), swatch.bottomLeft());
        painter.drawLine(swatch.topRight(), swatch.bottomRight());
        painter.setPen(kText);
        const qreal w = m.metrics.horizontalAdvance(name);
        painter.drawText(QRectF(x + sw + 0.4 * m.em, ly, w + 1, m.line),
                         Qt::AlignLeft | Qt::AlignVCenter, name);
        x += sw + 0.4 * m.em + w + 1.2 * m.em;
    };
    if (!chart.band.empty()) entry(kBand, kBandEdge, QStringLiteral("Intervalo resultante"));
    if (chart.conflict) entry(kConflict, kContradiction, QStringLiteral("Contradição: sem intervalo"));
    if (!chart.notice.isEmpty()) {
        painter.setPen(kContradictionText);
        painter.drawText(QRectF(area.left() + m.pad, ly, area.width() - 2 * m.pad, m.line),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         m.metrics.elidedText(chart.notice, Qt::ElideRight, area.width() - 2 * m.pad));
    }
    painter.restore();
}

SignsChartView::SignsChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("signs_chart"));
    setAccessibleName(QStringLiteral("Gráfico dos sinais e do nomograma"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void SignsChartView::show_chart(const SignsChart& chart) {
    chart_ = chart;
    setAccessibleDescription(chart_.summary);
    setToolTip(chart_.summary);
    updateGeometry();
    update();
}

QFont SignsChartView::pixel_font() const {
    QFont f = font();
    f.setPixelSize(QFontInfo(f).pixelSize());
    return f;
}

QSize SignsChartView::sizeHint() const {
    return {640, int(std::ceil(chart_height(chart_, pixel_font())))};
}

QSize SignsChartView::minimumSizeHint() const {
    return {360, int(std::ceil(chart_height(chart_, pixel_font())))};
}

void SignsChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_signs_chart(painter, QRectF(rect()), chart_, pixel_font());
}

}  // namespace tepidex::signs
