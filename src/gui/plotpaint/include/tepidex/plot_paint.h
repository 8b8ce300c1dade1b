// SPDX-License-Identifier: GPL-3.0-or-later
// The nomogram's plot as a picture: laid out and drawn with a QPainter, so that the window and
// the report (on the PDF's or the printer's painter) draw the same thing as vectors. Qt Gui
// only: the report paints it without any widget. Not installed.
#pragma once

#include <QFont>
#include <QRectF>
#include <QStringList>

#include <vector>

#include "tepidex/nomogram_case.h"

class QPainter;

namespace tepidex::nomogram {

// Where a plot falls in a rectangle: the area inside the axes and what its edges stand for.
struct PlotFrame {
    QRectF data;                               // inside the axes
    double from = 0.0, to = 0.0;               // minutes at its left and right edges
    double low = 0.0, high = 0.0, step = 1.0;  // degrees at its bottom and top; between ticks
    qreal legend_bottom = 0.0;                 // the legend's rows end here

    QPointF at(double minutes, double temperature) const;
};

// `font` is sized in pixels of the painter's coordinates: lines, markers and spacing scale
// with it, so the same plot serves a window at any pixel ratio and a page.
PlotFrame plot_frame(const Plot& plot, const QRectF& area, const QFont& font);

// The legend's entries, in order: only what the plot draws. A mark whose label finds no room
// among the lines (a very short or narrow plot) is named in the legend too; plot_labels() has
// the legend as drawn in a given rectangle.
QStringList legend_of(const Plot& plot);

// A text the plot writes and the box it takes, in the painter's coordinates. Every text is
// placed before anything is drawn, and painted where it was placed: so what is checked of the
// placement (no two boxes meet, none leaves the plot) is what the reader sees.
struct PlotLabel {
    enum class Role { Legend, Mark, Degree, Tick, Title };
    Role role = Role::Legend;
    QString text;  // a tick's date over its time, on two lines
    QRectF rect;   // a vertical title's box as it stands on the page
    bool bold = false;
    bool vertical = false;  // written upwards
};
std::vector<PlotLabel> plot_labels(const Plot& plot, const QRectF& area, const QFont& font);

// Rectal temperature over clock time: the model's curve through each reading, the ambient
// level, the readings, the 95 % death interval(s) shaded, the probabilistic conclusion's
// density with its 95 % filled, the marks of the bounds, and Newton's curve when the result
// has one, with clock ticks, whole-degree ticks and the legend above.
void paint_plot(QPainter& painter, const QRectF& area, const Plot& plot, const QFont& font);

}  // namespace tepidex::nomogram
