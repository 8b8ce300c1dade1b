// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>

#include "fixtures/moments.h"
#include "tepidex/compound.h"
#include "tepidex/signs_chart_view.h"

using namespace std::chrono_literals;
using tepidex::Moment;
using tepidex::compound::Finding;
using tepidex::compound::Inputs;
using tepidex::compound::Period;
using tepidex::signs::BarKind;
using tepidex::signs::ChartAxis;
using tepidex::signs::ChartBar;
using tepidex::signs::ChartFrame;
using tepidex::signs::ChartText;
using tepidex::signs::SignsChart;

namespace {

using tepidex::fixtures::at;

// A case as an examiner meets it: the nomogram's 95 % interval, a rigor that is present
// (open towards the past), lividity still absent (open towards the future) and an eyebrow
// grade with both ends.
Inputs worked_case() {
    Inputs in;
    in.nomogram = {{at(12, 17, 12), at(12, 22, 49)}};
    in.findings = {{"rigor_beginning", "positive", at(13, 6)},
                   {"lividity_beginning", "negative", at(12, 21)},
                   {"electrical_eyebrow", "grade_iv", at(13, 2)}};
    return in;
}

// The moments alone, with the nomogram split in two by a range of inputs.
Inputs split_case() {
    Inputs in;
    in.nomogram = {{at(12, 14), at(12, 18)}, {at(12, 20), at(13, 1)}};
    in.last_seen_alive = at(12, 16);
    in.found_dead = at(13, 8);
    in.findings = {{"lividity_maximum", "negative", at(13, 6)}};
    return in;
}

QFont test_font(int pixels = 13) {
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    return f;
}

// The scene of a reading at 14/03 08:00: the nomogram's 95 % interval, the moments and three
// findings examined in the morning.
Inputs scene_case() {
    Inputs in;
    in.nomogram = {{at(13, 12, 51), at(13, 18, 28)}};
    in.last_seen_alive = at(13, 17, 45);
    in.found_dead = at(14, 7);
    in.findings = {{"lividity_confluence", "positive", at(14, 8)},
                   {"rigor_maximum", "positive", at(14, 8)},
                   {"mechanical_idiomuscular", "positive", at(14, 6, 30)}};
    return in;
}

// The longest names and results the criteria have, the last findings setting the ends (bold).
Inputs long_labels_case() {
    Inputs in;
    in.nomogram = {{at(13, 12, 51), at(13, 18, 28)}};
    in.findings = {{"rigor_reestablishment", "negative", at(14, 10, 15)},
                   {"lividity_thumb_pressure", "negative", at(14, 9, 45)},
                   {"lividity_incomplete_shifting", "positive", at(14, 9)},
                   {"electrical_eyebrow", "grade_ii", at(14, 8, 10)}};
    return in;
}

QString where(const ChartText& t) {
    return QStringLiteral("\"%1\" at %2,%3 %4×%5")
        .arg(t.text)
        .arg(t.rect.x())
        .arg(t.rect.y())
        .arg(t.rect.width())
        .arg(t.rect.height());
}

QStringList words(const QString& text) {
    QStringList w = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    w.removeAll(QStringLiteral("·"));
    return w;
}

struct Picture {
    SignsChart chart;
    ChartFrame frame;
    QImage image;
};

Picture draw(const Inputs& in, QSize size = {900, 0}) {
    Picture p;
    p.chart = tepidex::signs::signs_chart(in, tepidex::compound::combine(in), QStringLiteral(","));
    const QFont font = test_font();
    if (size.height() == 0)
        size.setHeight(int(std::ceil(tepidex::signs::chart_height(p.chart, font))));
    p.image = QImage(size, QImage::Format_RGB32);
    p.image.fill(Qt::black);  // the chart paints its own white
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QPainter painter(&p.image);
    tepidex::signs::paint_signs_chart(painter, area, p.chart, font);
    painter.end();
    p.frame = tepidex::signs::chart_frame(p.chart, area, font);
    return p;
}

bool is_blue(QColor c) {
    return c.blue() > 150 && c.red() < 100 && c.green() < 140;
}
bool is_orange(QColor c) {
    return c.red() > 200 && c.green() > 100 && c.green() < 160 && c.blue() < 70;
}
bool is_grey_bar(QColor c) {
    return std::abs(c.red() - 110) < 12 && std::abs(c.green() - 110) < 12 &&
           std::abs(c.blue() - 110) < 12;
}
bool is_red(QColor c) {
    return c.red() > 170 && c.green() < 70 && c.blue() < 70;
}
// The result's green, a little over a quarter over white or the stripes.
bool is_band(QColor c) {
    return c.red() > 180 && c.green() > c.red() + 15 && c.green() > c.blue() + 10;
}

// The runs of one colour along a row's middle, gaps of a few pixels joined: the result's
// dashed edge crosses a bar there.
std::vector<std::pair<int, int>> runs(const Picture& p, std::size_t row, bool (*is)(QColor)) {
    const int y = int(p.frame.rows.at(row).center().y());
    std::vector<std::pair<int, int>> out;
    for (int x = int(p.frame.data.left()) - 2; x <= int(p.frame.data.right()) + 2; ++x) {
        if (!is(QColor(p.image.pixel(x, y)))) continue;
        if (!out.empty() && x - out.back().second <= 4) {
            out.back().second = x;
        } else {
            out.push_back({x, x});
        }
    }
    return out;
}

bool (*colour_of(BarKind kind))(QColor) {
    switch (kind) {
        case BarKind::Nomogram:
            return is_orange;
        case BarKind::LastSeenAlive:
        case BarKind::FoundDead:
            return is_grey_bar;
        case BarKind::Finding:
            return is_blue;
    }
    return is_blue;
}

}  // namespace

class SignsChartTest : public QObject {
    Q_OBJECT

private slots:
    // The axis alone: its ends on whole steps of the clock with room around the moments, the
    // shortest step that keeps the ticks within what the width holds.
    void axisTicks_data() {
        QTest::addColumn<int>("firstHour");  // hours from 13/03 00:00; -1: no moment
        QTest::addColumn<int>("lastHour");
        QTest::addColumn<int>("maxTicks");
        QTest::addColumn<int>("stepHours");
        QTest::addColumn<int>("fromHour");
        QTest::addColumn<int>("toHour");
        QTest::newRow("eight hours, room for hourly ticks") << 2 << 10 << 20 << 1 << 1 << 11;
        QTest::newRow("eight hours, five ticks") << 2 << 10 << 5 << 3 << 0 << 12;
        QTest::newRow("one moment widened to four hours") << 6 << 6 << 20 << 1 << 3 << 9;
        QTest::newRow("no moment: around the fallback") << -1 << -1 << 20 << 1 << 3 << 9;
        QTest::newRow("three days on a narrow chart") << -24 << 48 << 8 << 24 << -48 << 72;
    }
    void axisTicks() {
        QFETCH(int, firstHour);
        QFETCH(int, lastHour);
        QFETCH(int, maxTicks);
        QFETCH(int, stepHours);
        QFETCH(int, fromHour);
        QFETCH(int, toHour);
        const Moment midnight = at(13, 0);
        const auto moment = [&](int h) -> std::optional<Moment> {
            if (h == -1) return std::nullopt;
            return midnight + std::chrono::hours(h);
        };
        const ChartAxis a =
            tepidex::signs::chart_axis(moment(firstHour), moment(lastHour), maxTicks, at(13, 6));
        QCOMPARE(a.step, tepidex::compound::Minutes(stepHours * 60));
        QCOMPARE(a.from, midnight + std::chrono::hours(fromHour));
        QCOMPARE(a.to, midnight + std::chrono::hours(toHour));
        QVERIFY(int(a.ticks.size()) <= maxTicks);
        QCOMPARE(a.ticks.front(), a.from);
        QCOMPARE(a.ticks.back(), a.to);
        for (std::size_t i = 1; i < a.ticks.size(); ++i)
            QCOMPARE(a.ticks[i] - a.ticks[i - 1], a.step);
    }

    // Each bar is drawn where its bounds put it, read back from the picture along its row:
    // a finite end at its moment on the axis, an open end as an arrow to the axis' edge, the
    // nomogram's pieces apart; the result's band spans from the latest start to the earliest
    // end of all the bars, and no further.
    void barsFallWhereTheirBoundsPut_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("bars");
        QTest::newRow("findings and the nomogram") << 0 << 4;
        QTest::newRow("moments and a split nomogram") << 1 << 4;
        QTest::newRow("nomogram with a latest moment only") << 2 << 3;
    }
    void barsFallWhereTheirBoundsPut() {
        QFETCH(int, which);
        QFETCH(int, bars);
        Inputs in = which == 0 ? worked_case() : split_case();
        if (which == 2) {
            // Q ≤ 0.2: the nomogram gives only a minimum time since death.
            in = {};
            in.nomogram = {{std::nullopt, at(12, 22)}};
            in.findings = {{"lividity_beginning", "negative", at(12, 21)},
                           {"mechanical_tendon_reaction", "negative", at(13, 1)}};
        }
        const Picture p = draw(in);
        QCOMPARE(int(p.chart.bars.size()), bars);
        const ChartFrame& f = p.frame;
        const auto near = [](double a, double b) { return std::abs(a - b) <= 2.5; };

        std::optional<Moment> latest_start, earliest_end;
        for (std::size_t i = 0; i < p.chart.bars.size(); ++i) {
            const auto& bar = p.chart.bars[i];
            const auto found = runs(p, i, colour_of(bar.kind));
            QVERIFY2(found.size() == bar.pieces.size(),
                     qPrintable(QStringLiteral("row %1: %2 runs").arg(i).arg(found.size())));
            for (std::size_t k = 0; k < found.size(); ++k) {
                const Period& piece = bar.pieces[k];
                const auto [left, right] = found[k];
                const QString where =
                    QStringLiteral("row %1 piece %2: %3..%4").arg(i).arg(k).arg(left).arg(right);
                if (piece.earliest) {
                    QVERIFY2(near(left, f.x_of(*piece.earliest)), qPrintable(where));
                } else {
                    QVERIFY2(left <= f.data.left() + 3, qPrintable(where));
                }
                if (piece.latest) {
                    QVERIFY2(near(right, f.x_of(*piece.latest)), qPrintable(where));
                } else {
                    QVERIFY2(right >= f.data.right() - 3, qPrintable(where));
                }
            }
            // What the bar admits overall: its first start and its last end.
            const auto& first = bar.pieces.front().earliest;
            const auto& last = bar.pieces.back().latest;
            if (first) latest_start = latest_start ? std::max(*latest_start, *first) : *first;
            if (last) earliest_end = earliest_end ? std::min(*earliest_end, *last) : *last;
        }

        // The band, read in the gap above the first bar where no bar covers it.
        QVERIFY(latest_start && earliest_end);
        const int y = int(f.rows.front().top() + 2);
        int left = INT_MAX, right = -1;
        for (int x = int(f.data.left()); x <= int(f.data.right()); ++x) {
            if (!is_band(QColor(p.image.pixel(x, y)))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        QVERIFY2(near(left, f.x_of(*latest_start)), qPrintable(QString::number(left)));
        QVERIFY2(near(right, f.x_of(*earliest_end)), qPrintable(QString::number(right)));
        QVERIFY(!p.chart.band.empty());
        QCOMPARE(p.chart.band.front().earliest, latest_start);
        QCOMPARE(p.chart.band.back().latest, earliest_end);
    }

    // The two inputs that leave no moment are drawn red, the others keep their colours, and
    // no band is drawn.
    void contradictionShowsRedBars_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QList<int>>("redRows");
        QTest::newRow("rigor absent against the nomogram") << 0 << QList<int>{0, 1};
        QTest::newRow("found dead before last seen alive") << 1 << QList<int>{0, 1};
        QTest::newRow("signs between two pieces of the nomogram") << 2 << QList<int>{0, 1, 2};
    }
    void contradictionShowsRedBars() {
        QFETCH(int, which);
        QFETCH(QList<int>, redRows);
        Inputs in;
        if (which == 0) {
            // Rigor absent at 06:00 puts death after 23:00, the nomogram ends at 22:49.
            in.nomogram = {{at(12, 17, 12), at(12, 22, 49)}};
            in.findings = {{"rigor_beginning", "negative", at(13, 6)},
                           {"lividity_beginning", "positive", at(13, 6)}};
        } else if (which == 1) {
            in.last_seen_alive = at(13, 6);
            in.found_dead = at(13, 5);
            in.findings = {{"lividity_beginning", "positive", at(13, 6)}};
        } else {
            // Between 18:00 and 20:00, where neither piece of the nomogram reaches.
            in.nomogram = {{at(12, 14), at(12, 17)}, {at(12, 21), at(13, 1)}};
            in.findings = {{"lividity_beginning", "negative", at(12, 21)},
                           {"rigor_beginning", "positive", at(12, 20, 30)},
                           {"mechanical_idiomuscular", "positive", at(13, 6)}};
        }
        const Picture p = draw(in);
        QVERIFY(p.chart.conflict.has_value());
        QVERIFY(p.chart.band.empty());
        for (std::size_t i = 0; i < p.chart.bars.size(); ++i) {
            const bool red = redRows.contains(int(i));
            QCOMPARE(p.chart.bars[i].contradicts, red);
            QCOMPARE(!runs(p, i, is_red).empty(), red);
            QCOMPARE(runs(p, i, colour_of(p.chart.bars[i].kind)).empty(), red);
        }
        // No green band anywhere in the data area.
        const QRect d = p.frame.data.toRect();
        for (int y = d.top() + 2; y < d.bottom() - 1; y += 3) {
            for (int x = d.left() + 2; x < d.right() - 1; ++x) {
                QVERIFY2(!is_band(QColor(p.image.pixel(x, y))),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }

    // A finding that bounds nothing (no reaction, a grade superseded at the same examination)
    // has no bar; the order stays nomogram, moments, findings.
    void onlyBoundingFindingsGetABar() {
        Inputs in = worked_case();
        in.found_dead = at(13, 7);
        in.findings.push_back({"electrical_eyebrow", "none", at(13, 3)});
        in.findings.push_back({"electrical_eyebrow", "grade_v", at(13, 2)});  // beats grade IV
        const SignsChart c =
            tepidex::signs::signs_chart(in, tepidex::compound::combine(in), QStringLiteral(","));
        QList<int> kinds;
        QList<int> findings;
        for (const auto& b : c.bars) {
            kinds << int(b.kind);
            if (b.kind == BarKind::Finding) findings << int(b.finding);
        }
        QCOMPARE(kinds,
                 (QList<int>{int(BarKind::Nomogram), int(BarKind::FoundDead), int(BarKind::Finding),
                             int(BarKind::Finding), int(BarKind::Finding)}));
        QCOMPARE(findings, (QList<int>{0, 1, 4}));
    }

    // An invalid input gives no interval; the chart says why above the bars, in red.
    void invalidInputIsNamed() {
        Inputs in = worked_case();
        in.findings.push_back({"rigor_beginning", "negative", at(13, 6)});  // same examination
        const Picture p = draw(in);
        QCOMPARE(p.chart.notice, QStringLiteral("Achados 1 e 4: Início da rigidez com dois "
                                                "resultados no mesmo exame (presente e ausente)."));
        QVERIFY(p.chart.band.empty() && !p.chart.conflict);
        int red = 0;
        for (int y = 0; y < int(p.frame.data.top()); ++y) {
            for (int x = 0; x < p.image.width(); ++x) red += is_red(QColor(p.image.pixel(x, y)));
        }
        QVERIFY2(red > 30, qPrintable(QString::number(red)));
    }

    // The widget's figures reach a screen reader: each bar as a sentence with the user's
    // decimal separator, what sets each end, and the result.
    void summaryReadsEachBar_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("eyebrow");
        QTest::newRow("comma") << ","
                               << "de 3,5 a 13 h antes do exame";
        QTest::newRow("point") << "."
                               << "de 3.5 a 13 h antes do exame";
    }
    void summaryReadsEachBar() {
        QFETCH(QString, separator);
        QFETCH(QString, eyebrow);
        Inputs in = worked_case();
        in.findings[2].outcome = "grade_iii";
        const SignsChart c =
            tepidex::signs::signs_chart(in, tepidex::compound::combine(in), separator);
        tepidex::signs::SignsChartView view;
        view.show_chart(c);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Gráfico dos sinais e do nomograma"));
        const QStringList lines = a->text(QAccessible::Description).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 5);
        // Grade III ends at 22:30, before the nomogram's 22:49: the eyebrow sets the end.
        QCOMPARE(lines[0], QStringLiteral("Nomograma, intervalo de 95 %: morte entre "
                                          "12/03/2025 17:12 e 12/03/2025 22:49."));
        QVERIFY2(lines[2].startsWith(QStringLiteral("Início dos livores, ausentes, exame em "
                                                    "12/03/2025 21:00: no máximo 3 h")) &&
                     lines[2].endsWith(QStringLiteral("Define o início do intervalo.")),
                 qPrintable(lines[2]));
        QVERIFY2(lines[3].contains(eyebrow) &&
                     lines[3].endsWith(QStringLiteral("Define o fim do intervalo.")),
                 qPrintable(lines[3]));
        QVERIFY2(lines[4].startsWith(QStringLiteral("Resultado: Morte entre 12/03/2025 18:00")),
                 qPrintable(lines[4]));
    }

    // Every text the chart writes, as painted at the window's widths, a narrow one and the
    // report's, at a pixel ratio of 1 and 2, the chart as tall as it asks for that width: no
    // two boxes meet, none leaves the picture, each holds its text as the device measures it,
    // a label stays in its row of the label column, and no label is cut: its words are all
    // there and the examination's moment is whole on one line.
    void textsNeitherMeetNorAreCut_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<qreal>("ratio");
        const struct {
            const char* name;
            int width, pixels;
        } sizes[] = {{"window", 640, 13},
                     {"wide window", 1000, 13},
                     {"narrow", 360, 13},
                     {"report page", 960, 18}};
        for (int which : {0, 1}) {
            for (const auto& s : sizes) {
                for (qreal ratio : {1.0, 2.0}) {
                    QTest::addRow("%s, %s, %g×", which == 0 ? "scene" : "long labels", s.name,
                                  ratio)
                        << which << s.width << s.pixels << ratio;
                }
            }
        }
    }
    void textsNeitherMeetNorAreCut() {
        QFETCH(int, which);
        QFETCH(int, width);
        QFETCH(int, pixels);
        QFETCH(qreal, ratio);
        const Inputs in = which == 0 ? scene_case() : long_labels_case();
        const SignsChart chart =
            tepidex::signs::signs_chart(in, tepidex::compound::combine(in), QStringLiteral(","));
        QCOMPARE(chart.bars.size(), which == 0 ? std::size_t(6) : std::size_t(5));
        const QFont font = test_font(pixels);
        const QSizeF size(width, std::ceil(tepidex::signs::chart_height(chart, font, width)));
        const QRectF area(QPointF(0, 0), size);
        QImage image((size * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        tepidex::signs::paint_signs_chart(painter, area, chart, font);
        painter.end();
        image.save(QCoreApplication::applicationDirPath() +
                   QStringLiteral("/signs-texts-%1-%2-%3x.png").arg(which).arg(width).arg(ratio));

        const ChartFrame f = tepidex::signs::chart_frame(chart, area, font);
        QFont bold = font;
        bold.setBold(true);
        const QFontMetricsF metrics(font, &image), bold_metrics(bold, &image);
        for (std::size_t i = 0; i < f.texts.size(); ++i) {
            const ChartText& t = f.texts[i];
            QVERIFY2(area.contains(t.rect), qPrintable(where(t)));
            qreal needed = 0;
            for (const QString& line : t.text.split(QLatin1Char('\n'))) {
                needed =
                    std::max(needed, (t.bold ? bold_metrics : metrics).horizontalAdvance(line));
            }
            QVERIFY2(needed <= t.rect.width() + 0.5,
                     qPrintable(where(t) + QStringLiteral(" needs %1").arg(needed)));
            for (std::size_t k = i + 1; k < f.texts.size(); ++k) {
                QVERIFY2(!t.rect.intersects(f.texts[k].rect),
                         qPrintable(where(t) + QStringLiteral(" meets ") + where(f.texts[k])));
            }
            if (t.role == ChartText::Role::Name || t.role == ChartText::Role::Detail) {
                QVERIFY2(
                    t.rect.right() <= f.labels.right() + 0.5 && f.rows.at(t.bar).contains(t.rect),
                    qPrintable(where(t)));
            }
        }
        for (std::size_t b = 0; b < chart.bars.size(); ++b) {
            QStringList name, detail;
            for (const ChartText& t : f.texts) {
                if (t.bar != b) continue;
                if (t.role == ChartText::Role::Name) name << t.text;
                if (t.role == ChartText::Role::Detail) detail << t.text;
            }
            const ChartBar& bar = chart.bars[b];
            QCOMPARE(words(name.join(u' ')), words(bar.label));
            QCOMPARE(words(detail.join(u' ')), words(bar.detail));
            const QString moment = bar.detail.section(QStringLiteral(" · "), -1);
            QVERIFY2(std::any_of(detail.begin(), detail.end(),
                                 [&](const QString& l) { return l.endsWith(moment); }),
                     qPrintable(detail.join(u'|')));
        }
    }

    // The widget asks for the height its width needs: a narrower chart wraps its labels onto
    // more lines.
    void narrowerChartAsksForMoreHeight() {
        const Inputs in = long_labels_case();
        tepidex::signs::SignsChartView view;
        view.show_chart(
            tepidex::signs::signs_chart(in, tepidex::compound::combine(in), QStringLiteral(",")));
        QVERIFY(view.hasHeightForWidth());
        QVERIFY(view.heightForWidth(360) > view.heightForWidth(1000));
        QCOMPARE(view.minimumSizeHint().height(), view.heightForWidth(360));
    }

    // Pictures to look at, kept in the build folder; every label's text stays inside the
    // label column, whatever the width.
    void picturesForALook_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("width");
        QTest::newRow("worked case") << 0 << 900;
        QTest::newRow("split, narrow") << 1 << 420;
        QTest::newRow("contradiction") << 2 << 700;
    }
    void picturesForALook() {
        QFETCH(int, which);
        QFETCH(int, width);
        Inputs in = which == 1 ? split_case() : worked_case();
        if (which == 2) in.findings[0] = {"rigor_beginning", "negative", at(13, 6)};
        tepidex::signs::SignsChartView view;
        view.show_chart(
            tepidex::signs::signs_chart(in, tepidex::compound::combine(in), QStringLiteral(",")));
        view.resize(width, view.heightForWidth(width));
        const QImage image = view.grab().toImage();
        // Beside the test program, for a look: wherever the test is started from.
        QVERIFY(image.save(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/signs-chart-%1.png").arg(which)));
        // Nothing drawn between the label column and the axis but the stripes.
        const ChartFrame f = view.frame();
        for (const QRectF& row : f.rows) {
            for (int x = int(f.labels.right()) + 2; x < int(f.data.left()) - 1; ++x) {
                for (int y = int(row.top()); y < int(row.bottom()); ++y) {
                    const QColor c(image.pixel(x, y));
                    QVERIFY2(c.lightness() > 235,
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
            }
        }
    }
};

QTEST_MAIN(SignsChartTest)
#include "signs_chart_test.moc"
