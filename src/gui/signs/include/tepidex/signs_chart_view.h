// SPDX-License-Identifier: GPL-3.0-or-later
// The signs' chart as a widget of the nomogram window; the picture itself is signs_chart.h's.
// Not installed.
#pragma once

#include <QFont>
#include <QSize>
#include <QWidget>

#include "tepidex/signs_chart.h"

namespace tepidex::signs {

// The chart as a widget; its figures are its accessible description and tooltip.
class SignsChartView : public QWidget {
    Q_OBJECT
public:
    explicit SignsChartView(QWidget* parent = nullptr);

    void show_chart(const SignsChart& chart);
    const SignsChart& chart() const { return chart_; }
    ChartFrame frame() const { return chart_frame(chart_, QRectF(rect()), pixel_font()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A narrower chart wraps its labels onto more lines: its rows need more height.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont pixel_font() const;

    SignsChart chart_;
};

}  // namespace tepidex::signs
