// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/nomogram_plot.h"

#include <QPainter>

#include "tepidex/paint_measure.h"

namespace tepidex::nomogram {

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

QStringList NomogramPlot::legend() const {
    QStringList names;
    for (const PlotLabel& l : plot_labels(plot_, QRectF(rect()), pixel_font())) {
        if (l.role == PlotLabel::Role::Legend)
            names << QString(l.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return names;
}

QFont NomogramPlot::pixel_font() const {
    return in_pixels(font());
}

void NomogramPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_plot(painter, QRectF(rect()), plot_, pixel_font());
}

}  // namespace tepidex::nomogram
