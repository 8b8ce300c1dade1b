// SPDX-License-Identifier: GPL-3.0-or-later
// The nomogram window's plot (not installed).
#pragma once

#include <QChartView>

#include "tepidex/nomogram_case.h"

class QCategoryAxis;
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
    QChart* chart_;
    QCategoryAxis* time_;
    QValueAxis* temperature_;
};

}  // namespace tepidex::nomogram
