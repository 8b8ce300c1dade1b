// SPDX-License-Identifier: GPL-3.0-or-later
// The nomogram window's plot (not installed).
#pragma once

#include <QChartView>

#include <array>
#include <vector>

#include "tepidex/nomogram_case.h"

class QAreaSeries;
class QCategoryAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace tepidex::nomogram {

// Rectal temperature over clock time: the model's curve through each reading, the ambient
// level, the readings, the 95 % death interval shaded, and Newton's curve when the result
// has one. Vector drawing, antialiased, so it stays crisp at any pixel ratio. The figures
// are also in the view's accessible description.
class NomogramPlot : public QChartView {
    Q_OBJECT
public:
    explicit NomogramPlot(QWidget* parent = nullptr);

    void show_plot(const Plot& plot, const QString& summary);

private:
    void add(QAbstractSeries* s);
    QAreaSeries* add_area();
    void show_series(QAbstractSeries* s, bool shown, bool in_legend);

    QChart* chart_;
    QCategoryAxis* time_;
    QValueAxis* temperature_;
    std::vector<QAreaSeries*> areas_;       // one per piece of a death interval
    std::array<QLineSeries*, 2> models_{};  // the model through each reading
    QLineSeries* newton_ = nullptr;
    QLineSeries* ambient_ = nullptr;
    QScatterSeries* readings_ = nullptr;
};

}  // namespace tepidex::nomogram
