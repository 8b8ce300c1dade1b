// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWheelEvent>
#include <QtTest>

#include <climits>
#include <cmath>

#include "../datefield/real_wheel.h"
#include "fixtures/prose_check.h"
#include "tepidex/factor.h"
#include "tepidex/henssge.h"
#include "tepidex/main_window_model.h"
#include "tepidex/main_window_view.h"
#include "tepidex/moment_qt.h"
#include "tepidex/nomogram_plot.h"
#include "tepidex/nomogram_window.h"

using tepidex::MainWindowModel;
using tepidex::nomogram::NomogramPlot;
using tepidex::nomogram::NomogramWindow;

namespace {

const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);

QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

}  // namespace

class NomogramWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowModel> main;  // the main window's state, for the bridge
    std::unique_ptr<NomogramWindow> window;

    template <typename T>
    T* child(const char* name) {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        if (!w) qFatal("no %s", name);
        return w;
    }
    QString text(const char* label) { return child<QLabel>(label)->text(); }

    // Types a number as the user does: select what is there, type, leave the field.
    void type(const char* box, const QString& keys) {
        auto* s = child<QLineEdit>(box);
        s->setFocus();
        s->selectAll();
        if (keys.isEmpty()) QTest::keyClick(s, Qt::Key_Delete);
        QTest::keyClicks(s, keys);
        QTest::keyClick(s, Qt::Key_Tab);
    }
    NomogramPlot* plot() { return child<NomogramPlot>("plot"); }
    // Types the moment with its separators, as the examiner does.
    void setWhen(const char* edit, const QDateTime& when) {
        type(edit, when.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    }
    // Every label shown that says a death interval.
    QStringList saysDeathBetween() {
        QStringList out;
        for (QLabel* l : window->findChildren<QLabel*>()) {
            if (!l->isHidden() && l->text().contains(QStringLiteral("orte entre")))
                out << l->objectName() + QStringLiteral(": ") + l->text();
        }
        return out;
    }

private slots:
    void init() {
        main = std::make_unique<MainWindowModel>();
        main->Form_Load();
        window = std::make_unique<NomogramWindow>([this] { return main->inputs(); }, kBrazil);
        setWhen("first_when", QDateTime(QDate(2025, 3, 13), QTime(6, 0)));
        // A new case starts empty; most cases here start from one typed in full.
        for (auto [field, value] : {std::pair{"first_rectal", "30"}, std::pair{"ambient_lo", "20"},
                                    std::pair{"weight_lo", "70"}, std::pair{"factor_lo", "1"}}) {
            child<QLineEdit>(field)->setText(QString::fromLatin1(value));
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        window.reset();
        main.reset();
    }

    // The window shows what the model holds: a new case empty but for T0, no conclusion; the
    // model's edits reach the fields, the choices offered and the weight adjustment's state.
    void showsTheModel() {
        NomogramWindow fresh([] { return tepidex::MainReadings{}; }, kBrazil);
        const auto field = [&](const char* name) {
            return fresh.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        };
        for (const char* name : {"first_rectal", "ambient_lo", "weight_lo", "factor_lo"}) {
            QCOMPARE(field(name), QString());
        }
        QCOMPARE(field("t0"), QStringLiteral("37,2"));
        const auto label = [&](const char* name) {
            return fresh.findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        QVERIFY2(label("verdict").startsWith(QStringLiteral("Sem resultado")),
                 qPrintable(label("verdict")));
        auto* adjust = fresh.findChild<QCheckBox*>(QStringLiteral("factor_adjust"));
        QVERIFY(!adjust->isEnabled());
        QVERIFY(!adjust->toolTip().isEmpty());

        tepidex::casemodel::CaseModel& m = fresh.model();
        m.set_text(tepidex::nomogram::Field::FirstRectal, "27,8");
        m.set_text(tepidex::nomogram::Field::AmbientLo, "18");
        m.set_text(tepidex::nomogram::Field::WeightLo, "80");
        m.choose_condition("wet_naked_still_water");
        QCOMPARE(field("factor_lo"), QStringLiteral("0,5"));
        QVERIFY(adjust->isEnabled());
        QCOMPARE(label("verdict"), QString::fromStdString(m.result().conclusion.headline));
        QVERIFY(label("verdict").startsWith(QStringLiteral("Conclusão: morte entre")));
        auto* ground = fresh.findChild<QComboBox*>(QStringLiteral("factor_ground"));
        auto* items = qobject_cast<QStandardItemModel*>(ground->model());
        const int mattress = ground->findData(QStringLiteral("mattress_clothed"));
        QVERIFY(!items->item(mattress)->isEnabled());
        m.choose_condition("dry_thin_2_3");
        QVERIFY(items->item(mattress)->isEnabled());

        // An edit in a field goes to the model; an error there is shown under the field.
        fresh.findChild<QLineEdit*>(QStringLiteral("first_rectal"))
            ->setText(QStringLiteral("27,855"));
        QCOMPARE(m.number(tepidex::nomogram::Field::FirstRectal).text, "27,855");
        auto* error = fresh.findChild<QLabel*>(QStringLiteral("first_rectal_error"));
        QCOMPARE(error->text(),
                 QString::fromStdString(m.field_error(tepidex::nomogram::Field::FirstRectal)));
        QVERIFY(!error->isHidden());
    }

    void typedCaseGivesResultLabels() {
        type("first_rectal", "31,41");
        type("ambient_lo", "20");
        type("weight_lo", "70");
        type("factor_lo", "1");
        QCOMPARE(child<QLineEdit>("first_rectal")->text(), QStringLiteral("31,41"));
        QCOMPARE(text("verdict"), QStringLiteral("Conclusão: morte entre 12/03/2025 17:12 e "
                                                 "12/03/2025 22:49 (7,2 a 12,8 h antes da 1ª "
                                                 "leitura)."));
        QCOMPARE(text("first_hours"),
                 QStringLiteral("1ª leitura: 10,0 h ± 2,8 h (limites de 95 %: 7,2 a 12,8 h)"));
        QCOMPARE(text("first_interval"),
                 QStringLiteral("Morte entre 12/03/2025 17:12 e 12/03/2025 22:49."));
        QVERIFY(child<QLabel>("second_hours")->isHidden());
        QCOMPARE(text("newton"),
                 QStringLiteral("Comparação com Newton indisponível: precisa de uma 2ª leitura."));
        // The plot's figures reach a screen reader as its description.
        QVERIFY(plot()->accessibleDescription().contains(
            QStringLiteral("1ª leitura: 31,41 °C em 13/03/2025 06:00")));
        QVERIFY(
            plot()->accessibleDescription().contains(QStringLiteral("temperatura ambiente 20 °C")));
        // A range is written as entered, not as its middle.
        child<QCheckBox>("ambient_is_range")->setChecked(true);
        type("ambient_lo", "19");
        type("ambient_hi", "21");
        QVERIFY2(plot()->accessibleDescription().contains(
                     QStringLiteral("temperatura ambiente de 19 a 21 °C")),
                 qPrintable(plot()->accessibleDescription()));
        child<QCheckBox>("ambient_is_range")->setChecked(false);
        type("ambient_lo", "20");
        QVERIFY(plot()->accessibleDescription().contains(
            QStringLiteral("morte entre 12/03/2025 17:12 e 12/03/2025 22:49")));
        QCOMPARE(plot()->legend(),
                 (QStringList{"Morte 95 %", "Conclusão", "Densidade da estimativa, 95 % hachurados",
                              "Henssge 1ª", "Ambiente", "Leituras"}));
    }

    // At pixel ratio 2 the plot is drawn at device pixels, not enlarged from a 1x picture:
    // an enlarged one repeats every pixel in 2 x 2 blocks.
    void plotIsDrawnAtThePixelRatio() {
        type("first_rectal", "31,41");
        QImage two(plot()->size() * 2, QImage::Format_RGB32);
        two.setDevicePixelRatio(2);
        two.fill(Qt::white);
        plot()->render(&two);
        // 2 x 2 blocks of device pixels that are not one colour.
        const auto fine_blocks = [](const QImage& image) {
            int fine = 0;
            for (int y = 0; y + 1 < image.height(); y += 2) {
                for (int x = 0; x + 1 < image.width(); x += 2) {
                    const QRgb p = image.pixel(x, y);
                    fine += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                            image.pixel(x + 1, y + 1) != p;
                }
            }
            return fine;
        };
        const int fine = fine_blocks(two);
        QVERIFY2(fine > 2000, qPrintable(QString::number(fine)));
        // The measure tells the two apart: the same picture enlarged from half size has none.
        QCOMPARE(fine_blocks(two.scaled(two.size() / 2).scaled(two.size())), 0);
    }

    // Each figure is drawn where its numbers put it, read back from the picture: along the
    // time axis, from the axis's first to its last minute, the reading, the death interval's
    // edges and the model's curve to the end; up the temperature axis the reading stands
    // between T0 (the curve's top) and the ambient line by its degrees; the interval is
    // shaded the whole height of the plot.
    void plotDrawsEachFigureWhereItFalls() {
        // Wide enough that a minute is under a pixel and no grid line falls on an edge.
        window->resize(1600, 900);
        QVERIFY(QTest::qWaitFor([&] { return plot()->width() > 600; }));
        type("first_rectal", "31,41");
        const tepidex::nomogram::Plot& p = window->result().plot;
        const QRect data = plot()->frame().data.toRect();
        QImage image(plot()->size(), QImage::Format_RGB32);
        plot()->render(&image);
        struct Spot {
            double x = 0, y = 0;
            int n = 0, left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
        };
        // The pixels of one colour inside the axes (the legend has the same colours).
        const auto find = [&](auto is) {
            Spot s;
            for (int y = data.top() + 1; y < data.bottom(); ++y) {
                for (int x = data.left() + 1; x < data.right(); ++x) {
                    if (!is(QColor(image.pixel(x, y)))) continue;
                    s.x += x;
                    s.y += y;
                    ++s.n;
                    s.left = std::min(s.left, x);
                    s.right = std::max(s.right, x);
                    s.top = std::min(s.top, y);
                    s.bottom = std::max(s.bottom, y);
                }
            }
            if (s.n) s.x /= s.n, s.y /= s.n;
            return s;
        };
        const Spot reading =
            find([](QColor c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; });
        const Spot curve = find([](QColor c) { return c.blue() > 150 && c.red() < 120; });
        const Spot ambient =
            find([](QColor c) { return c.green() > 100 && c.red() < 80 && c.blue() < 120; });
        // The interval's orange at a third over white.
        const Spot shade = find([](QColor c) {
            return c.red() > 245 && std::abs(c.green() - 225) < 12 && std::abs(c.blue() - 194) < 12;
        });
        QVERIFY(reading.n > 20 && curve.n > 100 && ambient.n > 50 && shade.n > 1000);

        const auto minutes = [](tepidex::nomogram::Moment m) {
            return double(m.time_since_epoch().count());
        };
        const auto x_of = [&](double m) {
            return data.left() +
                   (m - minutes(p.from)) / (minutes(p.to) - minutes(p.from)) * data.width();
        };
        const auto near = [](double a, double b) { return std::abs(a - b) <= 2.0; };
        QVERIFY(near(reading.x, x_of(p.readings.at(0).minutes)));
        QVERIFY(near(shade.left, x_of(minutes(p.shaded[0].at(0).earliest))));
        QVERIFY2(near(shade.right, x_of(minutes(p.shaded[0].at(0).latest))),
                 qPrintable(QStringLiteral("shade right %1, latest at %2, plot %3 wide")
                                .arg(shade.right)
                                .arg(x_of(minutes(p.shaded[0].at(0).latest)))
                                .arg(data.width())));
        QVERIFY(near(curve.left, x_of(p.model_curves.at(0).points.front().minutes)));
        QVERIFY(curve.right >= data.right() - 2);

        const double t0 = window->result().inputs.t0, level = p.ambient;
        const double rectal = p.readings.at(0).temperature;
        const double up = (reading.y - (curve.top + 1)) / (ambient.y - (curve.top + 1));
        QVERIFY2(std::abs(up - (t0 - rectal) / (t0 - level)) < 0.03,
                 qPrintable(QString::number(up)));
        // The conclusion's strip runs along the bottom, under the shade it equals here.
        const Spot strip =
            find([](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; });
        QVERIFY(strip.n > 100);
        QVERIFY(near(strip.left, shade.left) && near(strip.right, shade.right));
        QVERIFY(shade.top <= data.top() + 2 && shade.bottom >= strip.top - 2);
    }

    void validationMessages_data() {
        QTest::addColumn<QString>("rectal");
        QTest::addColumn<QString>("weightTo");  // empty: one weight
        QTest::addColumn<QString>("verdict");
        QTest::newRow("above T0") << "37,5"
                                  << ""
                                  << "Sem resultado: a temperatura retal não está abaixo de T0, "
                                     "não há resfriamento a medir.";
        QTest::newRow("below ambient") << "19"
                                       << ""
                                       << "Sem resultado: a temperatura retal não está acima da "
                                          "ambiente.";
        QTest::newRow("weight range inverted")
            << "31"
            << "60"
            << "Sem resultado: faixa de peso invertida, o valor \"de\" é maior que o valor "
               "\"até\".";
        QTest::newRow("near ambient") << "21"
                                      << ""
                                      << "O método não se aplica: Q ≤ 0,2, o corpo";
    }
    void validationMessages() {
        QFETCH(QString, rectal);
        QFETCH(QString, weightTo);
        QFETCH(QString, verdict);
        type("first_rectal", rectal);
        if (!weightTo.isEmpty()) {
            child<QCheckBox>("weight_is_range")->setChecked(true);
            type("weight_hi", weightTo);
        }
        QVERIFY2(text("verdict").startsWith(verdict), qPrintable(text("verdict")));
        QVERIFY(!text("verdict").contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    }

    void checklistMarksNotApplicable() {
        type("first_rectal", "31,41");
        QVERIFY(text("verdict").startsWith(QStringLiteral("Conclusão: morte entre")));
        auto* fever = child<QCheckBox>("contraindication_2");
        fever->setFocus();
        QTest::keyClick(fever, Qt::Key_Space);
        QCOMPARE(text("verdict"), QStringLiteral("O método não se aplica: suspeita de hipotermia "
                                                 "ou de febre no momento da morte."));
        QVERIFY(!window->result().concludes());
        QTest::keyClick(fever, Qt::Key_Space);
        QVERIFY(text("verdict").startsWith(QStringLiteral("Conclusão: morte entre")));
    }

    void secondReadingThatDisagreesIsFlagged() {
        type("first_rectal", "31,41");
        child<QCheckBox>("second_on")->setChecked(true);
        setWhen("second_when", QDateTime(QDate(2025, 3, 13), QTime(16, 0)));
        type("second_rectal", "31");
        QVERIFY(!child<QLabel>("agreement")->isHidden());
        QVERIFY2(text("agreement")
                     .startsWith(QStringLiteral("Os intervalos das duas leituras "
                                                "não se sobrepõem")),
                 qPrintable(text("agreement")));
        QVERIFY(text("second_interval").startsWith(QStringLiteral("Morte entre")));
        // Ranges of the ambient make the comparison with Newton impossible; it says why.
        child<QCheckBox>("ambient_is_range")->setChecked(true);
        type("ambient_hi", "22");
        QCOMPARE(text("newton"), QStringLiteral("Comparação com Newton indisponível: precisa de "
                                                "uma só temperatura ambiente, não de uma faixa."));
    }

    void momentsGiveTheConditionalInterval() {
        type("first_rectal", "31,41");
        QVERIFY(child<QLabel>("conditional")->isHidden());
        child<QCheckBox>("alive_on")->setChecked(true);
        setWhen("alive_when", QDateTime(QDate(2025, 3, 12), QTime(20, 0)));
        QVERIFY2(text("conditional").startsWith(QStringLiteral("Intervalo condicional (95 %")),
                 qPrintable(text("conditional")));
        QCOMPARE(window->result().conditional.size(), std::size_t(1));
    }

    // The factor adjusted to the weight is a state: it follows the weight, the condition and
    // the ground on every change, and a factor typed by hand ends it, visibly.
    void factorFollowsTheTablesAndTheWeight() {
        type("weight_lo", "80");
        auto* condition = child<QComboBox>("factor_condition");
        condition->setCurrentIndex(condition->findData(QStringLiteral("dry_thick_blanket")));
        QCOMPARE(window->inputs().factor, (tepidex::henssge::Range{1.8, 1.8}));
        auto* adjust = child<QCheckBox>("factor_adjust");
        adjust->setChecked(true);
        // Table 3, row 1.8: 1.8 at 70 kg, 1.5 at 100 kg; 80 kg lies a third of the way.
        QCOMPARE(window->inputs().factor, (tepidex::henssge::Range{1.7, 1.7}));
        type("weight_lo", "100");
        QCOMPARE(window->inputs().factor, (tepidex::henssge::Range{1.5, 1.5}));
        QVERIFY2(
            text("factor_derivation").endsWith(QStringLiteral("ajustado a 100 kg (tabela 3): 1,5")),
            qPrintable(text("factor_derivation")));
        // The ground moves it too: a mattress under the clothed body adds 0.1 before table 3.
        auto* ground = child<QComboBox>("factor_ground");
        ground->setCurrentIndex(ground->findData(QStringLiteral("mattress_clothed")));
        // 1.9 lies halfway between rows 1.8 and 2.0, which print 1.5 and 1.8 at 100 kg.
        QCOMPARE(window->inputs().factor.lo, 1.65);
        // A factor of the user's own ends the adjustment, and the window says so.
        type("factor_lo", "1,3");
        QCOMPARE(window->inputs().factor.lo, 1.3);
        QVERIFY(!adjust->isChecked());
        QVERIFY2(text("factor_derivation").startsWith(QStringLiteral("fator digitado: 1,30")),
                 qPrintable(text("factor_derivation")));
        type("weight_lo", "50");
        QCOMPARE(window->inputs().factor.lo, 1.3);
        // Choosing from the tables again puts their factor back: at 50 kg rows 1.8 and 2.0
        // print 2.0 and 2.3.
        adjust->setChecked(true);
        QCOMPARE(window->inputs().factor.lo, 2.15);
    }

    // The line that says where the factor comes from sits right under the choices, at the
    // window's size on a small screen (1280 x 720, a 2560 x 1440 one at scale 2): its row is
    // as tall as its text, with no blank line above it.
    void factorDerivationSitsUnderTheChoices() {
        window->resize(tepidex::nomogram::opening_size(QSize(1280, 720)));
        auto* condition = child<QComboBox>("factor_condition");
        condition->setCurrentIndex(condition->findData(QStringLiteral("dry_naked_moving_air")));
        QCoreApplication::processEvents();
        auto* line = child<QLabel>("factor_derivation");
        auto* adjust = child<QCheckBox>("factor_adjust");
        // The tables' line, then the longer one of a factor typed, which wraps on a narrow row.
        for (const char* factor : {"", "1,3"}) {
            if (*factor) type("factor_lo", QString::fromLatin1(factor));
            QCoreApplication::processEvents();
            QVERIFY(line->isVisible());
            const int needed = line->fontMetrics()
                                   .boundingRect(QRect(0, 0, line->contentsRect().width(), 100000),
                                                 Qt::TextWordWrap, line->text())
                                   .height();
            QVERIFY2(line->height() <= needed + 2,
                     qPrintable(QStringLiteral("%1 > %2").arg(line->height()).arg(needed)));
            const int gap = line->mapTo(window.get(), QPoint()).y() -
                            adjust->mapTo(window.get(), QPoint(0, adjust->height())).y();
            QVERIFY2(gap <= line->fontMetrics().lineSpacing() / 2,
                     qPrintable(QString::number(gap)));
        }
    }

    // The choices of the tables, where the field is narrower than a choice (a small screen, a
    // large scale): the list opens wide enough for each choice whole, and the field's tooltip
    // gives the choice it shows whole.
    void factorChoicesShowWhole() {
        window->resize(tepidex::nomogram::opening_size(QSize(1280, 720)));
        for (const char* name : {"factor_condition", "factor_ground"}) {
            auto* box = child<QComboBox>(name);
            int longest = 0;
            for (int row = 0; row < box->count(); ++row) {
                if (box->itemText(row).size() > box->itemText(longest).size()) longest = row;
            }
            box->setCurrentIndex(longest);
            QCoreApplication::processEvents();
            QCOMPARE(box->toolTip(), box->itemText(longest));
            box->showPopup();
            QAbstractItemView* list = box->view();
            QTRY_VERIFY(list->isVisible());
            for (int row = 0; row < box->count(); ++row) {
                const int text = list->fontMetrics().horizontalAdvance(box->itemText(row));
                QVERIFY2(list->viewport()->width() >= text,
                         qPrintable(
                             box->itemText(row) +
                             QStringLiteral(": %1 < %2").arg(list->viewport()->width()).arg(text)));
            }
            box->hidePopup();
        }
    }

    // A condition whose table value is a span gives a range; the weight adjusts each end.
    void factorRangeFromTheTable() {
        type("weight_lo", "70");
        auto* condition = child<QComboBox>("factor_condition");
        condition->setCurrentIndex(condition->findData(QStringLiteral("dry_more_layers")));
        QVERIFY(child<QCheckBox>("factor_is_range")->isChecked());
        QCOMPARE(window->inputs().factor, (tepidex::henssge::Range{1.4, 1.8}));
        child<QCheckBox>("factor_adjust")->setChecked(true);
        type("weight_lo", "120");
        QCOMPARE(window->inputs().factor,
                 (tepidex::henssge::Range{*tepidex::factor::weight_table(1.4, 120.0),
                                          *tepidex::factor::weight_table(1.8, 120.0)}));
    }

    // The signs at the scene narrow the nomogram's interval (12/03 17:12 to 22:49 for this
    // reading): no electrical excitability at the mouth at 01:00 puts death 3 h before it at
    // the latest, re-established rigor at 02:00 not more than 8 h before it.
    void signsNarrowTheNomogramsInterval() {
        type("first_rectal", "31,41");
        type("ambient_lo", "20");
        type("weight_lo", "70");
        type("factor_lo", "1");
        tepidex::nomogram::Inputs in = window->inputs();
        const auto at = [](int day, int hour) {
            return tepidex::Moment{std::chrono::local_days{std::chrono::year(2025) / 3 / day} +
                                   std::chrono::hours(hour)};
        };
        // In the order of the table of criteria, as the panel gives them back.
        in.signs = {{"rigor_reestablishment", "positive", at(13, 2)},
                    {"electrical_mouth", "negative", at(13, 1)}};
        window->set_inputs(in);
        QCOMPARE(window->inputs().signs, in.signs);
        const auto& r = window->result();
        QVERIFY(r.signs.has_value());
        QCOMPARE(r.signs->status, tepidex::compound::Status::Ok);
        QVERIFY(r.signs->earliest && r.signs->latest);
        QVERIFY(r.signs->earliest->at == at(12, 18));
        QVERIFY(r.signs->latest->at == at(12, 22));
        QVERIFY(child<QLabel>("signs_result")->isVisibleTo(window.get()));
        QVERIFY2(text("signs_result").contains(QStringLiteral("12/03/2025 18:00")) &&
                     text("signs_result").contains(QStringLiteral("12/03/2025 22:00")),
                 qPrintable(text("signs_result")));
        // Without signs there is nothing to show.
        in.signs.clear();
        window->set_inputs(in);
        QVERIFY(!child<QLabel>("signs_result")->isVisibleTo(window.get()));
    }

    void bridgeBringsRectalReadings() {
        main->t_corporal_scroll.set_value(377);
        QCOMPARE(main->t_corporal, std::string("377"));
        QTest::mouseClick(child<QPushButton>("bring_main"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>("first_rectal")->text(), QStringLiteral("30"));
        QCOMPARE(child<QLineEdit>("ambient_lo")->text(), QStringLiteral("2,2"));
        QVERIFY(!child<QCheckBox>("ambient_is_range")->isChecked());
        QCOMPARE(child<QLineEdit>("first_when")->text(), QStringLiteral("13/03/2025 21:00"));
        QVERIFY(child<QCheckBox>("second_on")->isChecked());
        QCOMPARE(child<QLineEdit>("second_when")->text(), QStringLiteral("14/03/2025 02:00"));
        QCOMPARE(child<QLineEdit>("second_rectal")->text(), QStringLiteral("24"));
        QVERIFY(text("bridge_message").startsWith(QStringLiteral("Trazido da janela principal")));
        // Two readings in the main window's ranges: Newton's estimate for comparison.
        QVERIFY(window->result().newton.has_value());
        QVERIFY(
            text("newton").startsWith(QStringLiteral("Para comparação, a estimativa de Newton")));
        // Each reading's 95 % span has its own entry (and colour), and so has their overlap.
        QCOMPARE(plot()->legend(),
                 (QStringList{"Morte 95 % (1ª)", "Morte 95 % (2ª)", "Morte 95 % (ambas)",
                              "Conclusão", "Densidade da estimativa, 95 % hachurados", "Henssge 1ª",
                              "Henssge 2ª", "Newton", "Ambiente", "Leituras"}));
    }

    void bridgeRefusesAxillaryReadings() {
        QCOMPARE(main->t_corporal, std::string("367"));  // the main window starts axillary
        type("first_rectal", "31,41");
        const QString before = text("verdict");
        QTest::mouseClick(child<QPushButton>("bring_main"), Qt::LeftButton);
        QVERIFY(text("bridge_message")
                    .startsWith(QStringLiteral("A janela principal está com temperatura axilar")));
        QCOMPARE(child<QLineEdit>("first_rectal")->text(), QStringLiteral("31,41"));
        QVERIFY(!child<QCheckBox>("second_on")->isChecked());
        QCOMPARE(text("verdict"), before);
    }

    // Typed numbers are kept as typed, with "," or "." alike; a value the field cannot take
    // is an error on that field, named with its range, and no result is shown until mended.
    void typedNumbersAreKeptOrRefused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("kept");      // NaN: refused
        QTest::addColumn<QString>("message");  // the field's error, empty when kept
        const double refused = std::nan("");
        QTest::newRow("rectal with a point") << "first_rectal"
                                             << "31.41" << 31.41 << "";
        QTest::newRow("ambient with a point") << "ambient_lo"
                                              << "15.5" << 15.5 << "";
        QTest::newRow("factor to thousandths") << "factor_lo"
                                               << "1,983" << 1.983 << "";
        QTest::newRow("weight beyond the method")
            << "weight_lo"
            << "300" << refused
            << "Peso do corpo: 300 está fora do intervalo; digite um número de 1 a 250 kg, com "
               "até 1 casa decimal.";
        QTest::newRow("no weight") << "weight_lo"
                                   << "0" << refused
                                   << "Peso do corpo: 0 está fora do intervalo; digite um número "
                                      "de 1 a 250 kg, com até 1 casa decimal.";
        QTest::newRow("rectal beyond the scale")
            << "first_rectal"
            << "60" << refused
            << "Temperatura retal: 60 está fora do intervalo; digite um número de 0 a 50 °C, com "
               "até 2 casas decimais.";
        QTest::newRow("too many decimals")
            << "first_rectal"
            << "31,415" << refused
            << "Temperatura retal: casas decimais demais; digite um número de 0 a 50 °C, com até "
               "2 casas decimais.";
        QTest::newRow("not a number") << "t0"
                                      << "37,2x" << refused
                                      << "T0, retal na morte: \"37,2x\" não é um número; digite "
                                         "um número de 30 a 45 °C, com até 2 casas decimais.";
        QTest::newRow("thousands separator") << "weight_lo"
                                             << "1.070,5" << refused
                                             << "Peso do corpo: \"1.070,5\" não é um número; "
                                                "digite um número de 1 a 250 kg, com até 1 casa "
                                                "decimal.";
        QTest::newRow("emptied") << "ambient_lo"
                                 << "" << refused
                                 << "Temperatura ambiente: falta o valor; digite um número de -30 "
                                    "a 50 °C, com até 2 casas decimais.";
    }
    void typedNumbersAreKeptOrRefused() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, kept);
        QFETCH(QString, message);
        type("first_rectal", "31,41");
        const QString good = text("verdict");
        QVERIFY(good.startsWith(QStringLiteral("Conclusão")));
        const QByteArray name = field.toLatin1();
        auto* edit = child<QLineEdit>(name.constData());
        const QString before = edit->text();
        type(name.constData(), typed);
        QCOMPARE(edit->text(), typed);  // never rewritten behind the user's back
        const tepidex::nomogram::Inputs in = window->inputs();
        const double got = field == "first_rectal" ? in.first.rectal
                           : field == "ambient_lo" ? in.ambient.lo
                           : field == "weight_lo"  ? in.weight.lo
                           : field == "factor_lo"  ? in.factor.lo
                                                   : in.t0;
        auto* error = child<QLabel>((field + "_error").toLatin1().constData());
        if (!std::isnan(kept)) {
            QCOMPARE(got, kept);
            QVERIFY(error->isHidden());
            QVERIFY(edit->styleSheet().isEmpty());
            QVERIFY(window->result().field_errors.empty());
            return;
        }
        QVERIFY(std::isnan(got));
        QVERIFY(!error->isHidden());
        QCOMPARE(error->text(), message);
        QCOMPARE(edit->accessibleDescription(), message);
        QVERIFY(edit->styleSheet().contains(QStringLiteral("border")));
        QVERIFY2(text("verdict").startsWith(QStringLiteral("Sem resultado: ")),
                 qPrintable(text("verdict")));
        QVERIFY(text("verdict").contains(message.section(QLatin1Char(';'), 0, 0).mid(1)));
        QVERIFY(child<QLabel>("first_interval")->isHidden());
        QVERIFY(window->result().plot.shaded[0].empty() && window->result().plot.shaded[1].empty());
        QVERIFY(window->result().conclusion.spans.empty());
        // Mended, the error goes and the result comes back.
        type(name.constData(), before);
        QVERIFY(error->isHidden());
        QVERIFY(edit->styleSheet().isEmpty());
        QCOMPARE(text("verdict"), good);
    }

    // The top of the results is the narrowest interval the inputs support, with what set
    // each end; green only when everything agrees.
    void conclusionIsTheNarrowestInterval() {
        type("first_rectal", "31,41");  // nomogram: death 12/03 17:12 to 22:49
        child<QCheckBox>("alive_on")->setChecked(true);
        setWhen("alive_when", QDateTime(QDate(2025, 3, 12), QTime(20, 0)));
        const tepidex::nomogram::Conclusion& c = window->result().conclusion;
        QCOMPARE(c.kind, tepidex::nomogram::Conclusion::Kind::Interval);
        QCOMPARE(c.spans.size(), std::size_t(1));
        QCOMPARE(tepidex::to_qdatetime(c.spans[0].earliest),
                 QDateTime(QDate(2025, 3, 12), QTime(20, 0)));
        QVERIFY2(text("verdict").startsWith(QStringLiteral("Conclusão: morte entre 12/03/2025 "
                                                           "20:00 e ")),
                 qPrintable(text("verdict")));
        QVERIFY2(text("conclusion_details").contains(QStringLiteral("visto com vida")),
                 qPrintable(text("conclusion_details")));
        QCOMPARE(child<QLabel>("verdict")->palette().color(QPalette::WindowText), QColor(0, 90, 0));
        // Not a repetition of the first reading's line.
        QVERIFY(!text("verdict").contains(text("first_hours").mid(13)));
    }

    // Each conflict turns the conclusion into a red warning that says what conflicts with
    // what; no interval is concluded.
    void conflictsAreWarnings_data() {
        QTest::addColumn<QString>("second");  // second reading's temperature, empty: none
        QTest::addColumn<QDateTime>("secondWhen");
        QTest::addColumn<QDateTime>("alive");  // invalid: not given
        QTest::addColumn<QString>("says");
        const QDateTime none;
        QTest::newRow("alive after the interval")
            << "" << none << QDateTime(QDate(2025, 3, 13), QTime(1, 0))
            << "visto com vida em 13/03/2025 01:00, depois do limite mais tardio da estimativa";
        QTest::newRow("readings do not overlap")
            << "31" << QDateTime(QDate(2025, 3, 13), QTime(16, 0)) << none
            << "os intervalos das duas leituras não se sobrepõem";
        QTest::newRow("second warmer")
            << "31,5" << QDateTime(QDate(2025, 3, 13), QTime(7, 0)) << none
            << "não é mais fria que a 1ª, tomada antes (31,41 °C)";
        QTest::newRow("second as warm") << "31,41" << QDateTime(QDate(2025, 3, 13), QTime(7, 0))
                                        << none << "não é mais fria que a 1ª";
        QTest::newRow("second before the first")
            << "30" << QDateTime(QDate(2025, 3, 13), QTime(5, 0)) << none
            << "a 2ª leitura (13/03/2025 05:00) não é posterior à 1ª";
    }
    void conflictsAreWarnings() {
        QFETCH(QString, second);
        QFETCH(QDateTime, secondWhen);
        QFETCH(QDateTime, alive);
        QFETCH(QString, says);
        type("first_rectal", "31,41");
        if (!second.isEmpty()) {
            child<QCheckBox>("second_on")->setChecked(true);
            setWhen("second_when", secondWhen);
            type("second_rectal", second);
        }
        if (alive.isValid()) {
            child<QCheckBox>("alive_on")->setChecked(true);
            setWhen("alive_when", alive);
        }
        const tepidex::nomogram::Conclusion& c = window->result().conclusion;
        QCOMPARE(c.kind, tepidex::nomogram::Conclusion::Kind::Warning);
        QVERIFY(c.spans.empty());
        QVERIFY(!window->result().concludes());
        QVERIFY2(text("verdict").startsWith(QStringLiteral("Atenção")),
                 qPrintable(text("verdict")));
        QVERIFY2(text("verdict").contains(says), qPrintable(text("verdict")));
        QCOMPARE(child<QLabel>("verdict")->palette().color(QPalette::WindowText),
                 QColor(170, 0, 0));
        QVERIFY(!text("agreement").contains(QStringLiteral("concordam")));
    }

    // Where the method does not apply its numbers are no result: no death interval, nothing
    // shaded, the hours greyed and said to be a reference.
    void notApplicableShowsNoResult() {
        type("first_rectal", "31,41");
        child<QCheckBox>("alive_on")->setChecked(true);
        setWhen("alive_when", QDateTime(QDate(2025, 3, 12), QTime(20, 0)));
        child<QCheckBox>("contraindication_1")->setChecked(true);
        QVERIFY(
            text("verdict").startsWith(QStringLiteral("O método não se aplica: fonte de calor")));
        for (QLabel* l : window->findChildren<QLabel*>()) {
            if (l->isHidden() || l->objectName() == "verdict") continue;
            QVERIFY2(!l->text().contains(QStringLiteral("Morte entre")) &&
                         !l->text().contains(QStringLiteral("morte entre")),
                     qPrintable(l->objectName() + ": " + l->text()));
        }
        QVERIFY(text("first_hours").contains(QStringLiteral("só para referência")));
        QVERIFY(!child<QLabel>("first_hours")->isEnabled());
        QVERIFY(window->result().plot.shaded[0].empty() && window->result().plot.shaded[1].empty());
        QVERIFY(window->result().conclusion.spans.empty());
        QVERIFY(!plot()->accessibleDescription().contains(QStringLiteral("sombreado")));
    }

    // Bringing the main window's readings says what it changed, warns of a moment still to
    // come, and the message goes with the next edit.
    void bridgeSaysWhatItChanged() {
        main->t_corporal_scroll.set_value(377);
        child<QCheckBox>("ambient_is_range")->setChecked(true);
        type("ambient_lo", "19");
        type("ambient_hi", "21");
        // The main window's first reading is at 21:00 of the day of the reading field; a day
        // after today makes it surely a moment to come.
        setWhen("first_when", QDateTime(QDate::currentDate().addDays(1), QTime(6, 0)));
        QTest::mouseClick(child<QPushButton>("bring_main"), Qt::LeftButton);
        const QString said = text("bridge_message");
        QVERIFY2(said.contains(QStringLiteral("a faixa de 19,0 a 21,0 °C virou um só valor")),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("ainda não chegaram")), qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("temperatura ambiente 2,2 °C")));
        type("weight_lo", "71");
        QVERIFY(text("bridge_message").isEmpty());
    }

    void everyInputHasAPortugueseName() {
        QStringList unnamed;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const bool input = qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w) ||
                               qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w);
            if (!input || w->objectName().startsWith(QLatin1String("qt_"))) continue;
            if (!w->parentWidget() || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            if (accessibleName(w).trimmed().isEmpty()) unnamed << w->objectName();
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        QCOMPARE(accessibleName(child<QLineEdit>("first_rectal")),
                 QStringLiteral("Temperatura retal:"));
        QCOMPARE(accessibleName(child<QLineEdit>("weight_hi")),
                 QStringLiteral("Peso do corpo, até"));
    }

    // Each number field's label is its FieldSpec's, with the access key the FieldSpec gives, and no
    // two labels or buttons of the window share a key. (The labels before "ª" keep their
    // keys, so a byte index is a character index here.)
    void labelsAndAccessKeysComeFromTheFields() {
        for (const tepidex::nomogram::FieldSpec& f : tepidex::nomogram::field_specs()) {
            if (f.access_key < 0) continue;
            auto* field = child<QLineEdit>(std::string(f.name).c_str());
            QLabel* label = nullptr;
            for (QLabel* l : window->findChildren<QLabel*>())
                if (l->buddy() == field) label = l;
            QVERIFY2(label, f.name.data());
            // The FieldSpec's label, its key marked where the FieldSpec says.
            const QString plain = QString::fromUtf8(f.label.data(), f.label.size());
            QCOMPARE(label->text(), plain.left(f.access_key) + QLatin1Char('&') +
                                        plain.mid(f.access_key) + QLatin1Char(':'));
        }
        QMap<QChar, QString> keys;
        const auto key_of = [&](const QString& text) {
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            if (at < 0 || at + 1 >= text.size()) return;
            const QChar key = text[at + 1].toLower();
            QVERIFY2(!keys.contains(key), qPrintable(keys.value(key) + " / " + text));
            keys.insert(key, text);
        };
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->buddy()) key_of(l->text());
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) key_of(b->text());
        QVERIFY(keys.size() > 10);
    }

    void accessKeysReachTheirFields_data() {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("D") << QChar('d') << "first_when";
        QTest::newRow("R") << QChar('r') << "first_rectal";
        QTest::newRow("A") << QChar('a') << "ambient_lo";
        QTest::newRow("P") << QChar('p') << "weight_lo";
        QTest::newRow("F") << QChar('f') << "factor_lo";
        QTest::newRow("T") << QChar('t') << "factor_condition";
        QTest::newRow("2") << QChar('2') << "factor_ground";
        QTest::newRow("J") << QChar('j') << "factor_adjust";
        QTest::newRow("0") << QChar('0') << "t0";
    }
    void accessKeysReachTheirFields() {
        QFETCH(QChar, key);
        QFETCH(QString, field);
        // The weight adjustment takes part once a condition is chosen.
        window->model().choose_condition("dry_thick_blanket");
        QTest::keyClick(window.get(), key.toLatin1(), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), field);
    }

    void tabOrderFollowsTheForm() {
        // (Inside a date and time, Tab first walks its sections.)
        window->model().choose_condition("dry_thick_blanket");
        child<QLineEdit>("first_rectal")->setFocus();
        const QStringList expected{
            "ambient_lo",      "ambient_is_range", "weight_lo",     "weight_is_range", "factor_lo",
            "factor_is_range", "factor_condition", "factor_ground", "factor_adjust",   "t0",
            "second_on"};
        for (const QString& name : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

    // Every moment of the window is typed as people write it, and read back as typed: a
    // click, Ctrl+A, the moment with its separators. What cannot be read is an error on that
    // field, named, and no interval is shown anywhere until it is mended.
    void momentsAreTypedAsPeopleWriteThem_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("enabler");  // the check box that turns the field on
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");  // empty: reads as 12/05/2024 09:30
        for (auto [name, field, enabler] : {std::tuple{"reading", "first_when", ""},
                                            std::tuple{"second", "second_when", "second_on"},
                                            std::tuple{"alive", "alive_when", "alive_on"},
                                            std::tuple{"found", "found_when", "found_on"}}) {
            QTest::addRow("%s, slashes", name) << field << enabler << "12/05/2024 09:30"
                                               << "";
            QTest::addRow("%s, 31 February", name) << field << enabler << "31/02/2025 10:00"
                                                   << "dia 31 não existe";
        }
        QTest::addRow("reading, two-digit year") << "first_when"
                                                 << ""
                                                 << "12/5/24 9:30"
                                                 << "";
        QTest::addRow("reading, before 1900") << "first_when"
                                              << ""
                                              << "12/05/1899 09:30"
                                              << "1900";
    }
    void momentsAreTypedAsPeopleWriteThem() {
        QFETCH(QString, field);
        QFETCH(QString, enabler);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        type("first_rectal", "31,41");
        if (!enabler.isEmpty()) child<QCheckBox>(enabler.toLatin1())->setChecked(true);
        auto* edit = child<QLineEdit>(field.toLatin1());
        QVERIFY(edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() / 4, edit->height() / 2));
        QVERIFY(edit->hasFocus());
        QTest::keySequence(edit, QKeySequence::SelectAll);
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        const tepidex::nomogram::Inputs in = window->inputs();
        const std::optional<tepidex::Moment> read =
            field == "first_when"    ? std::optional(in.first.when)
            : field == "second_when" ? std::optional(in.second->when)
            : field == "alive_when"  ? in.last_seen_alive
                                     : in.found_dead;
        auto* row = child<QLabel>((field + QStringLiteral("_error")).toLatin1());
        if (error.isEmpty()) {
            QCOMPARE(edit->text(), QStringLiteral("12/05/2024 09:30"));
            QVERIFY(read.has_value());
            QCOMPARE(tepidex::to_qdatetime(*read), QDateTime(QDate(2024, 5, 12), QTime(9, 30)));
            QVERIFY(row->isHidden());
            return;
        }
        QCOMPARE(edit->text(), typed);  // never another date in silence
        QVERIFY2(row->isVisibleTo(window.get()) && row->text().contains(error),
                 qPrintable(row->text()));
        QVERIFY(edit->styleSheet().contains(QStringLiteral("border")));
        QVERIFY(edit->accessibleDescription().contains(error));
        QCOMPARE(window->result().conclusion.kind, tepidex::nomogram::Conclusion::Kind::NoResult);
        QVERIFY2(saysDeathBetween().isEmpty(), qPrintable(saysDeathBetween().join('\n')));
        // Mended, the field and its row are clear again.
        type(field.toLatin1(), QStringLiteral("12/05/2024 09:30"));
        QVERIFY(row->isHidden());
        QVERIFY(!edit->styleSheet().contains(QStringLiteral("border")));
    }

    // Ticking an optional moment puts no moment nobody typed into the case: the second
    // reading starts at the first's minute (no conflict, no axis stretched to "now"), the
    // others blank, with the cursor in them.
    void optionalMomentsStartAtTheReadingOrBlank() {
        type("first_rectal", "31,41");
        child<QCheckBox>("second_on")->setChecked(true);
        QCOMPARE(child<QLineEdit>("second_when")->text(), QStringLiteral("13/03/2025 06:00"));
        QVERIFY(!text("verdict").startsWith(QStringLiteral("Atenção")));
        const tepidex::nomogram::Plot& p = window->result().plot;
        QVERIFY(p.to - p.from < std::chrono::days(3));
        child<QCheckBox>("second_on")->setChecked(false);
        for (const char* on : {"alive_on", "found_on"}) {
            child<QCheckBox>(on)->setChecked(true);
            auto* when =
                child<QLineEdit>(on == std::string("alive_on") ? "alive_when" : "found_when");
            QCOMPARE(when->text(), QString());
            QVERIFY(when->isEnabled() && when->hasFocus());
        }
        QVERIFY2(text("verdict").startsWith(QStringLiteral("Conclusão: morte entre")),
                 qPrintable(text("verdict")));
        QVERIFY(child<QLabel>("warnings")->isHidden());
    }

    // What cannot be as typed is said beside the result, which stays as the method leaves it.
    void warningsAreShownBesideTheResult() {
        type("first_rectal", "31,41");
        type("weight_lo", "1.000");  // one kilogram in pt_BR
        auto* warnings = child<QLabel>("warnings");
        QVERIFY(warnings->isVisibleTo(window.get()));
        QVERIFY2(warnings->text().contains(QStringLiteral("4 a 150 kg")),
                 qPrintable(warnings->text()));
        QVERIFY(text("verdict").startsWith(QStringLiteral("Conclusão: morte entre")));
        type("weight_lo", "70");
        QVERIFY(warnings->isHidden());
        child<QCheckBox>("found_on")->setChecked(true);
        type("found_when", QStringLiteral("13/03/2025 07:00"));
        QVERIFY(warnings->isVisibleTo(window.get()));
        QVERIFY2(warnings->text().contains(QStringLiteral("Encontrado morto (13/03/2025 07:00)")) &&
                     warnings->text().contains(QStringLiteral("1ª leitura (13/03/2025 06:00)")),
                 qPrintable(warnings->text()));
    }

    // With the method ruled out, Newton's estimate is no time of death either: greyed and
    // said to be a reference only.
    void newtonIsAReferenceWhereTheMethodIsRuledOut() {
        main->t_corporal_scroll.set_value(377);
        QTest::mouseClick(child<QPushButton>("bring_main"), Qt::LeftButton);
        QVERIFY(window->result().newton.has_value());
        QVERIFY(child<QLabel>("newton")->isEnabled());
        child<QCheckBox>("contraindication_1")->setChecked(true);
        QVERIFY(!child<QLabel>("newton")->isEnabled());
        QVERIFY2(text("newton").startsWith(QStringLiteral("Apenas referência")),
                 qPrintable(text("newton")));
        child<QCheckBox>("contraindication_1")->setChecked(false);
        QVERIFY(child<QLabel>("newton")->isEnabled());
        QVERIFY(!text("newton").contains(QStringLiteral("referência")));
    }

    // A sign examined with its moment left blank withholds every interval, as a field in
    // error does; its moment typed, the case concludes again.
    void aSignWithoutItsMomentWithholdsEveryInterval() {
        type("first_rectal", "31,41");
        child<QTabWidget>("input_tabs")->setCurrentIndex(1);
        auto* rigor = child<QComboBox>("sign_rigor_maximum");
        rigor->setCurrentIndex(rigor->findData(QStringLiteral("positive")));
        QVERIFY2(!saysDeathBetween().isEmpty(), qPrintable(text("verdict") + text("signs_result")));
        type("sign_rigor_maximum_when", QString());
        QVERIFY2(saysDeathBetween().isEmpty(), qPrintable(saysDeathBetween().join('\n')));
        QVERIFY2(text("verdict").contains(QStringLiteral("Rigidez")), qPrintable(text("verdict")));
        type("sign_rigor_maximum_when", QStringLiteral("13/03/2025 06:00"));
        QVERIFY2(!saysDeathBetween().isEmpty(),
                 qPrintable(text("verdict") + child<QLineEdit>("sign_rigor_maximum_when")->text()));
    }

    // The window fits small screens and large scales: its least size is within a 1280 x 720
    // screen (a 2560 x 1440 one at scale 2), and it opens within that one and a 1366 x 768
    // one at scale 1. There the command buttons are in view as it opens, and every control
    // and the conclusion can be scrolled into view, whole.
    void windowFitsSmallScreens_data() {
        QTest::addColumn<QSize>("screen");  // its free part, in logical pixels
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("1280 x 720") << QSize(1280, 720);
    }
    void windowFitsSmallScreens() {
        QFETCH(QSize, screen);
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        QVERIFY2(least.width() <= 1200 && least.height() <= 680,
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
        const QSize opening = tepidex::nomogram::opening_size(screen);
        // With room for the title bar and the frame.
        QVERIFY(opening.width() <= screen.width() - 16 && opening.height() <= screen.height() - 40);
        QVERIFY(opening.width() >= least.width() && opening.height() >= least.height());
        window->resize(opening);
        QTRY_COMPARE(window->size(), opening);
        // Every result line there is: two readings, the moments, a sign at the scene.
        type("first_rectal", "31,41");
        child<QCheckBox>("second_on")->setChecked(true);
        type("second_rectal", "30,2");
        child<QCheckBox>("alive_on")->setChecked(true);
        child<QCheckBox>("found_on")->setChecked(true);
        QCoreApplication::processEvents();

        // Inside the window, not cut by the viewport of a scroll area or anything else.
        const auto whole = [&](QWidget* w) {
            if (!w->isVisible() || w->visibleRegion().isEmpty()) return false;
            const QRect r(w->mapTo(window.get(), QPoint()), w->size());
            for (QWidget* p = w->parentWidget(); p != window.get(); p = p->parentWidget()) {
                if (!QRect(p->mapTo(window.get(), QPoint()), p->size()).contains(r)) return false;
            }
            return window->rect().contains(r);
        };
        for (const char* name :
             {"save_case", "open_case", "report", "bring_main", "help", "close"}) {
            QVERIFY2(whole(child<QPushButton>(name)), name);
        }
        const auto bring_into_view = [&](QWidget* w) {
            for (QWidget* p = w->parentWidget(); p != window.get(); p = p->parentWidget()) {
                // The whole field, not only its text cursor as ensureWidgetVisible() would.
                if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
                    const QRect r(w->mapTo(scroll->widget(), QPoint()), w->size());
                    scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1,
                                          r.height() / 2 + 1);
                }
            }
            return whole(w);
        };
        auto* tabs = child<QTabWidget>("input_tabs");
        int controls = 0;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            for (QWidget* w : window->findChildren<QWidget*>()) {
                const bool control =
                    qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                    qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                    (qobject_cast<QLineEdit*>(w) &&
                     !qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
                if (!control || !w->isVisible() || w->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                ++controls;
                QVERIFY2(bring_into_view(w), qPrintable(w->objectName()));
            }
        }
        QVERIFY(controls > 40);
        for (const char* name : {"conclusion_heading", "verdict", "second_hours", "newton"}) {
            QVERIFY2(bring_into_view(child<QLabel>(name)), name);
        }
    }

    // Turning the wheel to read further down the fields never changes a choice on the way:
    // over a list or a date the user has not entered, the wheel scrolls the fields; once the
    // field has the focus, the wheel is its own.
    void wheelOverFieldsScrollsThem_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("table condition") << QStringLiteral("factor_condition");
        QTest::newRow("ground") << QStringLiteral("factor_ground");
        QTest::newRow("reading's moment") << QStringLiteral("first_when");
    }
    void wheelOverFieldsScrollsThem() {
        QFETCH(QString, field);
        window->resize(900, 420);  // short enough that the fields scroll
        QCoreApplication::processEvents();
        auto* w = window->findChild<QWidget*>(field);
        QScrollArea* page = nullptr;
        for (QWidget* p = w->parentWidget(); p && !page; p = p->parentWidget())
            page = qobject_cast<QScrollArea*>(p);
        QVERIFY(page);
        QScrollBar* bar = page->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const auto value = [&] {
            if (auto* box = qobject_cast<QComboBox*>(w)) return QVariant(box->currentIndex());
            return QVariant(qobject_cast<QLineEdit*>(w)->text());
        };
        const auto wheel = [&](int delta) { real_wheel(w, delta / 120); };
        child<QLineEdit>("first_rectal")->setFocus();
        const QVariant before = value();
        const int at = bar->value();
        wheel(-120);
        QCOMPARE(value(), before);
        QVERIFY(bar->value() > at);
        wheel(120);
        QCOMPARE(value(), before);
        QCOMPARE(bar->value(), at);
        // The wheel does not give the field the focus either.
        QVERIFY(!w->hasFocus());
        w->setFocus();
        wheel(-120);
        // A list entered is the wheel's; a moment never is.
        QCOMPARE(value() != before, qobject_cast<QComboBox*>(w) != nullptr);
    }

    void f1OpensTheHelp() {
        QTest::keyClick(child<QLineEdit>("first_rectal"), Qt::Key_F1);
        QWidget* help = window->help_window();
        QVERIFY(help && help->isVisible());
        auto* browser = help->findChild<QTextBrowser*>("help_text");
        QVERIFY(browser->isReadOnly());
        const QString text = browser->toPlainText();
        // The sources of the factor's three tables, of the compound method's criteria, and
        // the disputes over two of them.
        for (const char* source :
             {"Henssge C. Death time estimation", "Henssge C, Madea B.", "Marshall TK, Hoare FE.",
              "Forensic Science International 1992; 54: 51–66", "(tabelas 1 e 2)",
              "Crostack et al.", "Koehler et al.", "5 a 16 h"}) {
            QVERIFY2(text.contains(QString::fromUtf8(source)), source);
        }
        QVERIFY(text.contains(QStringLiteral("Q ≤ 0,2")));
    }

    // The help names the method's limits from its constants, in the user's separator.
    void helpNamesTheLimitsOfTheMethod_data() {
        QTest::addColumn<QString>("separator");
        QTest::newRow("comma") << QStringLiteral(",");
        QTest::newRow("point") << QStringLiteral(".");
    }
    void helpNamesTheLimitsOfTheMethod() {
        using namespace tepidex::henssge;
        namespace prose = tepidex::nomogram::prose;
        QFETCH(QString, separator);
        const std::string sep = separator.toStdString();
        QTextDocument doc;
        doc.setHtml(tepidex::nomogram::help_html(sep));
        const QString all = doc.toPlainText();
        // From what the method is to its limits: the help's own prose, where every number is
        // the program's (the libraries' notes quoted after it are theirs).
        const qsizetype from = all.indexOf(QStringLiteral("O que é"));
        const qsizetype to = all.indexOf(QStringLiteral("\nConclusão probabilística\n"));
        QVERIFY(from >= 0 && to > from);
        const std::string own = all.mid(from, to - from).toStdString();
        QVERIFY2(!prose::has_number_with(own, sep == "," ? '.' : ','), own.c_str());
        for (const double limit : {kAmbientSwitch, kLowestQ, kMinWeight, kMaxWeight, kMinFactor,
                                   kMaxFactor, kMinT0, kMaxT0, kDefaultT0, lowest_band_limit(1.0),
                                   lowest_band_limit(2.0), *permissible_variation(1.0, 1.0)}) {
            const std::string number = tepidex::fixed_text(limit, 1, 0, sep);
            QVERIFY2(prose::holds_number(own, number, sep), (number + " in " + own).c_str());
        }
        QVERIFY(own.find(tepidex::nomogram::lowest_q_text(sep)) != std::string::npos);
    }
};

// The main window's menu entry and shortcut open the one nomogram window.
class NomogramMenuTest : public QObject {
    Q_OBJECT
private slots:
    void ctrlHOpensOneWindow() {
        tepidex::MainWindowView view(",");
        view.load();
        QObject::connect(&view, &tepidex::MainWindowView::henssgeRequested, [&view] {
            tepidex::nomogram::show_nomogram([&view] { return view.form().inputs(); });
        });
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QStringList titles;
        for (QAction* a : view.menuBar()->actions()) titles << a->text();
        QCOMPARE(titles.last(), QStringLiteral("&Henssge"));
        auto* entry = view.findChild<QAction*>("menu_henssge");
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("&Nomograma de Henssge…"));
        QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));

        const auto nomograms = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += bool(qobject_cast<NomogramWindow*>(w));
            return n;
        };
        QCOMPARE(nomograms(), 0);
        QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+H")));
        QCOMPARE(nomograms(), 1);
        auto* shown = qobject_cast<NomogramWindow*>(QApplication::activeWindow());
        QTRY_VERIFY(QApplication::activeWindow() &&
                    qobject_cast<NomogramWindow*>(QApplication::activeWindow()));
        shown = qobject_cast<NomogramWindow*>(QApplication::activeWindow());
        QTest::mouseClick(shown->findChild<QPushButton*>("close"), Qt::LeftButton);
        QVERIFY(!shown->isVisible());
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::keySequence(&view, QKeySequence(QStringLiteral("Ctrl+H")));
        entry->trigger();
        QCOMPARE(nomograms(), 1);
        QVERIFY(shown->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(shown));
        delete shown;
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(kBrazil);
    NomogramWindowTest window;
    NomogramMenuTest menu;
    int failures = QTest::qExec(&window, argc, argv);
    failures += QTest::qExec(&menu, argc, argv);
    return failures;
}

#include "nomogram_window_test.moc"
