// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <ctime>
#include <memory>

#include "../datefield/real_wheel.h"
#include "fixtures/moments.h"
#include "label_contrast.h"
#include "tepidex/compound.h"
#include "tepidex/signs_panel.h"
#include "tepidex/text.h"

using namespace std::chrono_literals;
using tepidex::Moment;
using tepidex::compound::Finding;
using tepidex::signs::SignsPanel;

namespace {

using tepidex::fixtures::at;

// "rigor_beginning=positive@13/03/2025 06:00", one per finding, for comparing lists whole.
QStringList texts(const std::vector<Finding>& findings) {
    QStringList out;
    for (const Finding& f : findings) {
        out << QStringLiteral("%1=%2@%3")
                   .arg(QString::fromStdString(f.criterion), QString::fromStdString(f.outcome),
                        QString::fromStdString(tepidex::moment_text(f.examined)));
    }
    return out;
}

}  // namespace

class SignsPanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignsPanel> panel;

    template <typename T>
    T* child(const QString& name) {
        T* w = panel->findChild<T*>(name);
        if (!w) qFatal("no %s", qPrintable(name));
        return w;
    }
    QComboBox* result(const char* id) {
        return child<QComboBox>(QStringLiteral("sign_%1").arg(id));
    }
    // The row's moment field, a line edit for the tests: what they check is its text.
    QLineEdit* when(const char* id) {
        return child<QLineEdit>(QStringLiteral("sign_%1_when").arg(id));
    }
    // Types `text` over the moment of row `id`, as the user does after Ctrl+A.
    void type_moment(const char* id, const QString& text) {
        QLineEdit* w = when(id);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
    }
    QLabel* bound(const char* id) { return child<QLabel>(QStringLiteral("sign_%1_bound").arg(id)); }
    QString focused() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

private slots:
    void initTestCase() {
        // A time zone whose clocks skipped the minutes after midnight of 04/11/2018; the other
        // moments here are in March 2025, when it kept one offset.
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }

    void init() {
        panel = std::make_unique<SignsPanel>();
        panel->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        panel->set_default_moment(at(13, 6));
        panel->resize(760, 520);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
    }
    void cleanup() { panel.reset(); }

    // Two findings set as a keyboard user does: the result chosen with the arrow keys, the
    // moment typed over the default one. findings() gives them in the table's order.
    void keyboardSetsTwoFindings() {
        QSignalSpy changed(panel.get(), &SignsPanel::findingsChanged);
        QComboBox* rigor = result("rigor_beginning");
        rigor->setFocus();
        QTest::keyClick(rigor, Qt::Key_Down);  // "presente"
        QCOMPARE(rigor->currentText(), QStringLiteral("presente"));
        QVERIFY(when("rigor_beginning")->isEnabled());
        QVERIFY(changed.count() >= 1);

        QComboBox* thumb = result("lividity_thumb_pressure");
        thumb->setFocus();
        QTest::keyClick(thumb, Qt::Key_Down);
        QTest::keyClick(thumb, Qt::Key_Down);  // "desaparecem completamente"
        QTest::keyClick(thumb, Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("sign_lividity_thumb_pressure_when"));
        QLineEdit* edit = when("lividity_thumb_pressure");
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("13/03/2025 04:30"));
        QTest::keyClick(edit, Qt::Key_Tab);

        QCOMPARE(texts(panel->findings()),
                 (QStringList{"lividity_thumb_pressure=positive@13/03/2025 04:30",
                              "rigor_beginning=positive@13/03/2025 06:00"}));
        // Each row says what its finding gives, with the user's separator.
        QCOMPARE(bound("rigor_beginning")->text(),
                 QStringLiteral("pelo menos 0,5 h antes do exame → morte até 13/03/2025 05:30"));
        QCOMPARE(bound("lividity_thumb_pressure")->text(),
                 QStringLiteral("no máximo 20 h antes do exame → morte a partir de "
                                "12/03/2025 08:30"));
        QVERIFY(bound("rigor_maximum")->text().isEmpty());
    }

    // The hours in a row's bound take the separator of the locale the window gives the panel.
    void boundTakesTheSeparator_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("Brazil") << QLocale(QLocale::Portuguese, QLocale::Brazil)
                                << "pelo menos 0,5 h antes do exame → morte até 13/03/2025 05:30";
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << "pelo menos 0.5 h antes do exame → morte até 13/03/2025 05:30";
    }
    void boundTakesTheSeparator() {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        result("rigor_beginning")->setCurrentIndex(1);
        panel->setLocale(locale);
        QCOMPARE(bound("rigor_beginning")->text(), text);
    }

    // Down the rows by Tab: a result, then its moment only where it was examined; the iris
    // rows come after their check box, and only when shown.
    void tabGoesDownTheRows_data() {
        QTest::addColumn<bool>("irisShown");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("then");
        QTest::newRow("examined row")
            << false << "sign_lividity_beginning"
            << QStringList{"sign_lividity_beginning_when", "sign_lividity_confluence",
                           "sign_lividity_thumb_pressure"};
        QTest::newRow("into the iris, shown")
            << true << "sign_electrical_eyebrow"
            << QStringList{"signs_show_iris", "sign_iris_atropine", "sign_iris_tropicamide"};
    }
    void tabGoesDownTheRows() {
        QFETCH(bool, irisShown);
        QFETCH(QString, from);
        QFETCH(QStringList, then);
        result("lividity_beginning")->setCurrentIndex(1);
        child<QCheckBox>(QStringLiteral("signs_show_iris"))->setChecked(irisShown);
        child<QWidget>(from)->setFocus();
        // A date field takes Tab through its own parts first: count each field once.
        QStringList seen;
        for (int presses = 0; seen.size() < then.size() && presses < 30; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (seen.isEmpty() || seen.back() != focused()) seen << focused();
        }
        QCOMPARE(seen, then);
        // The scroll area follows the focus: the focused row is in view.
        auto* scroll = child<QScrollArea>(QStringLiteral("signs_scroll"));
        QWidget* last = QApplication::focusWidget();
        const QRect inView(last->mapTo(scroll->viewport(), QPoint()), last->size());
        QVERIFY(scroll->viewport()->rect().contains(inView));
    }

    // Rows follow the window's default moment until the user sets their own; one signal per
    // move, and none when no counted finding moves.
    void defaultMomentFollowsUntilChanged() {
        result("rigor_beginning")->setCurrentIndex(1);
        result("lividity_beginning")->setCurrentIndex(1);
        type_moment("lividity_beginning", QStringLiteral("13/03/2025 05:00"));  // the user's
        QSignalSpy changed(panel.get(), &SignsPanel::findingsChanged);

        panel->set_default_moment(at(13, 8));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(texts(panel->findings()),
                 (QStringList{"lividity_beginning=positive@13/03/2025 05:00",
                              "rigor_beginning=positive@13/03/2025 08:00"}));
        // An unexamined row shows the moment it would take.
        QCOMPARE(when("rigor_maximum")->text(), QStringLiteral("13/03/2025 08:00"));
        QVERIFY(!when("rigor_maximum")->isEnabled());

        // Only unexamined rows follow: no finding moves, no signal.
        result("rigor_beginning")->setCurrentIndex(0);
        result("lividity_beginning")->setCurrentIndex(0);
        changed.clear();
        panel->set_default_moment(at(13, 9));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(when("rigor_beginning")->text(), QStringLiteral("13/03/2025 09:00"));
        QCOMPARE(when("lividity_beginning")->text(), QStringLiteral("13/03/2025 05:00"));
    }

    // A moment typed the usual way after a click on the row's day is the examination's
    // moment, slashes and colon typed; the old text's month and year are not kept.
    void typedMomentIsTheExamination() {
        result("rigor_beginning")->setCurrentIndex(1);
        QLineEdit* w = when("rigor_beginning");
        const QPoint onDay(w->fontMetrics().averageCharWidth() / 2 + 4, w->height() / 2);
        QTest::mouseClick(w, Qt::LeftButton, {}, onDay);
        QTest::keyClicks(w, QStringLiteral("12/02/2025 22:30"));
        QCOMPARE(texts(panel->findings()),
                 QStringList{"rigor_beginning=positive@12/02/2025 22:30"});
    }

    // An examined row whose moment cannot be read gives no finding, says why on the row and
    // through entry_error(), and comes back once mended; a row nobody examined is no error.
    void unreadableMomentGivesNoFinding() {
        result("rigor_beginning")->setCurrentIndex(1);
        result("lividity_beginning")->setCurrentIndex(1);
        QSignalSpy changed(panel.get(), &SignsPanel::findingsChanged);
        type_moment("rigor_beginning", QStringLiteral("31/02/2025 06:00"));
        QVERIFY(changed.count() >= 1);
        QCOMPARE(texts(panel->findings()),
                 QStringList{"lividity_beginning=positive@13/03/2025 06:00"});
        const QString says = QStringLiteral("data e hora do exame: dia 31 não existe em 02/2025");
        QCOMPARE(bound("rigor_beginning")->text(), says);
        QCOMPARE(panel->entry_error(),
                 child<QLabel>(QStringLiteral("sign_rigor_beginning_label"))->text() +
                     QStringLiteral(": ") + says);
        QCOMPARE(when("rigor_beginning")->accessibleDescription(),
                 QStringLiteral("dia 31 não existe em 02/2025"));

        type_moment("rigor_beginning", QString());
        QTest::keyClick(when("rigor_beginning"), Qt::Key_Delete);  // blank: no moment either
        QCOMPARE(bound("rigor_beginning")->text(), QStringLiteral("falta a data e hora do exame"));
        QVERIFY(!panel->entry_error().isEmpty());

        result("rigor_beginning")->setCurrentIndex(0);  // not examined after all
        QCOMPARE(panel->entry_error(), QString());

        result("rigor_beginning")->setCurrentIndex(1);
        type_moment("rigor_beginning", QStringLiteral("13/03/2025 06:30"));
        QCOMPARE(panel->entry_error(), QString());
        QCOMPARE(texts(panel->findings()),
                 (QStringList{"lividity_beginning=positive@13/03/2025 06:00",
                              "rigor_beginning=positive@13/03/2025 06:30"}));
    }

    // The result marks the row whose finding sets its ends, though a row above it has no
    // finding for want of a moment: the marks follow findings(), not the examined rows.
    void marksSkipARowWithoutMoment() {
        result("lividity_beginning")->setCurrentIndex(1);
        type_moment("lividity_beginning", QStringLiteral("13/03/2025 25:00"));
        QComboBox* eyebrow = result("electrical_eyebrow");
        eyebrow->setCurrentIndex(eyebrow->findData(QStringLiteral("grade_iv")));
        panel->set_result(tepidex::compound::combine({panel->findings(), {}, {}, {}}));
        QVERIFY2(bound("electrical_eyebrow")
                     ->text()
                     .endsWith(QStringLiteral(" — define o início e o fim do intervalo")),
                 qPrintable(bound("electrical_eyebrow")->text()));
        QCOMPARE(bound("lividity_beginning")->text(),
                 QStringLiteral("data e hora do exame: hora 25 fora de 0 a 23"));
    }

    // A moment the machine's clock skips is kept to the minute, as the default moment and
    // as a case's finding: the panel holds wall-clock minutes, not the computer's time.
    void momentInAClockGapIsKept() {
        using namespace std::chrono;
        const Moment gap = local_days{2018y / November / 4} + 30min;
        panel->set_default_moment(gap);
        result("rigor_beginning")->setCurrentIndex(1);
        QCOMPARE(texts(panel->findings()),
                 QStringList{"rigor_beginning=positive@04/11/2018 00:30"});
        panel->set_default_moment(at(13, 6));
        panel->set_findings({{"lividity_beginning", "positive", gap + 15min}});
        QCOMPARE(texts(panel->findings()),
                 QStringList{"lividity_beginning=positive@04/11/2018 00:45"});
    }

    // Before the window gives the reading's moment the rows' moments are blank, never the
    // time the panel was made at.
    void momentsStartBlank() {
        SignsPanel fresh;
        auto* w = fresh.findChild<QLineEdit*>(QStringLiteral("sign_rigor_beginning_when"));
        QVERIFY(w);
        QCOMPARE(w->text(), QString());
        fresh.findChild<QComboBox*>(QStringLiteral("sign_rigor_beginning"))->setCurrentIndex(1);
        QVERIFY(fresh.findings().empty());
        QVERIFY(fresh.entry_error().endsWith(QStringLiteral("falta a data e hora do exame")));
    }

    // The iris' reactions are out of sight and out of the findings until asked for; their
    // dispute is then shown above them. A criterion with a note carries it as a tooltip and
    // an accessible description.
    void irisRowsHiddenUntilAsked() {
        auto* show = child<QCheckBox>(QStringLiteral("signs_show_iris"));
        auto* note = child<QLabel>(QStringLiteral("sign_iris_atropine_note"));
        QVERIFY(!show->isChecked());
        for (const char* id : {"iris_atropine", "iris_tropicamide", "iris_acetylcholine"}) {
            QVERIFY(!result(id)->isVisibleTo(panel.get()));
            QVERIFY(!when(id)->isVisibleTo(panel.get()));
        }
        QVERIFY(!note->isVisibleTo(panel.get()));

        QSignalSpy changed(panel.get(), &SignsPanel::findingsChanged);
        QTest::keyClick(show, Qt::Key_Space);  // nothing examined there yet: no change
        QVERIFY(show->isChecked());
        QCOMPARE(changed.count(), 0);
        QVERIFY(result("iris_atropine")->isVisibleTo(panel.get()));
        QVERIFY(note->isVisibleTo(panel.get()));
        QVERIFY(note->text().contains(QStringLiteral("Koehler")));
        QCOMPARE(result("iris_tropicamide")->toolTip(), note->text());

        result("iris_atropine")->setCurrentIndex(2);  // "midríase"
        QCOMPARE(texts(panel->findings()), QStringList{"iris_atropine=positive@13/03/2025 06:00"});
        changed.clear();
        show->setChecked(false);  // hiding an examined row takes its finding out
        QCOMPARE(changed.count(), 1);
        QVERIFY(panel->findings().empty());
        QCOMPARE(result("iris_atropine")->currentIndex(), 2);  // kept for when it is shown again

        // Rigor's re-establishment is contested, and says so where the user meets it.
        QComboBox* rigor = result("rigor_reestablishment");
        QVERIFY(rigor->toolTip().contains(QStringLiteral("Crostack")));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(rigor);
        QVERIFY(a->text(QAccessible::Description).contains(QStringLiteral("Crostack")));
        QCOMPARE(rigor->accessibleName(),
                 QStringLiteral("Restabelecimento da rigidez após rompida: resultado"));
        QVERIFY(result("rigor_beginning")->toolTip().isEmpty());
    }

    // What set_findings takes, findings() gives back (in the table's order), with one signal;
    // what the panel cannot hold is left out.
    void setFindingsRoundTrip_data() {
        QTest::addColumn<QStringList>("given");  // criterion=outcome@day hour
        QTest::addColumn<QStringList>("back");
        QTest::addColumn<bool>("irisShown");
        QTest::newRow("nothing") << QStringList{} << QStringList{} << false;
        QTest::newRow("two, out of order")
            << QStringList{"rigor_maximum=negative@13 4", "lividity_confluence=positive@12 23"}
            << QStringList{"lividity_confluence=positive@12/03/2025 23:00",
                           "rigor_maximum=negative@13/03/2025 04:00"}
            << false;
        QTest::newRow("a grade and an iris reaction")
            << QStringList{"electrical_eyebrow=none@13 6", "iris_acetylcholine=negative@13 7"}
            << QStringList{"electrical_eyebrow=none@13/03/2025 06:00",
                           "iris_acetylcholine=negative@13/03/2025 07:00"}
            << true;
        QTest::newRow("unknown, and a second of one criterion, left out")
            << QStringList{"rigor_beginning=negative@13 6", "rigor_beginning=positive@13 7",
                           "lividity_beginning=pale@13 6", "no_such_sign=positive@13 6"}
            << QStringList{"rigor_beginning=negative@13/03/2025 06:00"} << false;
    }
    void setFindingsRoundTrip() {
        QFETCH(QStringList, given);
        QFETCH(QStringList, back);
        QFETCH(bool, irisShown);
        // Something there before, which the set replaces.
        result("mechanical_idiomuscular")->setCurrentIndex(1);
        std::vector<Finding> findings;
        for (const QString& g : given) {
            const QStringList parts = g.split(QRegularExpression(QStringLiteral("[=@ ]")));
            findings.push_back({parts[0].toStdString(), parts[1].toStdString(),
                                at(parts[2].toInt(), parts[3].toInt())});
        }
        QSignalSpy changed(panel.get(), &SignsPanel::findingsChanged);
        panel->set_findings(findings);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(texts(panel->findings()), back);
        QCOMPARE(panel->hidden_criteria_shown(), irisShown);
        QVERIFY(!when("mechanical_idiomuscular")->isEnabled());
        // Moments set from a case stay put when the default moves; default ones follow.
        panel->set_default_moment(at(14, 0));
        QStringList moved = back;
        moved.replaceInStrings(QStringLiteral("13/03/2025 06:00"),
                               QStringLiteral("14/03/2025 00:00"));
        QCOMPARE(texts(panel->findings()), moved);
    }

    // The combined result marks the rows: bold and said in words where a finding sets an end,
    // red where it takes part in a contradiction; the next change clears the marks.
    void resultMarksRows_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("red");
        QTest::newRow("sets the start")
            << QStringList{"lividity_beginning=negative@12 21", "rigor_beginning=positive@13 6"}
            << "lividity_beginning"
            << " — define o início do intervalo" << false;
        QTest::newRow("sets both ends")
            << QStringList{"electrical_eyebrow=grade_iv@13 2"} << "electrical_eyebrow"
            << " — define o início e o fim do intervalo" << false;
        QTest::newRow("contradicts")
            // Rigor absent at 06:00 puts death after 23:00; maximal at 22:00, before 20:00.
            << QStringList{"rigor_beginning=negative@13 6", "rigor_maximum=positive@12 22",
                           "lividity_beginning=positive@13 6"}
            << "rigor_maximum"
            << " — em contradição" << true;
    }
    void resultMarksRows() {
        QFETCH(QStringList, given);
        QFETCH(QString, row);
        QFETCH(QString, says);
        QFETCH(bool, red);
        std::vector<Finding> findings;
        for (const QString& g : given) {
            const QStringList parts = g.split(QRegularExpression(QStringLiteral("[=@ ]")));
            findings.push_back({parts[0].toStdString(), parts[1].toStdString(),
                                at(parts[2].toInt(), parts[3].toInt())});
        }
        panel->set_findings(findings);
        panel->set_result(tepidex::compound::combine({panel->findings(), {}, {}, {}}));
        QLabel* b = child<QLabel>(QStringLiteral("sign_%1_bound").arg(row));
        QVERIFY2(b->text().endsWith(says), qPrintable(b->text()));
        QVERIFY(b->font().bold());
        const QColor colour = b->palette().color(QPalette::WindowText);
        QCOMPARE(colour.red() > 150 && colour.green() < 60, red);
        // A row that plays no part stays plain.
        QLabel* plain = bound("mechanical_idiomuscular");
        QVERIFY(!plain->font().bold());

        // The user changes anything: the marks go until the next result.
        result("mechanical_idiomuscular")->setCurrentIndex(1);
        QVERIFY(!b->text().endsWith(says));
        QVERIFY(!b->font().bold());
    }

    // Scrolling past a field with the wheel moves the panel, not the field's value; a list
    // the user has entered takes the wheel as usual, a moment never does: clicked into,
    // then the panel scrolled down and back up with the pointer on it, it keeps its moment.
    void wheelScrollsPastFields() {
        auto* bar = child<QScrollArea>(QStringLiteral("signs_scroll"))->verticalScrollBar();
        QComboBox* combo = result("rigor_maximum");
        QCOMPARE(bar->value(), 0);
        real_wheel(combo, -1);
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(bar->value() > 0);
        combo->setFocus();
        real_wheel(combo, -1);
        QCOMPARE(combo->currentIndex(), 1);

        bar->setValue(0);
        result("rigor_beginning")->setCurrentIndex(1);
        QLineEdit* w = when("rigor_beginning");
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
        QVERIFY(w->hasFocus());
        for (int i = 0; i < 3; ++i) real_wheel(w, -1);
        QVERIFY(bar->value() > 0);
        for (int i = 0; i < 6; ++i) real_wheel(w, 1);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(w->text(), QStringLiteral("13/03/2025 06:00"));
        QVERIFY(texts(panel->findings()).contains("rigor_beginning=positive@13/03/2025 06:00"));
    }

    // Marked rows stay readable on a light and on a dark desktop theme, the red included.
    void marksReadOnEitherTheme_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void marksReadOnEitherTheme() {
        QFETCH(bool, dark);
        if (dark) panel->setPalette(tepidex::testing::dark_desktop_palette());
        // Every row in view: the check reads each label's background from the panel's picture.
        panel->resize(900, 1400);
        panel->set_findings({{"rigor_beginning", "negative", at(13, 6)},
                             {"rigor_maximum", "positive", at(12, 22)},
                             {"electrical_mouth", "positive", at(13, 6)}});
        panel->set_result(tepidex::compound::combine({panel->findings(), {}, {}, {}}));
        QVERIFY(bound("rigor_maximum")->text().endsWith(QStringLiteral("em contradição")));
        int checked = 0;
        const QStringList low = tepidex::testing::lowContrastLabels(panel.get(), checked);
        QVERIFY2(low.isEmpty(), qPrintable(low.join(QStringLiteral(", "))));
        QVERIFY(checked > 10);
    }

    // The panel as the user sees it, kept in the build folder: no two of its visible labels
    // and fields overlap, and no field is cut by the panel's edge.
    void panelPictureHasNoOverlaps() {
        child<QCheckBox>(QStringLiteral("signs_show_iris"))->setChecked(true);
        panel->set_findings({{"rigor_beginning", "positive", at(13, 6)},
                             {"electrical_eyebrow", "grade_iii", at(13, 6)},
                             {"iris_atropine", "positive", at(13, 7)}});
        panel->set_result(tepidex::compound::combine({panel->findings(), {}, {}, {}}));
        auto* content = child<QWidget>(QStringLiteral("signs_rows"));
        QCoreApplication::processEvents();
        // Beside the test program, for a look: wherever the test is started from.
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        QVERIFY(panel->grab().save(beside + QStringLiteral("signs-panel.png")));
        QVERIFY(content->grab().save(beside + QStringLiteral("signs-panel-whole.png")));
        QList<QWidget*> shown;
        for (QWidget* w : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisibleTo(content) && !w->objectName().isEmpty()) shown << w;
        }
        QVERIFY(shown.size() > 40);
        for (int i = 0; i < shown.size(); ++i) {
            QVERIFY2(content->rect().contains(shown[i]->geometry()),
                     qPrintable(shown[i]->objectName()));
            for (int j = i + 1; j < shown.size(); ++j) {
                QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                         qPrintable(shown[i]->objectName() + QStringLiteral(" / ") +
                                    shown[j]->objectName()));
            }
        }
        // Narrower than the rows: the panel keeps them whole and scrolls up and down only.
        auto* scroll = child<QScrollArea>(QStringLiteral("signs_scroll"));
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        QVERIFY(content->width() <= scroll->viewport()->width());
    }
};

QTEST_MAIN(SignsPanelTest)
#include "signs_panel_test.moc"
