// SPDX-License-Identifier: GPL-3.0-or-later
// The nomogram's plot as a widget of the window; the picture itself is plot_paint.h's.
// Not installed.
#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>

#include "tepidex/plot_paint.h"

namespace tepidex::nomogram {

// The plot as a widget. Its figures are also its accessible description (and tooltip).
class NomogramPlot : public QWidget {
    Q_OBJECT
public:
    explicit NomogramPlot(QWidget* parent = nullptr);

    void show_plot(const Plot& plot, const QString& summary);

    QStringList legend() const;
    PlotFrame frame() const { return plot_frame(plot_, rect(), pixel_font()); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont pixel_font() const;

    Plot plot_;
};

}  // namespace tepidex::nomogram
