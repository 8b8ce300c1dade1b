// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <chrono>

#include "fixtures/moments.h"
#include "tepidex/nomogram_case.h"
#include "tepidex/nomogram_plot.h"

using tepidex::Moment;
using tepidex::nomogram::DeathSpan;
using tepidex::nomogram::Plot;
using tepidex::nomogram::PlotLabel;

namespace {

using tepidex::fixtures::at;

// Found dead an hour before the reading, near the axis' right end; last seen alive a few
// hours after the point estimate, so that their labels meet on one line.
tepidex::nomogram::Inputs scene_case() {
    tepidex::nomogram::Inputs in;
    in.first = {at(14, 8), 27.8};
    in.ambient = {18.0, 18.0};
    in.weight = {80.0, 80.0};
    in.factor = {1.0, 1.0};
    in.last_seen_alive = at(13, 17, 45);
    in.found_dead = at(14, 7);
    return in;
}

// Which plot: 0 the scene as entered; 1 the same with ranges and a second reading (a legend
// of several rows) and long marks, two of them a quarter of an hour apart; 2 the scene with
// its signs, one of which cuts the estimate and is marked beside the moments.
Plot plot_of(int which) {
    tepidex::nomogram::Inputs in = scene_case();
    if (which == 2) {
        in.signs = {{"lividity_confluence", "positive", at(14, 8)},
                    {"rigor_maximum", "positive", at(14, 8)},
                    {"mechanical_idiomuscular", "positive", at(14, 6, 30)}};
    }
    if (which == 1) {
        in.ambient = {17.0, 19.0};
        in.weight = {75.0, 85.0};
        in.second = tepidex::nomogram::Reading{at(14, 10), 26.6};
    }
    const tepidex::nomogram::Result r = tepidex::nomogram::build_result(in, ",");
    Plot plot = r.plot;
    if (which == 1) {
        plot.marks = {{at(13, 17, 45), "Visto com vida pela última vez pela vizinha"},
                      {at(13, 18), "Estimativa pontual do nomograma"},
                      {at(14, 7), "Encontrado morto pelo zelador do prédio"}};
    }
    return plot;
}

QFont font_of(int pixels) {
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    return f;
}

QString where(const PlotLabel& l) {
    return QStringLiteral("\"%1\" at %2,%3 %4×%5")
        .arg(l.text)
        .arg(l.rect.x())
        .arg(l.rect.y())
        .arg(l.rect.width())
        .arg(l.rect.height());
}

}  // namespace

class NomogramPlotTest : public QObject {
    Q_OBJECT

private slots:
    // Every text the plot writes, as painted at the window's sizes, a narrow one and the
    // report's, at a pixel ratio of 1 and 2: no two boxes meet, none leaves the picture, a
    // mark's label stays inside the axes (which clip what is drawn in them) and every box
    // holds its text as the device measures it. Each mark is named once, whole: on the plot
    // or in the legend.
    void labelsNeitherMeetNorLeave_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<qreal>("ratio");
        const struct {
            const char* name;
            QSize size;
            int pixels;
        } sizes[] = {{"window", {760, 430}, 13},
                     {"wide window", {1100, 600}, 13},
                     {"narrow", {420, 300}, 13},
                     // A larger face in the narrowest window: a mark sent to the legend is
                     // wider than the legend and must wrap (Windows' faces are wider still).
                     {"narrow, large face", {420, 400}, 17},
                     {"report page", {960, 540}, 18}};
        const char* names[] = {"scene", "long marks", "signs"};
        for (int which : {0, 1, 2}) {
            for (const auto& s : sizes) {
                for (qreal ratio : {1.0, 2.0}) {
                    QTest::addRow("%s, %s, %g×", names[which], s.name, ratio)
                        << which << s.size << s.pixels << ratio;
                }
            }
        }
    }
    void labelsNeitherMeetNorLeave() {
        QFETCH(int, which);
        QFETCH(QSize, size);
        QFETCH(int, pixels);
        QFETCH(qreal, ratio);
        const Plot plot = plot_of(which);
        QCOMPARE(plot.marks.size(), std::size_t(which == 2 ? 4 : 3));
        const QFont font = font_of(pixels);
        const QRectF area(QPointF(0, 0), QSizeF(size));
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        tepidex::nomogram::paint_plot(painter, area, plot, font);
        painter.end();

        const std::vector<PlotLabel> labels = tepidex::nomogram::plot_labels(plot, area, font);
        const QRectF data = tepidex::nomogram::plot_frame(plot, area, font).data;
        QFont bold = font;
        bold.setBold(true);
        const QFontMetricsF metrics(font, &image), bold_metrics(bold, &image);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const PlotLabel& l = labels[i];
            QVERIFY2(area.contains(l.rect), qPrintable(where(l)));
            if (l.role == PlotLabel::Role::Mark)
                QVERIFY2(data.contains(l.rect), qPrintable(where(l)));
            qreal width = 0;
            const QStringList lines = l.text.split(QLatin1Char('\n'));
            for (const QString& line : lines) {
                width = std::max(width, (l.bold ? bold_metrics : metrics).horizontalAdvance(line));
            }
            const QSizeF box = l.vertical ? l.rect.size().transposed() : l.rect.size();
            QVERIFY2(width <= box.width() + 0.5 &&
                         qreal(lines.size()) * metrics.height() <= box.height() + 0.5,
                     qPrintable(where(l) + QStringLiteral(" needs %1").arg(width)));
            for (std::size_t k = i + 1; k < labels.size(); ++k) {
                QVERIFY2(!l.rect.intersects(labels[k].rect),
                         qPrintable(where(l) + QStringLiteral(" meets ") + where(labels[k])));
            }
        }
        for (const Plot::Mark& mark : plot.marks) {
            const QString name = QString::fromStdString(mark.label);
            const auto named = std::count_if(labels.begin(), labels.end(), [&](const PlotLabel& l) {
                return (l.role == PlotLabel::Role::Mark && l.text == name) ||
                       (l.role == PlotLabel::Role::Legend &&
                        QString(l.text).replace(u'\n', u' ').startsWith(name + u' '));
            });
            QVERIFY2(named == 1, qPrintable(name));
        }
        // The marks' labels are painted in their boxes: the marks' grey is there.
        for (const PlotLabel& l : labels) {
            if (l.role != PlotLabel::Role::Mark) continue;
            int ink = 0;
            const QRect box = l.rect.toAlignedRect();
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    const QColor c(image.pixel(QPoint(int(x * ratio), int(y * ratio))));
                    ink += c.lightness() < 120;
                }
            }
            QVERIFY2(ink > 10, qPrintable(where(l)));
        }
        image.save(QCoreApplication::applicationDirPath() + QStringLiteral("/plot-%1-%2x%3-%4x.png")
                                                                .arg(which)
                                                                .arg(size.width())
                                                                .arg(size.height())
                                                                .arg(ratio));
    }

    // The probabilistic conclusion's density is drawn over the lower part of the plot, at 1×
    // and 2×: where it lies the picture differs from the same plot with the density flat, and
    // under the concluding 95 % it is hatched, beyond it only its outline. (Found dead only:
    // the 95 % lies inside the density, its tails on both sides.)
    void densityIsDrawnWithItsConcludingPart_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1×") << 1.0;
        QTest::newRow("2×") << 2.0;
    }
    void densityIsDrawnWithItsConcludingPart() {
        QFETCH(qreal, ratio);
        tepidex::nomogram::Inputs in = scene_case();
        in.last_seen_alive.reset();
        const Plot plot = tepidex::nomogram::build_result(in, ",").plot;
        QVERIFY(!plot.density.empty());
        QCOMPARE(plot.concluded.size(), std::size_t(1));
        // The same plot with the density flat: the legend, and so the axes, unchanged.
        Plot bare = plot;
        for (auto& p : bare.density) p.value = 0.0;
        const QSize size(760, 430);
        const QRectF area(QPointF(0, 0), QSizeF(size));
        const QFont font = font_of(13);
        const auto render = [&](const Plot& p) {
            QImage image(size * ratio, QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            QPainter painter(&image);
            tepidex::nomogram::paint_plot(painter, area, p, font);
            return image;
        };
        const QImage with = render(plot), without = render(bare);
        const auto frame = tepidex::nomogram::plot_frame(plot, area, font);
        QCOMPARE(frame.data, tepidex::nomogram::plot_frame(bare, area, font).data);
        const auto column = [&](Moment m) {
            return frame.at(double(m.time_since_epoch().count()), frame.low).x();
        };
        // How many pixels the density changed in a band of columns, 12 wide, of the plot's
        // lower third.
        const auto changed = [&](qreal x) {
            int n = 0;
            for (int px = int((x - 6) * ratio); px < int((x + 6) * ratio); ++px) {
                for (int y = int((frame.data.bottom() - frame.data.height() / 3) * ratio);
                     y < int(frame.data.bottom() * ratio); ++y) {
                    n += with.pixel(px, y) != without.pixel(px, y);
                }
            }
            return n;
        };
        const DeathSpan c = plot.concluded[0];
        const int inside = changed(column(c.earliest + (c.latest - c.earliest) / 2));
        // (The axis begins half an hour before the 95 % limits.)
        const int before = changed(column(c.earliest - std::chrono::minutes(15)));
        const int after = changed(column(c.latest + std::chrono::minutes(40)));
        const QString counts = QStringLiteral("%1 %2 %3").arg(inside).arg(before).arg(after);
        // The outline crosses every column the density spans; the hatching only the 95 %.
        QVERIFY2(before > 0 && after > 0, qPrintable(counts));
        QVERIFY2(inside > 2 * std::max(before, after), qPrintable(counts));
        QVERIFY(tepidex::nomogram::legend_of(plot).contains(
            QStringLiteral("Densidade da estimativa, 95 % hachurados")));
    }

    // Where the plot has room, no mark's label is struck through by another mark's line: at
    // the scene, "Estimativa" lies a quarter of an hour's width from "Visto com vida".
    void markLabelsClearTheOtherLines_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("pixels");
        QTest::newRow("window") << QSize(760, 430) << 13;
        QTest::newRow("wide window") << QSize(1100, 600) << 13;
        QTest::newRow("report page") << QSize(960, 540) << 18;
    }
    void markLabelsClearTheOtherLines() {
        QFETCH(QSize, size);
        QFETCH(int, pixels);
        const Plot plot = plot_of(0);
        const QRectF area(QPointF(0, 0), QSizeF(size));
        const QFont font = font_of(pixels);
        const auto frame = tepidex::nomogram::plot_frame(plot, area, font);
        for (const PlotLabel& l : tepidex::nomogram::plot_labels(plot, area, font)) {
            if (l.role != PlotLabel::Role::Mark) continue;
            for (const Plot::Mark& mark : plot.marks) {
                if (QString::fromStdString(mark.label) == l.text) continue;
                const qreal x = frame.at(double(mark.at.time_since_epoch().count()), frame.low).x();
                QVERIFY2(x < l.rect.left() || x > l.rect.right(),
                         qPrintable(where(l) + QStringLiteral(" crossed at %1").arg(x)));
            }
        }
    }

    // A plot too short for the marks' rows names them in the legend with their moments, and
    // the window's legend() is what is drawn.
    void marksWithoutRoomGoToTheLegend() {
        const Plot plot = plot_of(1);
        const QFont font = font_of(13);
        const QRectF area(0, 0, 420, 170);
        QStringList legend;
        int on_plot = 0;
        for (const PlotLabel& l : tepidex::nomogram::plot_labels(plot, area, font)) {
            // A name wider than the legend is drawn on two lines; it is still one entry.
            if (l.role == PlotLabel::Role::Legend) legend << QString(l.text).replace(u'\n', u' ');
            on_plot += l.role == PlotLabel::Role::Mark;
        }
        QVERIFY2(
            legend.contains(QStringLiteral("Encontrado morto pelo zelador do prédio 14/03 07:00")),
            qPrintable(legend.join(u'|')));
        QVERIFY(on_plot < 3);
        tepidex::nomogram::NomogramPlot widget;
        widget.setFont(font);
        widget.show_plot(plot, {});
        widget.setMinimumSize(0, 0);  // shorter than the window lets it be
        widget.resize(area.size().toSize());
        QCOMPARE(widget.legend(), legend);
    }
};

QTEST_MAIN(NomogramPlotTest)
#include "nomogram_plot_test.moc"
