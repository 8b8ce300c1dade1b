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

QLineSeries* line(const std::vector<PlotPoint>& points, const QString& name, const QPen& pen) {
    auto* s = new QLineSeries;
    s->setName(name);
    s->setPen(pen);
    QList<QPointF> xy;
    xy.reserve(qsizetype(points.size()));
    for (const PlotPoint& p : points) xy.append({p.minutes, p.temperature});
    s->replace(xy);
    return s;
}

}  // namespace

NomogramPlot::NomogramPlot(QWidget* parent)
    : QChartView(parent),
      chart_(new QChart),
      time_(new QCategoryAxis),
      temperature_(new QValueAxis) {
    setObjectName(QStringLiteral("plot"));
    setAccessibleName(QStringLiteral("Gráfico da temperatura retal"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(420, 300);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setMargins({4, 4, 4, 4});
    time_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    time_->setTitleText(QStringLiteral("Horário"));
    temperature_->setTitleText(QStringLiteral("Temperatura (°C)"));
    temperature_->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(time_, Qt::AlignBottom);
    chart_->addAxis(temperature_, Qt::AlignLeft);
    setChart(chart_);
}

void NomogramPlot::show_plot(const Plot& plot, const QString& summary) {
    setAccessibleDescription(summary);
    setToolTip(summary);
    chart_->removeAllSeries();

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

    std::vector<QAbstractSeries*> series;
    // The interval first, so that the lines are drawn over it.
    bool first_area = true;
    for (const DeathSpan& s : plot.shaded) {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append({{x_of(s.earliest), high}, {x_of(s.latest), high}});
        lower->append({{x_of(s.earliest), low}, {x_of(s.latest), low}});
        auto* area = new QAreaSeries(upper, lower);
        area->setName(QStringLiteral("Morte, 95 %"));
        area->setColor(QColor(255, 160, 60, 80));
        area->setBorderColor(QColor(255, 160, 60, 160));
        series.push_back(area);
        if (!first_area) area->setProperty("hideLegend", true);
        first_area = false;
    }
    const QPen model(QColor(30, 90, 200), 2);
    for (std::size_t i = 0; i < plot.model_curves.size(); ++i) {
        series.push_back(
            line(plot.model_curves[i], QStringLiteral("Henssge, %1ª leitura").arg(i + 1), model));
    }
    if (!plot.newton_curve.empty()) {
        series.push_back(line(plot.newton_curve, QStringLiteral("Newton (comparação)"),
                              QPen(QColor(90, 90, 90), 1.5, Qt::DashLine)));
    }
    series.push_back(line({{x_of(plot.from), plot.ambient}, {x_of(plot.to), plot.ambient}},
                          QStringLiteral("Ambiente"), QPen(QColor(20, 140, 60), 1.5, Qt::DotLine)));
    auto* points = new QScatterSeries;
    points->setName(QStringLiteral("Leituras"));
    points->setColor(QColor(200, 30, 30));
    points->setMarkerSize(9);
    for (const PlotPoint& p : plot.readings) points->append(p.minutes, p.temperature);
    series.push_back(points);

    for (QAbstractSeries* s : series) {
        chart_->addSeries(s);
        s->attachAxis(time_);
        s->attachAxis(temperature_);
    }
    for (QAbstractSeries* s : series) {
        if (s->property("hideLegend").toBool()) {
            for (QLegendMarker* m : chart_->legend()->markers(s)) m->setVisible(false);
        }
    }
    for (const QString& label : time_->categoriesLabels()) time_->remove(label);
    for (const Plot::Tick& t : plot.ticks) {
        // Date over time: two short lines fit where one long one would be cut.
        const QString label = QString::fromUtf8(t.label.data(), qsizetype(t.label.size()));
        time_->append(label.left(5) + QStringLiteral("<br>") + label.mid(6), x_of(t.at));
    }
    time_->setRange(x_of(plot.from), x_of(plot.to));
    temperature_->setRange(low, high);
}

}  // namespace tepidex::nomogram
