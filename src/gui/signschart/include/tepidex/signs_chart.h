// SPDX-License-Identifier: GPL-3.0-or-later
// The signs at the scene as one picture, in the manner of Henssge and Madea's figures: a bar
// per finding that bounds the moment of death and one for the nomogram's 95 % interval, on a
// common axis of death moments, with the resulting interval shaded across them. Drawn with a
// QPainter, so that the window and the report (on a PDF's or a printer's painter) draw the same
// thing as vectors. Qt Gui only: the report paints it without any widget. Not installed.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "tepidex/compound.h"

class QPainter;

namespace tepidex::signs {

using compound::Minutes;
using compound::Period;
using tepidex::Moment;

// What a bar stands for: the nomogram, a moment that bounds death, or a finding.
enum class BarKind { Nomogram, LastSeenAlive, FoundDead, Finding };

// One row of the chart: the death moments an input admits. An absent end is open and is drawn
// as an arrow to the edge of the axis.
struct ChartBar {
    BarKind kind = BarKind::Finding;
    std::size_t finding = 0;     // index into Inputs::findings, for BarKind::Finding
    QString label;               // "Início dos livores", "Nomograma (95 %)"
    QString detail;              // "presentes · exame 13/03 06:00"
    std::vector<Period> pieces;  // one, or the nomogram's several
    bool sets_earliest = false;  // this input sets the result's earliest moment
    bool sets_latest = false;    // ... its latest
    bool contradicts = false;    // one of the two inputs that leave no moment
};

struct SignsChart {
    std::vector<ChartBar> bars;  // the nomogram, the moments, then the findings in their order
    std::vector<Period> band;    // the result's periods, shaded; empty without a result
    // A contradiction: the moments between the upper end that comes first and the lower end
    // that comes after it, which no input admits together.
    std::optional<Period> conflict;
    // The first and last finite moment drawn; the axis covers them with room to spare.
    // Absent when no bar and no band has a finite end.
    std::optional<Moment> first, last;
    // Why no interval is given when an input is invalid (two results of one examination,
    // an unknown criterion): shown above the bars. Empty otherwise.
    QString notice;
    QString summary;  // the figures as text, for screen readers and the report
};

// The chart of one combination: `result` must be combine(inputs). Findings that bound nothing
// (no reaction, a grade superseded at the same examination, an invalid finding) get no bar.
// `decimal_separator` is the user's, for the hours in the summary.
SignsChart signs_chart(const compound::Inputs& inputs, const compound::Result& result,
                       const QString& decimal_separator);

// The time axis: from and to on whole multiples of `step` of the wall clock, with room around
// [first, last], and a tick on every step; `step` is the shortest of 1, 2, 3, 6, 12, 24 and
// 48 h that keeps the ticks at or under `max_ticks`. Without moments, a day around `fallback`.
struct ChartAxis {
    Moment from{}, to{};
    Minutes step{60};
    std::vector<Moment> ticks;
};
ChartAxis chart_axis(std::optional<Moment> first, std::optional<Moment> last, int max_ticks,
                     Moment fallback = {});

// A text the chart writes and the box it takes, in the painter's coordinates. Every text is
// placed before anything is drawn and painted where it was placed: so what is checked of the
// placement (no two boxes meet, none leaves the chart, nothing is cut) is what the reader sees.
struct ChartText {
    enum class Role { Name, Detail, Legend, Notice, Tick, Title };
    Role role = Role::Name;
    QString text;  // one line; a tick's date over its time, two
    QRectF rect;
    std::size_t bar = 0;  // Name and Detail: whose row
    bool bold = false;
};

// Where everything falls in a rectangle: the label column, the area of the bars inside the
// axis, each bar's row and every text.
struct ChartFrame {
    QRectF labels;             // the left column with each bar's label
    QRectF data;               // the bars, between the time axis' ends
    std::vector<QRectF> rows;  // one per bar, across labels and data
    ChartAxis axis;
    qreal bar_height = 0;  // a bar's thickness, centred in its row
    qreal arrow = 0;       // an open end's arrowhead length
    std::vector<ChartText> texts;

    qreal x_of(Moment m) const;
};

// `font` is sized in pixels of the painter's coordinates: lines and spacing scale with it.
ChartFrame chart_frame(const SignsChart& chart, const QRectF& area, const QFont& font);

// The height the chart needs at `font` to show every row without crowding, `width` wide (at
// zero, 40 ems: the labels then take at least the lines they take at any wider chart).
qreal chart_height(const SignsChart& chart, const QFont& font, qreal width = 0);

void paint_signs_chart(QPainter& painter, const QRectF& area, const SignsChart& chart,
                       const QFont& font);

}  // namespace tepidex::signs
