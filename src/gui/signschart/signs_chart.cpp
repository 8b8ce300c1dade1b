// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/signs_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tepidex/nomogram_fields.h"
#include "tepidex/paint_colour.h"
#include "tepidex/paint_measure.h"
#include "tepidex/qt_adaptor.h"
#include "tepidex/text.h"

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
const QColor kContradictionText = kWarningColour;
// The fills are opaque (see paint_colour.h), the band and the conflict mixed with the white
// or the stripe they lie on.
const QColor kBandColour(60, 170, 90);
constexpr int kBandAlpha = 70;
const QColor kBand = mixed_over(kBandColour, kBandAlpha);
const QColor kBandEdge(20, 120, 50);
const QColor kConflictColour(220, 40, 40);
constexpr int kConflictAlpha = 45;
const QColor kConflict = mixed_over(kConflictColour, kConflictAlpha);

QString full_moment(Moment m) {
    return qs(moment_text(m));
}
// "13/03 06:00": the year is in the summary; on the chart it only crowds.
QString short_moment(Moment m) {
    const QString t = full_moment(m);
    return t.left(5) + QLatin1Char(' ') + t.mid(11);
}

QString period_text(const Period& p) {
    if (p.earliest && p.latest) {
        return QStringLiteral("morte entre %1 e %2")
            .arg(full_moment(*p.earliest), full_moment(*p.latest));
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
        add(BarKind::LastSeenAlive, 0, qs(nomogram::kLastSeenAliveShort),
            short_moment(*in.last_seen_alive), {Period{in.last_seen_alive, std::nullopt}});
        summary << qs(nomogram::kLastSeenAlive) +
                       QStringLiteral(" em %1: morte a partir daí.")
                           .arg(full_moment(*in.last_seen_alive)) +
                       part_text(c.bars.back());
    }
    if (in.found_dead) {
        add(BarKind::FoundDead, 0, qs(nomogram::kFoundDead), short_moment(*in.found_dead),
            {Period{std::nullopt, in.found_dead}});
        summary << qs(nomogram::kFoundDead) +
                       QStringLiteral(" em %1: morte até aí.").arg(full_moment(*in.found_dead)) +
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
                           .arg(qs(criterion->label), qs(outcome->label), full_moment(f.examined),
                                qs(compound::bound_text(b, sep))) +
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

// The words of a text as it may be broken: a unit ("%", "°C") stays with its number.
QStringList words_of(const QString& text) {
    QStringList words;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!words.isEmpty() && (word.startsWith(u'%') || word.startsWith(u'°'))) {
            words.back() += QLatin1Char(' ') + word;
        } else {
            words << word;
        }
    }
    return words;
}

// `text` in lines of at most `width`, broken between words; a word wider than that keeps a
// line of its own (the label column is made as wide as the widest word).
QStringList wrapped(const QString& text, const QFontMetricsF& fm, qreal width) {
    QStringList lines;
    for (const QString& word : words_of(text)) {
        if (!lines.isEmpty() &&
            fm.horizontalAdvance(lines.back() + QLatin1Char(' ') + word) <= width) {
            lines.back() += QLatin1Char(' ') + word;
        } else {
            lines << word;
        }
    }
    return lines;
}

// A detail's result and its moment: "presente · exame 14/03 10:00". The moment is what the
// reader needs whole; it is never broken nor cut, and is alone on its line when the two do
// not fit together. A detail without a result (a moment, "temperatura retal") is one piece.
const QString kDetailJoin = QStringLiteral(" · ");
QStringList detail_pieces(const QString& detail) {
    const qsizetype at = detail.lastIndexOf(kDetailJoin);
    if (at < 0) return {detail};
    return {detail.left(at), detail.mid(at + kDetailJoin.size())};
}

bool is_strong(const ChartBar& b) {
    return b.sets_earliest || b.sets_latest || b.contradicts;
}

struct BarLines {
    QStringList name, detail;
};
BarLines bar_lines(const ChartBar& b, const Measure& m, qreal width) {
    BarLines lines;
    lines.name = wrapped(b.label, is_strong(b) ? m.bold_metrics : m.metrics, width);
    const QStringList pieces = detail_pieces(b.detail);
    if (pieces.size() == 1 || m.metrics.horizontalAdvance(b.detail) <= width) {
        lines.detail = {b.detail};
    } else {
        lines.detail = wrapped(pieces[0], m.metrics, width) << pieces[1];
    }
    return lines;
}

// The label column: as wide as the widest label, but not more than two fifths of the chart
// when the labels can wrap into that; never narrower than the widest word or moment, which
// are not broken. Each row then takes the lines its label needs.
struct LabelColumn {
    qreal width = 0;
    std::vector<int> lines;  // per bar
};
LabelColumn label_column(const SignsChart& chart, const Measure& m, qreal area_width) {
    qreal widest = 0, least = 0;
    for (const ChartBar& b : chart.bars) {
        const QFontMetricsF& name = is_strong(b) ? m.bold_metrics : m.metrics;
        widest = std::max(
            {widest, name.horizontalAdvance(b.label), m.metrics.horizontalAdvance(b.detail)});
        for (const QString& word : words_of(b.label)) {
            least = std::max(least, name.horizontalAdvance(word));
        }
        const QStringList pieces = detail_pieces(b.detail);
        for (const QString& word : words_of(pieces[0])) {
            least =
                std::max(least, m.metrics.horizontalAdvance(pieces.size() == 1 ? pieces[0] : word));
        }
        least = std::max(least, m.metrics.horizontalAdvance(pieces.back()));
    }
    LabelColumn c;
    // A little room past the text: the face's measure and the device's can differ by a hair.
    c.width = std::max(std::min(widest, area_width * 0.4), least) + m.unit * 2;
    for (const ChartBar& b : chart.bars) {
        const BarLines lines = bar_lines(b, m, c.width);
        c.lines.push_back(int(lines.name.size() + lines.detail.size()));
    }
    return c;
}

// The notice, when there is one, in as many lines as the width needs.
QStringList notice_lines(const SignsChart& chart, const Measure& m, qreal area_width) {
    if (chart.notice.isEmpty()) return {};
    return wrapped(chart.notice, m.metrics, area_width - 2 * m.pad);
}
qreal legend_height(const SignsChart& chart, const Measure& m, qreal area_width) {
    const qsizetype lines = std::max<qsizetype>(notice_lines(chart, m, area_width).size(), 1);
    return qreal(lines) * m.line + 0.4 * m.em;
}
// Below the rows: tick labels (date over time) and the axis' title.
qreal axis_height(const Measure& m) {
    return 0.3 * m.em + 2 * m.line + 0.2 * m.em + m.line;
}
// Between a row's label and the next row's.
qreal row_padding(const Measure& m) {
    return 0.6 * m.em;
}
// The rows' label lines together: one row of two lines without bars, as the empty chart.
qreal text_height(const LabelColumn& column, const Measure& m) {
    int lines = 0;
    for (int l : column.lines) lines += l;
    return qreal(std::max(lines, 2)) * m.line;
}
QString tick_text(Moment t) {
    const QString s = full_moment(t);
    return s.left(5) + QLatin1Char('\n') + s.mid(11);
}
qreal tick_width(const Measure& m) {
    return m.metrics.horizontalAdvance(QStringLiteral("00/00")) + m.em;
}

// The legend's entries: what the shades mean.
struct LegendEntry {
    QColor fill, line;
    QString name;
};
std::vector<LegendEntry> legend_entries(const SignsChart& chart) {
    std::vector<LegendEntry> e;
    if (!chart.band.empty())
        e.push_back({kBand, kBandEdge, QStringLiteral("Intervalo resultante")});
    if (chart.conflict) {
        e.push_back({kConflict, kContradiction, QStringLiteral("Contradição: sem intervalo")});
    }
    return e;
}
qreal swatch_width(const Measure& m) {
    return 1.8 * m.em;
}

// Every text of the chart in its box: the labels in their rows, the legend or the notice
// above, the ticks and the title below.
std::vector<ChartText> chart_texts(const SignsChart& chart, const ChartFrame& f, const QRectF& area,
                                   const Measure& m) {
    std::vector<ChartText> texts;
    const QRectF& d = f.data;
    for (std::size_t i = 0; i < chart.bars.size() && i < f.rows.size(); ++i) {
        const ChartBar& b = chart.bars[i];
        const BarLines lines = bar_lines(b, m, f.labels.width());
        const QRectF row = f.rows[i];
        qreal y = row.top() +
                  (row.height() - qreal(lines.name.size() + lines.detail.size()) * m.line) / 2;
        const QFontMetricsF& name = is_strong(b) ? m.bold_metrics : m.metrics;
        for (const QString& l : lines.name) {
            texts.push_back({ChartText::Role::Name, l,
                             QRectF(f.labels.left(), y, name.horizontalAdvance(l), m.line), i,
                             is_strong(b)});
            y += m.line;
        }
        for (const QString& l : lines.detail) {
            texts.push_back({ChartText::Role::Detail, l,
                             QRectF(f.labels.left(), y, m.metrics.horizontalAdvance(l), m.line),
                             i});
            y += m.line;
        }
    }
    qreal y = area.top() + m.pad;
    for (const QString& l : notice_lines(chart, m, area.width())) {
        texts.push_back({ChartText::Role::Notice, l,
                         QRectF(area.left() + m.pad, y, m.metrics.horizontalAdvance(l), m.line)});
        y += m.line;
    }
    // The legend over the bars, or from the left edge where that leaves it no room.
    const std::vector<LegendEntry> entries = legend_entries(chart);
    qreal needed = 0;
    for (const LegendEntry& e : entries) {
        needed += swatch_width(m) + 0.4 * m.em + m.metrics.horizontalAdvance(e.name) + 1.2 * m.em;
    }
    qreal x = d.left() + needed <= area.right() - m.pad ? d.left() : area.left() + m.pad;
    for (const LegendEntry& e : entries) {
        const qreal w = m.metrics.horizontalAdvance(e.name);
        x += swatch_width(m) + 0.4 * m.em;
        texts.push_back(
            {ChartText::Role::Legend, e.name, QRectF(x, area.top() + m.pad, w, m.line)});
        x += w + 1.2 * m.em;
    }
    for (Moment t : f.axis.ticks) {
        const QString text = tick_text(t);
        qreal w = 0;
        for (const QString& l : text.split(QLatin1Char('\n'))) {
            w = std::max(w, m.metrics.horizontalAdvance(l));
        }
        const qreal left = std::clamp(f.x_of(t) - w / 2, area.left(), area.right() - w);
        texts.push_back(
            {ChartText::Role::Tick, text, QRectF(left, d.bottom() + 0.3 * m.em, w, 2 * m.line)});
    }
    const QString title = QStringLiteral("Momento da morte");
    const qreal w = m.bold_metrics.horizontalAdvance(title);
    texts.push_back(
        {ChartText::Role::Title, title,
         QRectF(d.center().x() - w / 2, d.bottom() + 0.5 * m.em + 2 * m.line, w, m.line), 0, true});
    return texts;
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
    const qreal top = area.top() + m.pad + legend_height(chart, m, area.width());
    const qreal left = area.left() + m.pad;
    const qreal data_left = left + column.width + m.em;
    const qreal data_right = std::max(area.right() - m.pad - tick_width(m) / 2, data_left + 1);
    const qreal room = area.bottom() - m.pad - axis_height(m) - top;
    const std::size_t n = std::max<std::size_t>(chart.bars.size(), 1);
    // Each row as tall as its label's lines and some padding; a shorter area takes from the
    // padding, never from the lines: the widget asks for the height its width needs
    // (heightForWidth), and a label is never cut.
    const qreal padding =
        std::clamp((room - text_height(column, m)) / qreal(n), 0.0, row_padding(m));
    qreal y = top, thinnest = row_padding(m) + 2 * m.line;
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const qreal h = column.lines[i] * m.line + padding;
        f.rows.emplace_back(left, y, data_right - left, h);
        y += h;
        thinnest = std::min(thinnest, h);
    }
    if (chart.bars.empty()) y += 2 * m.line + padding;
    f.labels = QRectF(left, top, column.width, y - top);
    f.data = QRectF(QPointF(data_left, top), QPointF(data_right, y));
    f.bar_height = std::min(0.9 * m.em, thinnest * 0.5);
    f.arrow = 0.8 * m.em;
    const int max_ticks = int(f.data.width() / tick_width(m)) + 1;
    f.axis = chart_axis(chart.first, chart.last, max_ticks);
    f.texts = chart_texts(chart, f, area, m);
    return f;
}

qreal chart_height(const SignsChart& chart, const QFont& font, qreal width) {
    const Measure m(font);
    if (width <= 0) width = 40 * m.em;
    const LabelColumn column = label_column(chart, m, width - 2 * m.pad);
    const qreal n = qreal(std::max<std::size_t>(chart.bars.size(), 1));
    return 2 * m.pad + legend_height(chart, m, width) + text_height(column, m) +
           n * row_padding(m) + axis_height(m);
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
        p.drawPolygon(
            QPolygonF{QPointF(f.data.left(), mid), QPointF(x0, mid - h), QPointF(x0, mid + h)});
    }
    if (!piece.latest) {
        p.drawPolygon(
            QPolygonF{QPointF(f.data.right(), mid), QPointF(x1, mid - h), QPointF(x1, mid + h)});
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

    // The time axis' ticks.
    painter.setPen(QPen(kAxis, m.unit));
    painter.drawRect(d);
    for (Moment t : f.axis.ticks) {
        const qreal x = f.x_of(t);
        painter.drawLine(QPointF(x, d.bottom()), QPointF(x, d.bottom() + 0.3 * m.em));
    }

    // The legend's swatches, each before its name.
    const std::vector<LegendEntry> entries = legend_entries(chart);
    std::size_t entry = 0;
    for (const ChartText& t : f.texts) {
        if (t.role != ChartText::Role::Legend || entry >= entries.size()) continue;
        const LegendEntry& e = entries[entry++];
        const qreal sw = swatch_width(m);
        const QRectF swatch(t.rect.left() - 0.4 * m.em - sw, t.rect.center().y() - 0.35 * m.em, sw,
                            0.7 * m.em);
        painter.fillRect(swatch, e.fill);
        painter.setPen(QPen(e.line, 1.5 * m.unit, Qt::DashLine));
        painter.drawLine(swatch.topLeft(), swatch.bottomLeft());
        painter.drawLine(swatch.topRight(), swatch.bottomRight());
    }

    // Every text where the layout put it. The criterion is bold where it sets an end, red
    // where it contradicts; its result and moment lighter below it.
    for (const ChartText& t : f.texts) {
        painter.setFont(t.bold ? m.bold : m.font);
        QColor colour = kText;
        int align = Qt::AlignLeft | Qt::AlignVCenter;
        switch (t.role) {
            case ChartText::Role::Name:
                if (chart.bars[t.bar].contradicts) colour = kContradictionText;
                break;
            case ChartText::Role::Detail:
                colour = kDetail;
                break;
            case ChartText::Role::Notice:
                colour = kContradictionText;
                break;
            case ChartText::Role::Tick:
                align = Qt::AlignHCenter | Qt::AlignTop;
                break;
            case ChartText::Role::Title:
                align = Qt::AlignCenter;
                break;
            case ChartText::Role::Legend:
                break;
        }
        painter.setPen(colour);
        painter.drawText(t.rect, align, t.text);
    }
    painter.restore();
}

}  // namespace tepidex::signs
