// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/signs_chart_view.h"

#include <QPainter>

#include <cmath>

#include "tepidex/paint_measure.h"

namespace tepidex::signs {

SignsChartView::SignsChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("signs_chart"));
    setAccessibleName(QStringLiteral("Gráfico dos sinais e do nomograma"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The chart is copied and its summary becomes the description and tooltip; updateGeometry() is
// needed because the height depends on the chart's content, and update() repaints it.
void SignsChartView::show_chart(const SignsChart& chart) {
    chart_ = chart;
    setAccessibleDescription(chart_.summary);
    setToolTip(chart_.summary);
    updateGeometry();
    update();
}

// Both heightForWidth() and paintEvent() take their font from here, so the height the layout
// grants matches what is painted.
QFont SignsChartView::pixel_font() const {
    return in_pixels(font());
}

QSize SignsChartView::sizeHint() const {
    return {640, heightForWidth(640)};
}

QSize SignsChartView::minimumSizeHint() const {
    return {360, heightForWidth(360)};
}

// ceil rounds a fractional height up, for example 212.3 to 213, so the chart's bottom edge is not
// cut off.
int SignsChartView::heightForWidth(int width) const {
    return int(std::ceil(chart_height(chart_, pixel_font(), width)));
}

void SignsChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_signs_chart(painter, QRectF(rect()), chart_, pixel_font());
}

}  // namespace tepidex::signs
