// SPDX-License-Identifier: GPL-3.0-or-later
#include "nomogram_plot.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tepidex::nomogram {
namespace {

// The time axis runs in the case's own wall-clock minutes; its labels are the result's.
qreal x_of(Moment m) {
    return static_cast<qreal>(m.time_since_epoch().count());
}

QList<QPointF> points_of(const std::vector<PlotPoint>& points) {
    QList<QPointF> xy;
    xy.reserve(qsizetype(points.size()));
    for (const PlotPoint& p : points) xy.append({p.minutes, p.temperature});
    return xy;
}

}  // namespace

// The series are made once and only refilled at each change: taking series out of a chart
// and putting new ones in rebuilds its items and legend, several times the cost of new
// points.
NomogramPlot::NomogramPlot(QWidget* parent)
    // Given at construction: a chart set later leaves the view's first one to its caller.
    : QChartView(new QChart, parent),
      chart_(chart()),
      time_(new QCategoryAxis),
      temperature_(new QValueAxis) {
    setObjectName(QStringLiteral("plot"));
    setAccessibleName(QStringLiteral("Gráfico da temperatura retal"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(420, 300);
    chart_->legend()->setAlignment(Qt::AlignRight);  // one line each: no name cut short
    chart_->setMargins({4, 4, 4, 4});
    time_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    time_->setTitleText(QStringLiteral("Horário"));
    temperature_->setTitleText(QStringLiteral("Temperatura (°C)"));
    temperature_->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(time_, Qt::AlignBottom);
    chart_->addAxis(temperature_, Qt::AlignLeft);
    // The intervals first, so that the lines are drawn over them: one for each reading.
    for (int i = 0; i < 2; ++i) add_area();
    // Short names: the legend takes room from the plot, and the description says the rest.
    const QColor model[] = {QColor(30, 90, 200), QColor(130, 50, 170)};
    for (std::size_t i = 0; i < models_.size(); ++i) {
        models_[i] = new QLineSeries;
        models_[i]->setName(QStringLiteral("Henssge %1ª").arg(i + 1));
        models_[i]->setPen(QPen(model[i], 2));
        add(models_[i]);
    }
    newton_ = new QLineSeries;
    newton_->setName(QStringLiteral("Newton"));
    newton_->setPen(QPen(QColor(90, 90, 90), 1.5, Qt::DashLine));
    add(newton_);
    ambient_ = new QLineSeries;
    ambient_->setName(QStringLiteral("Ambiente"));
    ambient_->setPen(QPen(QColor(20, 140, 60), 1.5, Qt::DotLine));
    add(ambient_);
    readings_ = new QScatterSeries;
    readings_->setName(QStringLiteral("Leituras"));
    readings_->setColor(QColor(200, 30, 30));
    readings_->setMarkerSize(9);
    add(readings_);
}

void NomogramPlot::add(QAbstractSeries* s) {
    chart_->addSeries(s);
    s->attachAxis(time_);
    s->attachAxis(temperature_);
}

QAreaSeries* NomogramPlot::add_area() {
    auto* area = new QAreaSeries(new QLineSeries, new QLineSeries);
    // An area series does not own its edges.
    area->upperSeries()->setParent(area);
    area->lowerSeries()->setParent(area);
    area->setName(QStringLiteral("Morte 95 %"));
    area->setColor(QColor(255, 160, 60, 80));
    area->setBorderColor(QColor(255, 160, 60, 160));
    add(area);
    areas_.push_back(area);
    return area;
}

void NomogramPlot::show_series(QAbstractSeries* s, bool shown, bool in_legend) {
    s->setVisible(shown);
    for (QLegendMarker* m : chart_->legend()->markers(s)) m->setVisible(shown && in_legend);
}

void NomogramPlot::show_plot(const Plot& plot, const QString& summary) {
    setAccessibleDescription(summary);
    setToolTip(summary);

    double low = plot.ambient, high = plot.ambient;
    const auto widen = [&](const std::vector<PlotPoint>& pts) {
        for (const PlotPoint& p : pts) {
            low = std::min(low, p.temperature);
            high = std::max(high, p.temperature);
        }
    };
    for (const auto& c : plot.model_curves) widen(c);
    widen(plot.newton_curve);
    widen(plot.readings);
    low = std::floor(low) - 1.0;
    high = std::ceil(high) + 1.0;

    while (areas_.size() < plot.shaded.size()) add_area();
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        QAreaSeries* area = areas_[i];
        if (i < plot.shaded.size()) {
            const qreal from = x_of(plot.shaded[i].earliest), to = x_of(plot.shaded[i].latest);
            area->upperSeries()->replace({{from, high}, {to, high}});
            area->lowerSeries()->replace({{from, low}, {to, low}});
        }
        show_series(area, i < plot.shaded.size(), i == 0);
    }
    for (std::size_t i = 0; i < models_.size(); ++i) {
        const bool shown = i < plot.model_curves.size();
        models_[i]->replace(shown ? points_of(plot.model_curves[i]) : QList<QPointF>());
        show_series(models_[i], shown, true);
    }
    newton_->replace(points_of(plot.newton_curve));
    show_series(newton_, !plot.newton_curve.empty(), true);
    ambient_->replace({{x_of(plot.from), plot.ambient}, {x_of(plot.to), plot.ambient}});
    readings_->replace(points_of(plot.readings));

    QStringList labels;
    for (const Plot::Tick& t : plot.ticks) {
        // Date over time: two short lines fit where one long one would be cut.
        const QString label = QString::fromUtf8(t.label.data(), qsizetype(t.label.size()));
        labels << label.left(5) + QStringLiteral("<br>") + label.mid(6);
    }
    if (labels != time_->categoriesLabels() || plot.ticks.empty() ||
        time_->endValue(labels.first()) != x_of(plot.ticks.front().at)) {
        for (const QString& label : time_->categoriesLabels()) time_->remove(label);
        for (std::size_t i = 0; i < plot.ticks.size(); ++i) {
            time_->append(labels[qsizetype(i)], x_of(plot.ticks[i].at));
        }
    }
    time_->setRange(x_of(plot.from), x_of(plot.to));
    temperature_->setRange(low, high);
    temperature_->applyNiceNumbers();  // ticks on round degrees
}

}  // namespace tepidex::nomogram
