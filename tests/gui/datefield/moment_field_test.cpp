// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>

#include "real_wheel.h"
#include "tepidex/moment_field.h"

using tepidex::Moment;
using tepidex::MomentField;

namespace {

Moment at(int y, unsigned mo, unsigned d, int h, int mi) {
    using namespace std::chrono;
    return local_days{year(y) / month(mo) / day(d)} + hours(h) + minutes(mi);
}

// The ways a moment reaches the field: typed into an empty field, typed after a click on
// the day of the moment already there, typed after Ctrl+A, pasted after a click on the day.
enum class Way { Typed, OverClickedDay, OverSelectAll, Pasted };

const char* way_name(Way w) {
    switch (w) {
        case Way::Typed:
            return "typed";
        case Way::OverClickedDay:
            return "over clicked day";
        case Way::OverSelectAll:
            return "over Ctrl+A";
        case Way::Pasted:
            return "pasted";
    }
    return "";
}

// A point inside the characters from `index` on, found by asking the field where a click
// puts the cursor: the fonts of the test machine decide where the characters are.
QPoint inside_character(MomentField& f, int index) {
    for (int x = 0; x < f.width(); ++x) {
        if (f.cursorPositionAt(QPoint(x, f.height() / 2)) == index + 1) return {x, f.height() / 2};
    }
    qFatal("no point of %s puts the cursor after character %d", qPrintable(f.text()), index);
    return {};
}

// Types `text` as a keyboard does: ":" takes Shift, which arrives as a key of its own first.
void type_keys(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c != u':') {
            QTest::keyClicks(w, QString(c));
            continue;
        }
        QTest::keyPress(w, Qt::Key_Shift);
        QTest::keyClick(w, ':', Qt::ShiftModifier);
        QTest::keyRelease(w, Qt::Key_Shift, Qt::ShiftModifier);
    }
}

}  // namespace

Q_DECLARE_METATYPE(Way)

class MomentFieldTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    MomentField* field = nullptr;
    MomentField* other = nullptr;  // somewhere for the focus to go

private slots:
    void initTestCase() {
        // A time zone whose clocks skipped the minutes after midnight of 04/11/2018: the
        // field must not consult it.
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }

    void init() {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        field = new MomentField;
        other = new MomentField;
        layout->addWidget(field);
        layout->addWidget(other);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    // What the field reads for what was typed, each way a moment reaches it, in Brazilian
    // and American locales: day first always, a typed separator never skips a section, and
    // what is not a moment is an error naming the fault, never another moment.
    void readsWhatWasTyped_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("moment");  // as the field shows it once left; empty: none
        QTest::addColumn<QString>("error");

        struct Row {
            const char* typed;
            const char* moment;
            const char* error;
            bool over_sections;  // typed over a clicked section too (a whole moment)
        };
        const Row rows[] = {
            {"12/05/2024 09:30", "12/05/2024 09:30", "", true},
            {"12/5/2024 9:30", "12/05/2024 09:30", "", true},
            {"12052024 0930", "12/05/2024 09:30", "", true},
            {"120520240930", "12/05/2024 09:30", "", true},
            {"12/05/24 09:30", "12/05/2024 09:30", "", true},
            {"12-05-2024 09:30", "12/05/2024 09:30", "", true},
            {"12.05.2024 09h30", "12/05/2024 09:30", "", true},
            {"1/2/2024 7:05", "01/02/2024 07:05", "", true},
            {"14/03/2025 08:00", "14/03/2025 08:00", "", true},
            {"13/03/2025 17:45", "13/03/2025 17:45", "", true},
            {"04/11/2018 00:30", "04/11/2018 00:30", "", true},  // skipped by the clocks of TZ
            {" 12/05/2024 09:30 ", "12/05/2024 09:30", "", false},
            {"31/02/2025 10:00", "", "dia 31 não existe em 02/2025", true},
            {"29/02/2025 10:00", "", "dia 29 não existe em 02/2025 (2025 não é bissexto)", true},
            {"12/05/2024 25:00", "", "hora 25 fora de 0 a 23", true},
            {"12/05/2024 09:60", "", "minuto 60 fora de 0 a 59", true},
            {"12/05/1899 09:30", "", "ano 1899 fora de 1900 a 9999", true},
            {"ab/05/2024 09:30", "",
             "\"a\" não é algarismo nem separador; escreva dd/mm/aaaa hh:mm", true},
            {"12/05/2024 09:30 x", "",
             "\"x\" não é algarismo nem separador; escreva dd/mm/aaaa hh:mm", true},
            {"12/05/2024", "", "falta a hora", false},
            {"12/05/2024 09", "", "faltam os minutos", false},
        };
        for (const char* locale : {"pt_BR", "en_US"}) {
            for (Way way : {Way::Typed, Way::OverClickedDay, Way::OverSelectAll, Way::Pasted}) {
                for (const Row& r : rows) {
                    if (way == Way::OverClickedDay && !r.over_sections) continue;
                    QTest::addRow("%s, %s: %s", locale, way_name(way), r.typed)
                        << QString::fromLatin1(locale) << way << QString::fromUtf8(r.typed)
                        << QString::fromUtf8(r.moment) << QString::fromUtf8(r.error);
                }
            }
        }
    }
    void readsWhatWasTyped() {
        QFETCH(QString, locale);
        QFETCH(Way, way);
        QFETCH(QString, typed);
        QFETCH(QString, moment);
        QFETCH(QString, error);
        QLocale::setDefault(QLocale(locale));

        // The moment each momentEdited saw: the signal comes after the text changed.
        QStringList seen;
        connect(field, &MomentField::momentEdited, this, [&] { seen << field->text(); });
        if (way == Way::Typed) {
            field->setFocus();
        } else {
            field->setMoment(at(2025, 3, 13, 8, 0));
            QTest::mouseClick(field, Qt::LeftButton, {}, inside_character(*field, 0));
            QCOMPARE(field->selectedText(), QStringLiteral("13"));  // the day, ready to type over
            if (way == Way::OverSelectAll) QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        }
        if (way == Way::Pasted) {
            QGuiApplication::clipboard()->setText(typed);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            type_keys(field, typed);
        }
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), field->text());
        QCOMPARE(field->errorText(), error);

        // Leaving the field shows what it read in full, and the moment stays.
        other->setFocus();
        QTRY_VERIFY(!field->hasFocus());
        const std::optional<Moment> m = field->moment();
        QCOMPARE(m.has_value(), !moment.isEmpty());
        if (m) {
            QCOMPARE(field->text(), moment);
        } else {
            QCOMPARE(field->errorText(), error);
        }
    }

    // An error is on the field where the pointer and a screen reader find it, and goes once
    // the text is mended; a blank field is no moment and no error, and says the format.
    void errorIsShownOnTheField() {
        QCOMPARE(field->placeholderText(), QStringLiteral("dd/mm/aaaa hh:mm"));
        QVERIFY(!field->moment());
        QCOMPARE(field->errorText(), QString());
        QCOMPARE(field->accessibleDescription(), QStringLiteral("dd/mm/aaaa hh:mm"));

        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("31/04/2025 10:00"));
        const QString says = QStringLiteral("dia 31 não existe em 04/2025");
        QCOMPARE(field->errorText(), says);
        QCOMPARE(field->accessibleDescription(), says);
        QCOMPARE(field->toolTip(), says);
        QVERIFY(!field->styleSheet().isEmpty());

        field->setCursorPosition(1);
        QTest::keyClick(field, Qt::Key_Backspace);  // "1/04/2025 10:00"
        QCOMPARE(field->moment(), std::optional(at(2025, 4, 1, 10, 0)));
        QCOMPARE(field->errorText(), QString());
        QCOMPARE(field->accessibleDescription(), QStringLiteral("dd/mm/aaaa hh:mm"));
        QVERIFY(field->styleSheet().isEmpty());

        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QVERIFY(!field->moment());
        QCOMPARE(field->errorText(), QString());
    }

    // A moment set by the program is shown in full and is no edit of the user's.
    void setMomentShowsItWithoutAnEdit() {
        QSignalSpy edited(field, &MomentField::momentEdited);
        field->setMoment(at(2018, 11, 4, 0, 30));  // a minute the machine's clock skips
        QCOMPARE(field->text(), QStringLiteral("04/11/2018 00:30"));
        QCOMPARE(field->moment(), std::optional(at(2018, 11, 4, 0, 30)));
        field->setMoment(std::nullopt);
        QCOMPARE(field->text(), QString());
        QCOMPARE(edited.count(), 0);
    }

    // Up and Down step the section the cursor is in, rolling over as a calendar does; the
    // stepped section stays selected for the next key.
    void arrowsStepTheSection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("stepped");

        QTest::newRow("day up") << "12/05/2024 09:30" << 1 << int(Qt::Key_Up) << "13/05/2024 09:30";
        QTest::newRow("day down into February")
            << "01/03/2024 09:30" << 0 << int(Qt::Key_Down) << "29/02/2024 09:30";
        QTest::newRow("month up keeps the last day")
            << "31/01/2025 09:30" << 4 << int(Qt::Key_Up) << "28/02/2025 09:30";
        QTest::newRow("year up from a leap day")
            << "29/02/2024 09:30" << 8 << int(Qt::Key_Up) << "28/02/2025 09:30";
        QTest::newRow("hour down into the day before")
            << "12/05/2024 00:30" << 12 << int(Qt::Key_Down) << "11/05/2024 23:30";
        QTest::newRow("minute up into the next year")
            << "31/12/2024 23:59" << 16 << int(Qt::Key_Up) << "01/01/2025 00:00";
        QTest::newRow("page up: ten hours")
            << "12/05/2024 09:30" << 11 << int(Qt::Key_PageUp) << "12/05/2024 19:30";
        QTest::newRow("page down: ten days")
            << "12/05/2024 09:30" << 2 << int(Qt::Key_PageDown) << "02/05/2024 09:30";
        QTest::newRow("short form, month")
            << "12/5/24 9:30" << 4 << int(Qt::Key_Up) << "12/06/2024 09:30";
        QTest::newRow("digits run together, month")
            << "120520240930" << 3 << int(Qt::Key_Up) << "12/06/2024 09:30";
        QTest::newRow("digits run together, minute")
            << "120520240930" << 11 << int(Qt::Key_Down) << "12/05/2024 09:29";
        QTest::newRow("never past the last year")
            << "31/12/9999 23:59" << 16 << int(Qt::Key_Up) << "31/12/9999 23:59";
        QTest::newRow("an unreadable text is left alone")
            << "31/02/2025 10:00" << 1 << int(Qt::Key_Up) << "31/02/2025 10:00";
    }
    void arrowsStepTheSection() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(QString, stepped);
        field->setText(text);
        field->setFocus();
        field->setCursorPosition(cursor);
        QSignalSpy edited(field, &MomentField::momentEdited);
        QTest::keyClick(field, Qt::Key(key));
        QCOMPARE(field->text(), stepped);
        QCOMPARE(edited.count(), stepped == text ? 0 : 1);
    }

    // The section stays chosen: the arrows go on stepping it, and digits typed replace it.
    void steppedSectionStaysSelected() {
        field->setMoment(at(2024, 5, 12, 9, 30));
        field->setFocus();
        field->setCursorPosition(4);  // in the month
        QTest::keyClick(field, Qt::Key_Up);
        QTest::keyClick(field, Qt::Key_Up);
        QCOMPARE(field->text(), QStringLiteral("12/07/2024 09:30"));
        QTest::keyClicks(field, QStringLiteral("11"));
        QCOMPARE(field->moment(), std::optional(at(2024, 11, 12, 9, 30)));
    }

    // A click on a section selects it; typing a section's digits there changes that section
    // only, and a separator typed in a section goes to the next without skipping one.
    void sectionsAreTypedOver_data() {
        QTest::addColumn<int>("clicked");  // a character of the section clicked
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");

        QTest::newRow("day") << 1 << "13"
                             << "2"
                             << "02/03/2025 08:00";
        QTest::newRow("month") << 3 << "03"
                               << "11"
                               << "13/11/2025 08:00";
        QTest::newRow("year") << 8 << "2025"
                              << "24"
                              << "13/03/2024 08:00";
        QTest::newRow("hour") << 11 << "08"
                              << "7"
                              << "13/03/2025 07:00";
        QTest::newRow("minute") << 15 << "00"
                                << "45"
                                << "13/03/2025 08:45";
        QTest::newRow("a separator keeps the day") << 0 << "13"
                                                   << "/4/2026"
                                                   << "13/04/2026 08:00";
        QTest::newRow("one digit then a separator") << 0 << "13"
                                                    << "5/6/"
                                                    << "05/06/2025 08:00";
        QTest::newRow("the time from the hour") << 12 << "08"
                                                << "9:05"
                                                << "13/03/2025 09:05";
    }
    void sectionsAreTypedOver() {
        QFETCH(int, clicked);
        QFETCH(QString, selected);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        field->setMoment(at(2025, 3, 13, 8, 0));
        field->setFocus();
        QTest::mouseClick(field, Qt::LeftButton, {}, inside_character(*field, clicked));
        QCOMPARE(field->selectedText(), selected);
        type_keys(field, typed);
        other->setFocus();
        QTRY_VERIFY(!field->hasFocus());
        QCOMPARE(field->text(), result);
    }

    // Digits pasted over a clicked section go into it; a pasted whole moment replaces the
    // text wherever the cursor was.
    void pasteOverASection() {
        field->setMoment(at(2025, 3, 13, 8, 0));
        QTest::mouseClick(field, Qt::LeftButton, {}, inside_character(*field, 3));
        QGuiApplication::clipboard()->setText(QStringLiteral("07"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("13/07/2025 08:00"));

        // A plain cursor at the end: the paste completes what was typed.
        field->setText(QStringLiteral("13/07/2025 "));
        field->end(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("09:15"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->moment(), std::optional(at(2025, 7, 13, 9, 15)));
    }

    // The context menu's paste reads the pasted moment as Ctrl+V does.
    void contextMenuPastesAMoment() {
        field->setMoment(at(2025, 3, 13, 8, 0));
        QTest::mouseClick(field, Qt::LeftButton, {}, inside_character(*field, 0));
        QGuiApplication::clipboard()->setText(QStringLiteral("12/05/2024 09:30"));
        bool pasted = false;
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* a : menu->actions()) {
                if (a->text().contains(
                        QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText))) {
                    a->trigger();
                    pasted = true;
                }
            }
            menu->close();
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(4, 4),
                            field->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(field, &e);
        QVERIFY(pasted);
        QCOMPARE(field->text(), QStringLiteral("12/05/2024 09:30"));
    }

    // The wheel is never the field's, entered or not: a form scrolled down and back up with
    // the pointer on the field, after a click into it, keeps the moment and moves the form.
    void wheelScrollsTheFormOnly() {
        QScrollArea area;
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* inForm = new MomentField;
        column->addWidget(inForm);
        column->addSpacing(2000);
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.resize(300, 200);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        inForm->setMoment(at(2025, 3, 14, 8, 0));
        QTest::mouseClick(inForm, Qt::LeftButton, {}, inside_character(*inForm, 0));
        QVERIFY(inForm->hasFocus());
        QScrollBar* bar = area.verticalScrollBar();

        real_wheel(inForm, -1);
        QVERIFY(bar->value() > 0);
        for (int i = 0; i < 5; ++i) real_wheel(inForm, -1);
        const int down = bar->value();
        for (int i = 0; i < 10; ++i) real_wheel(inForm, 1);  // back up, and on past the top
        QCOMPARE(bar->value(), 0);
        QVERIFY(down > 0);
        QCOMPARE(inForm->moment(), std::optional(at(2025, 3, 14, 8, 0)));
        QCOMPARE(inForm->text(), QStringLiteral("14/03/2025 08:00"));
    }
};

QTEST_MAIN(MomentFieldTest)
#include "moment_field_test.moc"
