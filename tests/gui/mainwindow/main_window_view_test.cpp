// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionSlider>
#include <QtTest>

#include "label_contrast.h"
#include "tepidex/look.h"
#include "tepidex/main_background.h"
#include "tepidex/main_window_view.h"
#include "tepidex/resources.h"
#include "tepidex/scale_bar.h"

using tepidex::MainWindowView;
using tepidex::ScaleBar;

namespace {

// 15 twips to the pixel at 96 dpi, rounded to the nearest pixel.
QRect twips(int l, int t, int w, int h) {
    // Each of the four values is divided by 15 and rounded by itself, so the right edge is px(l) +
    // px(w) rather than px(l + w); for example twips(2235, 6525, 6990, 735) gives QRect(149, 435,
    // 466, 49).
    auto px = [](int v) { return qRound(v / 15.0); };
    return {px(l), px(t), px(w), px(h)};
}

}  // namespace

// Test class run by QTEST_MAIN. initTestCase runs once, and init and cleanup run around every test
// and every data row, so each test gets a freshly loaded, shown and active window and empty logs.
class MainWindowViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowView> view;
    // Filled by the lambdas connected in init, one name per emitted request signal. Tests compare
    // the whole list, so both order and repeats matter.
    QStringList calls;     // requests the window signalled, in order
    // Filled by the trace callback that init installs after load(). Any handler that load() itself
    // runs is therefore never logged, and each test starts from an empty list.
    QStringList handlers;  // handler runs of the logic

    // The name must match an existing ScaleBar's objectName, because callers use the returned
    // pointer without checking it.
    ScaleBar* bar(const char* name) { return view->findChild<ScaleBar*>(name); }
    // Same precondition as bar(): the QLabel must exist under that object name.
    QString text(const char* label) { return view->findChild<QLabel*>(label)->text(); }
    // Rebuilds the style option the scroll bar paints itself with, so subControlRect returns the
    // same arrow, page or thumb area the bar uses for hit testing, and its centre is a click point
    // on that part. upsideDown and sliderPosition move the thumb, and so the page areas, on the
    // reversed scales.
    QRect control(ScaleBar* b, QStyle::SubControl sc) {
        QStyleOptionSlider opt;
        opt.initFrom(b);
        opt.orientation = b->orientation();
        opt.minimum = b->minimum();
        opt.maximum = b->maximum();
        opt.sliderPosition = b->sliderPosition();
        opt.sliderValue = b->value();
        opt.singleStep = b->singleStep();
        opt.pageStep = b->pageStep();
        opt.upsideDown = b->invertedAppearance();
        return b->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, b);
    }
    // Counts the runs of one handler since init, or since a test last cleared the log.
    int count(const char* handler) const { return int(handlers.count(handler)); }

private slots:
    // Runs once, before any view is built, so every window picks up the font substitutions, the
    // scale-bar accessibility and the Portuguese Qt texts. A failed translation load here stops
    // the whole run.
    void initTestCase() {
        tepidex::look::install_font_substitutions();
        tepidex::install_scale_bar_accessibility();
        QVERIFY(tepidex::resources::load_qt_translations());
    }
    // The logs are cleared first, because signal or trace output from the previous test must not
    // leak into this one's comparisons.
    void init() {
        calls.clear();
        handlers.clear();
        view = std::make_unique<MainWindowView>(",");
        // Pairs each request signal with the name it logs; quitRequested logs "end", which is the
        // name the tests expect.
        const std::pair<void (MainWindowView::*)(), const char*> requests[] = {
            {&MainWindowView::helpRequested, "help"},
            {&MainWindowView::authorRequested, "author"},
            {&MainWindowView::aboutRequested, "about"},
            {&MainWindowView::quitRequested, "end"},
        };
        // The init-capture copies the literal's pointer into the lambda, so the lambda does not
        // refer to the loop's structured binding. A string literal lives for the whole program.
        for (const auto& [signal, name] : requests) {
            connect(view.get(), signal, this, [this, name = name] { calls << name; });
        }
        // load() comes before set_trace, so handler runs during loading stay out of the log. That
        // is why the counts in the tests start at zero.
        view->load();
        view->form().set_trace(
            [this](std::string_view h) { handlers << QString::fromUtf8(h.data(), h.size()); });
        // Key and shortcut tests send to QApplication::focusWidget(), which is only set once the
        // window is exposed and active. Either wait failing fails the test in init.
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
    }
    // Destroys the window after every test. closingTheWindowEndsTheProgram closes it before this
    // runs.
    void cleanup() { view.reset(); }

    // Captions and thumb places straight after load(), with no input yet and the handler log
    // empty.
    void startupAsShown() {
        QCOMPARE(view->windowTitle(), QStringLiteral("ALBRENO - ESTIMATIVA DO TEMPO DE MORTE, "
                                                     "ATRAVÉS DA ANÁLISE DO ESFRIAMENTO CORPORAL"));
        QCOMPARE(text("morte"), QStringLiteral("16:34 - do +1º dia"));
        QCOMPARE(text("mortemais"), QStringLiteral("15:14 - do +1º dia"));
        QCOMPARE(text("mortemenos"), QStringLiteral("17:53 - do +1º dia"));
        QCOMPARE(text("inicio"), QStringLiteral("21:0 - do 1º dia"));
        QCOMPARE(text("fim"), QStringLiteral("2:0 - do 2º dia"));
        QCOMPARE(text("t_ambientedisplay"), QStringLiteral("2,2 ºC"));
        QCOMPARE(text("t_primariadisplay"), QStringLiteral("30 ºC"));
        QCOMPARE(text("temp_local"), QStringLiteral("36,7 º C"));
        QCOMPARE(text("t_corporal_local"), QStringLiteral("Temperatura axilar"));
        // Thumbs: counted from the Min end (top of the reversed temperature scales).
        QCOMPARE(bar("t_ambiente")->sliderPosition(), 374 - 22);
        QCOMPARE(bar("t_primaria")->sliderPosition(), 376 - 300);
        QCOMPARE(bar("t_corporal_scroll")->sliderPosition(), 377 - 367);
        QCOMPARE(bar("horaminuto1")->sliderPosition(), 1260);
        // Position 1559 for a caption of 2:0 on day 2: the accessible reading for this bar is 1560
        // with minimum 1, so positions count from that minimum, 1560 − 1.
        QCOMPARE(bar("horaminuto2")->sliderPosition(), 1559);
        // 3874 = 64 × 60 + 34, and 64 mod 24 = 16, which matches the "16:34" caption above.
        QCOMPARE(bar("horaminutomorte")->sliderPosition(), 3874);
        // Command2 is the button that the buttons test finds logging "author" when activated from
        // the starting focus.
        QCOMPARE(QApplication::focusWidget(), view->findChild<QPushButton*>("Command2"));
    }

    // Every control where the layout puts it, in pixels at 96 dpi: the layout's twips divided
    // by 15, worked out here by hand rather than through the view's own conversion. The
    // one length that is no whole number of pixels, the reading scales' 4000 twips, rounds
    // to the nearest (266.7 to 267).
    void placesAndSizes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("t_corporal_scroll") << "t_corporal_scroll" << QRect(188, 68, 21, 200);
        QTest::newRow("t_primaria") << "t_primaria" << QRect(378, 66, 21, 200);
        QTest::newRow("t_secundaria") << "t_secundaria" << QRect(429, 66, 21, 200);
        QTest::newRow("t_ambiente") << "t_ambiente" << QRect(584, 64, 21, 200);
        QTest::newRow("horaminuto1") << "horaminuto1" << QRect(363, 344, 267, 17);
        QTest::newRow("horaminuto2") << "horaminuto2" << QRect(363, 375, 267, 18);
        QTest::newRow("horaminutomortemenos") << "horaminutomortemenos" << QRect(135, 437, 494, 10);
        QTest::newRow("horaminutomorte") << "horaminutomorte" << QRect(135, 450, 494, 18);
        QTest::newRow("horaminutomortemais") << "horaminutomortemais" << QRect(135, 471, 494, 10);
        QTest::newRow("Command1") << "Command1" << QRect(683, 124, 65, 24);
        QTest::newRow("Command2") << "Command2" << QRect(683, 159, 65, 24);
        QTest::newRow("Sair") << "Sair" << QRect(683, 194, 65, 24);
        QTest::newRow("Label12") << "Label12" << QRect(125, 17, 142, 25);
        QTest::newRow("t_corporal_local") << "t_corporal_local" << QRect(127, 43, 110, 17);
        QTest::newRow("temp_local") << "temp_local" << QRect(166, 279, 68, 17);
        QTest::newRow("Label7") << "Label7" << QRect(342, 17, 142, 17);
        QTest::newRow("Label1") << "Label1" << QRect(371, 43, 20, 17);
        QTest::newRow("Label2") << "Label2" << QRect(422, 41, 22, 17);
        QTest::newRow("t_primariadisplay") << "t_primariadisplay" << QRect(355, 279, 66, 18);
        QTest::newRow("t_secundariadisplay") << "t_secundariadisplay" << QRect(404, 279, 72, 18);
        QTest::newRow("Label13") << "Label13" << QRect(542, 19, 102, 30);
        QTest::newRow("t_ambientedisplay") << "t_ambientedisplay" << QRect(565, 279, 63, 18);
        QTest::newRow("Label11") << "Label11" << QRect(192, 345, 167, 17);
        QTest::newRow("Label10") << "Label10" << QRect(192, 377, 167, 17);
        QTest::newRow("inicio") << "inicio" << QRect(639, 343, 124, 18);
        QTest::newRow("fim") << "fim" << QRect(639, 375, 124, 18);
        QTest::newRow("Label5_6") << "Label5_6" << QRect(411, 396, 60, 17);
        QTest::newRow("Label5_5") << "Label5_5" << QRect(527, 396, 60, 17);
        // The three Label9 rows start 45 pixels left of their parent's edge, −675 twips ÷ 15, so
        // part of each lies outside it. The geometry is still compared exactly.
        QTest::newRow("Label9_1") << "Label9_1" << QRect(-45, 435, 171, 15);
        QTest::newRow("Label9_2") << "Label9_2" << QRect(-45, 451, 171, 17);
        QTest::newRow("Label9_0") << "Label9_0" << QRect(-45, 467, 171, 21);
        QTest::newRow("mortemenos") << "mortemenos" << QRect(639, 433, 124, 17);
        QTest::newRow("morte") << "morte" << QRect(639, 451, 124, 17);
        QTest::newRow("mortemais") << "mortemais" << QRect(639, 469, 124, 17);
        QTest::newRow("Label5_1") << "Label5_1" << QRect(184, 490, 60, 17);
        QTest::newRow("Label5_2") << "Label5_2" << QRect(296, 490, 60, 17);
        QTest::newRow("Label5_3") << "Label5_3" << QRect(410, 490, 60, 17);
        QTest::newRow("Label5_4") << "Label5_4" << QRect(526, 490, 60, 17);
        QTest::newRow("Label3") << "Label3" << QRect(556, 521, 219, 18);
    }
    // Runs once per data row. geometry() is relative to the parent widget and is compared exactly,
    // with no tolerance for rounding.
    void placesAndSizes() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        auto* w = view->findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), rect);
    }

    // Every caption fits its label; the two headings laid out on two lines wrap there.
    void captionsWrapAsLaidOut() {
        // The only two labels expected to wrap onto two lines; every other captioned label must
        // take exactly one line.
        const QStringList two_lines{"Label12", "Label13"};
        int checked = 0;
        for (QLabel* l : view->findChildren<QLabel*>()) {
            // Labels with no caption are skipped, since only text can overflow or wrap.
            if (l->text().isEmpty()) continue;
            const QFontMetrics fm(l->font());
            // Lays the caption out with word wrap inside the label's own size and alignment, as
            // the label would show it.
            const QRect text = fm.boundingRect(QRect(QPoint(), l->size()),
                                               int(l->alignment()) | Qt::TextWordWrap, l->text());
            // Integer division of the laid-out height by the line spacing: two lines at a spacing
            // of 16 give 32 / 16 = 2.
            const int lines = text.height() / fm.lineSpacing();
            QVERIFY2(text.width() <= l->width(), qPrintable(l->objectName()));
            QCOMPARE(lines, two_lines.contains(l->objectName()) ? 2 : 1);
            ++checked;
        }
        // A lower bound on labels seen, so the test cannot pass with nothing checked, for example
        // after the labels are renamed.
        QVERIFY(checked >= 25);
    }

    // No caption is cut at its label's edge, at 1x or 2x: the label drawn twice as tall
    // on white has all its ink inside its own height (the descender of
    // "Corporal" on Label12's second line fell a device pixel short at 2x).
    void captionsDrawnWhole_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    // Runs once per device pixel ratio row, over every captioned label of the live window.
    void captionsDrawnWhole() {
        QFETCH(qreal, ratio);
        int checked = 0;
        for (QLabel* l : view->findChildren<QLabel*>()) {
            if (l->text().isEmpty()) continue;
            // The label itself, made taller for a moment, so that nothing clips its ink.
            const QRect place = l->geometry();
            // Twice the height plus 20 pixels gives ink that would fall below the real edge a
            // place to show instead of being clipped.
            l->resize(place.width(), 2 * place.height() + 20);
            // The image has ratio times the pixels and carries that ratio, so the label paints at
            // device resolution. At 2x, a 17-pixel label gives 34 device rows to check.
            QImage ink(l->size() * ratio, QImage::Format_RGB32);
            ink.setDevicePixelRatio(ratio);
            ink.fill(Qt::white);
            // DrawChildren without DrawWindowBackground leaves the background unpainted, so only
            // ink marks the white image.
            l->render(&ink, {}, {}, QWidget::DrawChildren);
            // The old geometry goes back before the check, because the check below reads
            // l->height() and needs the original height, not the enlarged one.
            l->setGeometry(place);
            // Becomes the last device row holding any non-white pixel, or stays −1 if the label
            // draws nothing.
            int lowest = -1;
            for (int y = 0; y < ink.height(); ++y) {
                for (int x = 0; x < ink.width(); ++x) {
                    if (QColor(ink.pixel(x, y)) != Qt::white) lowest = y;
                }
            }
            // Device rows 0 to height × ratio − 1 are allowed: at 2x, a 17-pixel label may have
            // ink on rows 0 to 33 and fails with ink on row 34.
            QVERIFY2(lowest < l->height() * ratio,
                     qPrintable(QStringLiteral("%1: ink down to device row %2 of %3")
                                    .arg(l->objectName())
                                    .arg(lowest)
                                    .arg(l->height() * ratio)));
            ++checked;
        }
        // Same lower bound as in captionsWrapAsLaidOut, for each ratio row.
        QVERIFY(checked >= 25);
    }

    // The pixels the program carries are exactly the picture the painter draws.
    void backgroundPictureIsTheDrawnOne_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("96 dpi") << 1;
        QTest::newRow("192 dpi") << 2;
    }
    // The loaded image must carry the device pixel ratio of its scale, or it would be drawn at the
    // wrong size on screen.
    void backgroundPictureIsTheDrawnOne() {
        QFETCH(int, scale);
        const QImage drawn = tepidex::resources::draw_main_background(scale);
        const QImage loaded = tepidex::resources::main_background(scale).toImage();
        QCOMPARE(loaded.devicePixelRatio(), qreal(scale));
        // Sizes are compared first so that a mismatch reports the two sizes rather than only a
        // failed equality.
        QCOMPARE(loaded.size(), drawn.size());
        QVERIFY(loaded == drawn);
    }

    // The client area shows the picture unscaled from its top-left corner and black beyond
    // it, wherever no control covers it; the dark band lies behind the death-scale bars.
    void backgroundOnScreen() {
        QWidget* canvas = view->centralWidget();
        // The expected pixels are the 1x picture, so any other screen ratio skips the test.
        if (canvas->devicePixelRatioF() != 1.0) QSKIP("checked at 96 dpi");
        // The menu bar's height is added so that the client area becomes 900 × 700, larger than
        // the 800 × 562 picture, which leaves a black margin to sample.
        view->resize(900, 700 + view->menuBar()->height());
        // QTRY_COMPARE waits, because the window system may apply the resize after resize()
        // returns.
        QTRY_COMPARE(canvas->size(), QSize(900, 700));
        // The grab includes the child controls. It is converted to RGB32 so pixel() returns plain
        // RGB for comparison.
        const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = tepidex::resources::draw_main_background(1);
        // The band is QRect(149, 435, 466, 49). Its central column at x = 381 crosses the three
        // death bars, whose rows are 437–446, 450–467 and 471–480.
        const QRect band = twips(2235, 6525, 6990, 735);
        // The band shows in the narrow gaps between the three bars.
        int band_seen = 0;
        // Rows 436 to 482, skipping those the bars cover, leave 436, 447–449, 468–470 and 481–482:
        // nine rows, against the four required.
        for (int y = band.top() + 1; y < band.bottom(); ++y) {
            const QPoint p(band.center().x(), y);
            if (canvas->childAt(p)) continue;
            QCOMPARE(QColor(shown.pixel(p)), QColor(64, 64, 64));
            ++band_seen;
        }
        QVERIFY(band_seen >= 4);
        int on_picture = 0, beyond = 0;
        // Sampling every seventh pixel of 900 × 700 gives 129 × 100 points; 115 × 81 of them fall
        // on the picture before controls and the band are skipped, and the other 3585 fall beyond
        // it.
        for (int y = 0; y < shown.height(); y += 7) {
            for (int x = 0; x < shown.width(); x += 7) {
                const QPoint p(x, y);
                if (canvas->childAt(p) || band.contains(p)) continue;
                if (x < 800 && y < 562) {
                    QCOMPARE(QColor(shown.pixel(p)), QColor(picture.pixel(p)));
                    ++on_picture;
                } else {
                    QCOMPARE(QColor(shown.pixel(p)), QColor(Qt::black));
                    ++beyond;
                }
            }
        }
        QVERIFY(on_picture > 5000);
        QVERIFY(beyond > 1000);
    }

    // A repaint of a few scattered areas (as a drag leaves them) gets the picture in each of
    // them and touches nothing else.
    void backgroundRepaintsEachArea() {
        // Works on the canvas at its loaded size, with no resize and no grab of the screen.
        QWidget* canvas = view->centralWidget();
        const QImage picture = tepidex::resources::draw_main_background(1);
        const QRegion areas = QRegion(3, 5, 40, 9) + QRegion(500, 20, 13, 70) +
                              QRegion(210, 300, 60, 30) + QRegion(790, 550, 30, 30);
        QImage shown(canvas->size(), QImage::Format_RGB32);
        // Magenta marks every pixel the render leaves alone, so any painting outside the four
        // areas shows up as a mismatch.
        shown.fill(Qt::magenta);
        // The rendered region's top-left corner goes to the offset given: keep it in place.
        canvas->render(&shown, areas.boundingRect().topLeft(), areas,
                       QWidget::DrawWindowBackground);
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QPoint p(x, y);
                // Inside the areas, the expected colour is the picture's pixel on the picture and
                // black beyond it; outside the areas, the magenta stays.
                const QColor expected = !areas.contains(p)   ? QColor(Qt::magenta)
                                        : x < 800 && y < 562 ? QColor(picture.pixel(p))
                                                             : QColor(Qt::black);
                // The test stops at the first wrong pixel, reporting its coordinates and both
                // colours.
                if (QColor(shown.pixel(p)) != expected) {
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(QColor(shown.pixel(p)).name(), expected.name())));
                }
            }
        }
    }

    // The client area that load() gives the window before any test resizes it.
    void restoredClientArea() { QCOMPARE(view->centralWidget()->size(), QSize(768, 619)); }

    // One click on each part of a reversed scale and a normal scale, covering a line step and a
    // page step each way.
    void arrowAndTrackClicks() {
        ScaleBar* ta = bar("t_ambiente");
        // The top arrow of a reversed scale raises the temperature.
        QTest::mouseClick(ta, Qt::LeftButton, {},
                          control(ta, QStyle::SC_ScrollBarSubLine).center());
        // From 22 to 23 tenths: one line step up on the reversed ambient scale.
        QCOMPARE(view->form().t_ambiente.value(), 23);
        QCOMPARE(text("t_ambientedisplay"), QStringLiteral("2,3 ºC"));
        // The ambient change alone moves the −30% death estimate from 17:53 to 17:54, so the
        // recalculation ran.
        QCOMPARE(text("mortemenos"), QStringLiteral("17:54 - do +1º dia"));
        QCOMPARE(count("t_ambiente_Change"), 1);
        QCOMPARE(count("t_ambiente_Scroll"), 1);
        // The track below the thumb is a page toward the bottom.
        QTest::mouseClick(ta, Qt::LeftButton, {},
                          control(ta, QStyle::SC_ScrollBarAddPage).center());
        // A page is 10 steps: 23 − 10 = 13, which is 1,3 ºC.
        QCOMPARE(view->form().t_ambiente.value(), 13);
        QCOMPARE(ta->sliderPosition(), 374 - 13);

        ScaleBar* t1 = bar("horaminuto1");
        QTest::mouseClick(t1, Qt::LeftButton, {},
                          control(t1, QStyle::SC_ScrollBarAddLine).center());
        QCOMPARE(view->form().horaminuto1.value(), 1261);
        QTest::mouseClick(t1, Qt::LeftButton, {},
                          control(t1, QStyle::SC_ScrollBarSubPage).center());
        // The page on the time scale is 60 steps: 1261 − 60 = 1201 = 20 × 60 + 1, shown as "20:1".
        QCOMPARE(view->form().horaminuto1.value(), 1201);
        QCOMPARE(text("inicio"), QStringLiteral("20:1 - do 1º dia"));
    }

    // Drives a real mouse drag of the second reading's thumb 12 pixels up.
    void thumbDragWithTheMouse() {
        ScaleBar* t2 = bar("t_secundaria");
        const QPoint start = control(t2, QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(t2, Qt::LeftButton, {}, start);
        // The press alone puts the scale into its dragging state.
        QVERIFY(view->form().t_secundaria.dragging());
        for (int dy : {-4, -8, -12}) QTest::mouseMove(t2, start + QPoint(0, dy));
        const int scrolls = count("t_secundaria_Scroll");
        // Qt may merge mouse moves, so the test asks for at least one Scroll run rather than one
        // per move.
        QVERIFY2(scrolls >= 1, "each reported place runs the Scroll handler");
        // No Change runs while the thumb is held.
        QCOMPARE(count("t_secundaria_Change"), 0);
        QVERIFY(view->form().t_secundaria.value() > 240);  // up is warmer
        QTest::mouseRelease(t2, Qt::LeftButton, {}, start + QPoint(0, -12));
        QVERIFY(!view->form().t_secundaria.dragging());
        // The release ends the drag and runs Change exactly once.
        QCOMPARE(count("t_secundaria_Change"), 1);
        // On this reversed scale the position is 375 − value, 375 being its top reading (37,5 ºC).
        QCOMPARE(t2->sliderPosition(), 375 - view->form().t_secundaria.value());
    }

    // Each row lists the values the thumb is reported at while held, then the expected number of
    // Scroll-only runs and of Change runs on release.
    void thumbDragPlaces_data() {
        QTest::addColumn<QList<int>>("places");  // values the thumb is reported at
        QTest::addColumn<int>("scrolls");
        QTest::addColumn<int>("changes");
        QTest::newRow("three places, released at the last") << QList<int>{241, 242, 243} << 3 << 1;
        // Ending where the drag began, at the starting 240, gives no Change.
        QTest::newRow("out and back to the start") << QList<int>{245, 240} << 2 << 0;
    }
    // Simulates the drag through the slider state, without mouse events.
    void thumbDragPlaces() {
        QFETCH(QList<int>, places);
        QFETCH(int, scrolls);
        QFETCH(int, changes);
        ScaleBar* t2 = bar("t_secundaria");
        t2->setSliderDown(true);
        // position_of turns a scale value into the bar's slider position; the cast matches its
        // std::int16_t parameter.
        for (int v : places) t2->setSliderPosition(t2->position_of(std::int16_t(v)));
        t2->setSliderDown(false);
        // Change runs Scroll too, so the first row expects 3 + 1 = 4 Scroll runs.
        QCOMPARE(count("t_secundaria_Scroll"), scrolls + changes);  // Change runs Scroll too
        QCOMPARE(count("t_secundaria_Change"), changes);
        // The scale keeps the last reported value, whether or not Change ran.
        QCOMPARE(int(view->form().t_secundaria.value()), places.last());
    }

    // On the reversed ambient scale, Up and Left raise the value and Down and Right lower it. On
    // the normal time scale, Left and Up lower it. A page is 10 on the first and 60 on the second.
    void keysOnReversedAndNormalScales_data() {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("reversed Up") << "t_ambiente" << int(Qt::Key_Up) << 23;
        QTest::newRow("reversed Left") << "t_ambiente" << int(Qt::Key_Left) << 23;
        QTest::newRow("reversed Down") << "t_ambiente" << int(Qt::Key_Down) << 21;
        QTest::newRow("reversed Right") << "t_ambiente" << int(Qt::Key_Right) << 21;
        QTest::newRow("reversed PageUp") << "t_ambiente" << int(Qt::Key_PageUp) << 32;
        QTest::newRow("reversed PageDown") << "t_ambiente" << int(Qt::Key_PageDown) << 12;
        QTest::newRow("normal Left") << "horaminuto1" << int(Qt::Key_Left) << 1259;
        QTest::newRow("normal Up") << "horaminuto1" << int(Qt::Key_Up) << 1259;
        QTest::newRow("normal Right") << "horaminuto1" << int(Qt::Key_Right) << 1261;
        QTest::newRow("normal Down") << "horaminuto1" << int(Qt::Key_Down) << 1261;
        QTest::newRow("normal PageUp") << "horaminuto1" << int(Qt::Key_PageUp) << 1200;
        QTest::newRow("normal PageDown") << "horaminuto1" << int(Qt::Key_PageDown) << 1320;
    }
    // Each key press is one user set, so it must run Calcular_Click once.
    void keysOnReversedAndNormalScales() {
        QFETCH(QString, scale);
        QFETCH(int, key);
        QFETCH(int, expected);
        ScaleBar* b = view->findChild<ScaleBar*>(scale);
        b->setFocus();
        QTest::keyClick(b, Qt::Key(key));
        QCOMPARE(int(b->scale().value()), expected);
        // After a key the thumb stands at the place that matches the new value.
        QCOMPARE(b->sliderPosition(), b->position_of(b->scale().value()));
        QCOMPARE(count("Calcular_Click"), 1);
    }

    // One notch away from the user (+120) on the reversed scale raises it by one step, as the top
    // arrow does.
    void wheelStepsLikeTheArrows() {
        ScaleBar* ta = bar("t_ambiente");
        const QPoint at = ta->rect().center();
        QWheelEvent up(at, ta->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, {},
                       Qt::NoScrollPhase, false);
        // Plain sendEvent is enough here, because the bar takes the wheel itself; spontaneity only
        // matters for passing the event on to parents.
        QApplication::sendEvent(ta, &up);
        QCOMPARE(view->form().t_ambiente.value(), 23);
        QCOMPARE(ta->sliderPosition(), 374 - 23);
    }

    // The scroll bar's context menu: "Top"/"Bottom" and "Scroll here" reach the scale as sets.
    void contextMenuActionsGoThroughTheScale() {
        // Slider actions go through the scale rather than setting the bar directly.
        ScaleBar* ta = bar("t_ambiente");
        ta->triggerAction(QAbstractSlider::SliderToMinimum);  // top of a reversed scale
        // Asked for the top of 374, the scale settles at 364.
        QCOMPARE(view->form().t_ambiente.value(), 364);       // the rules hold it below T2
        QCOMPARE(ta->sliderPosition(), 374 - 364);
        // The test expects two Change runs from this one action.
        QCOMPARE(count("t_ambiente_Change"), 2);
        handlers.clear();
        // setValue with a converted position, as "Scroll here" uses, must reach the scale as a set
        // whose first handler is Change.
        ta->setValue(ta->position_of(100));  // what "Scroll here" does
        QCOMPARE(view->form().t_ambiente.value(), 100);
        QCOMPARE(handlers.first(), QStringLiteral("t_ambiente_Change"));
        QCOMPARE(text("t_ambientedisplay"), QStringLiteral("10 ºC"));
        ta->triggerAction(QAbstractSlider::SliderToMaximum);
        // The bottom end of the reversed scale is the lowest reading, 1, which is 0,1 ºC.
        QCOMPARE(view->form().t_ambiente.value(), 1);
    }

    // Contrasts a side death bar with the central one.
    void deathBarsTakeUserInput() {
        ScaleBar* plus = bar("horaminutomortemais");
        plus->setFocus();
        QTest::keyClick(plus, Qt::Key_Right);
        // The +30% bar moves from 3794 to 3795 but runs no handler and leaves its caption at
        // 15:14.
        QCOMPARE(view->form().horaminutomortemais.value(), 3795);
        QCOMPARE(handlers, QStringList{});
        QCOMPARE(text("mortemais"), QStringLiteral("15:14 - do +1º dia"));
        ScaleBar* central = bar("horaminutomorte");
        central->setFocus();
        QTest::keyClick(central, Qt::Key_Left);
        // A step on the central bar runs only its Change handler, and the +30% caption follows it.
        QCOMPARE(handlers, QStringList{"horaminutomorte_Change"});
        QCOMPARE(text("morte"), QStringLiteral("16:33 - do +1º dia"));
        QCOMPARE(text("mortemais"), QStringLiteral("15:15 - do +1º dia"));
    }

    // A held site selector has T0 at the thumb: no other scale may recalculate meanwhile.
    void noOtherScaleTakesInputDuringADrag() {
        // Holds the site selector at a passing reading of 200 without a mouse.
        ScaleBar* site = bar("t_corporal_scroll");
        site->setSliderDown(true);
        site->setSliderPosition(site->position_of(200));
        QCOMPARE(view->form().t_corporal, std::string("200"));
        ScaleBar* ta = bar("t_ambiente");
        ta->setFocus();
        QTest::keyClick(ta, Qt::Key_Up);
        // Up on the ambient scale is refused while the selector is held: the value stays 22 and no
        // recalculation runs.
        QCOMPARE(view->form().t_ambiente.value(), 22);
        QCOMPARE(count("Calcular_Click"), 0);
        site->setSliderDown(false);
        // On release the selector snaps back to the 367 reading of its site.
        QCOMPARE(view->form().t_corporal, std::string("367"));
        QTest::keyClick(ta, Qt::Key_Up);
        // Once nothing is held, the same key is accepted again.
        QCOMPARE(view->form().t_ambiente.value(), 23);
    }

    // Keys pressed while a thumb is held reach no other scale, also after an earlier drag
    // whose cascade pulled its own thumb back: the ambient dragged past its top end is
    // pushed down by the readings above it, then the second reading is dragged past its
    // top while Tab, Up and Page Down are pressed.
    void keysDuringADragReachNoOtherScale() {
        // Presses the thumb, moves it up in 8-pixel steps to 40 pixels above the bar, runs
        // while_held with the button still down, then releases there.
        auto drag_past_top = [this](ScaleBar* b, auto&& while_held) {
            const QPoint start = control(b, QStyle::SC_ScrollBarSlider).center();
            QTest::mousePress(b, Qt::LeftButton, {}, start);
            for (int y = start.y(); y >= -40; y -= 8) QTest::mouseMove(b, {start.x(), y});
            while_held();
            QTest::mouseRelease(b, Qt::LeftButton, {}, {start.x(), -40});
        };
        ScaleBar* ta = bar("t_ambiente");
        drag_past_top(ta, [] {});
        // The ambient, dragged past its top, is pushed down to 36,4 ºC, the same 364 as the
        // context-menu case.
        QCOMPARE(text("t_ambientedisplay"), QStringLiteral("36,4 ºC"));
        QVERIFY(view->form().dragging_scale() == nullptr);
        // The central estimate before the second drag. Dragging the second reading and pressing
        // keys must leave it unchanged.
        const QString central = text("morte");

        ScaleBar* t2 = bar("t_secundaria");
        drag_past_top(t2, [&] {
            QVERIFY(view->form().dragging_scale() == &view->form().t_secundaria);
            // Tab moves the focus first, so Up and Page Down go to whichever widget Tab reached,
            // possibly another scale.
            for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Up, Qt::Key_PageDown}) {
                QTest::keyClick(QApplication::focusWidget(), key);
            }
        });
        QVERIFY(view->form().dragging_scale() == nullptr);
        QCOMPARE(text("t_ambientedisplay"), QStringLiteral("36,4 ºC"));
        QCOMPARE(text("morte"), central);
    }

    // A held thumb whose release never comes (the window is minimised, or another window
    // takes the mouse) ends its drag where it last stood, as a release there would.
    void dragEndsWhenTheReleaseCannotCome_data() {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("caption");  // a label and what it shows afterwards
        QTest::addColumn<QString>("shown");
        for (const char* how : {"hidden", "deactivated"}) {
            QTest::addRow("ambient, %s", how)
                << "t_ambiente" << how << "t_ambientedisplay" << QStringLiteral("4,2 ºC");
            // The site selector snaps to a site on release: no passing reference stays.
            QTest::addRow("site selector, %s", how)
                << "t_corporal_scroll" << how << "temp_local" << QStringLiteral("37,7 º C");
        }
    }
    // Ends the drag by hiding and showing the window, or by activating another top-level widget,
    // while the button is still down.
    void dragEndsWhenTheReleaseCannotCome() {
        QFETCH(QString, scale);
        QFETCH(QString, how);
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        ScaleBar* b = bar(qPrintable(scale));
        const QPoint start = control(b, QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(b, Qt::LeftButton, {}, start);
        // Eight pixels up the 200-pixel track of either scale.
        QTest::mouseMove(b, start + QPoint(0, -8));
        // dragging_scale points at the held bar's scale while the drag lasts.
        QVERIFY(view->form().dragging_scale() == &b->scale());
        // Declared outside the branch so that the activated window stays alive until the end of
        // the test.
        QWidget other;
        if (how == "hidden") {
            view->hide();
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        } else {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        // Losing the window ends the drag as a release would: nothing is held any more, the
        // caption shows the final place and Change has run once.
        QVERIFY(view->form().dragging_scale() == nullptr);
        QCOMPARE(text(qPrintable(caption)), shown);
        QCOMPARE(count(qPrintable(scale + "_Change")), 1);
        // The release that comes later changes nothing; other scales take keys again.
        QTest::mouseRelease(b, Qt::LeftButton, {}, start + QPoint(0, -8));
        // The late release must not run Change a second time.
        QCOMPARE(count(qPrintable(scale + "_Change")), 1);
        ScaleBar* t1 = bar("horaminuto1");
        // Key input reaches other scales again, so the hold was cleared.
        QTest::keyClick(t1, Qt::Key_Right);
        QCOMPARE(int(view->form().horaminuto1.value()), 1261);
    }

    // A screen reader hears each scale's reading in the user's units, rising where the
    // temperature rises, with the caption shown for it.
    void accessibleReadings_data() {
        // The value is given in the user's units: temperatures in ºC, from tenths, and times in
        // minutes.
        QTest::addColumn<QString>("scale");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("caption");
        // Stored tenths 22, 1 and 374 read as 2,2, 0,1 and 37,4 ºC, so the range matches the
        // slider's 1 to 374 while rising with temperature.
        QTest::newRow("ambient") << "t_ambiente" << 2.2 << 0.1 << 37.4 << "2,2 ºC";
        QTest::newRow("1st reading") << "t_primaria" << 30.0 << 0.3 << 37.6 << "30 ºC";
        QTest::newRow("2nd reading") << "t_secundaria" << 24.0 << 0.2 << 37.5 << "24 ºC";
        // The site selector's caption is the site's name, not the number, while its value is 36,7.
        QTest::newRow("site") << "t_corporal_scroll" << 36.7 << 0.1 << 37.7 << "Temperatura axilar";
        QTest::newRow("1st time") << "horaminuto1" << 1260.0 << 0.0 << 2879.0 << "21:0 - do 1º dia";
        QTest::newRow("2nd time") << "horaminuto2" << 1560.0 << 1.0 << 2880.0 << "2:0 - do 2º dia";
        QTest::newRow("death") << "horaminutomorte" << 3874.0 << 0.0 << 5760.0
                               << "16:34 - do +1º dia";
        QTest::newRow("death +30%")
            << "horaminutomortemais" << 3794.0 << 0.0 << 5760.0 << "15:14 - do +1º dia";
        QTest::newRow("death -30%")
            << "horaminutomortemenos" << 3953.0 << 0.0 << 5760.0 << "17:53 - do +1º dia";
    }
    void accessibleReadings() {
        QFETCH(QString, scale);
        QFETCH(double, value);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(QString, caption);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar(qPrintable(scale)));
        QVERIFY(a);
        QAccessibleValueInterface* v = a->valueInterface();
        QVERIFY(v);
        QCOMPARE(v->currentValue().toDouble(), value);
        QCOMPARE(v->minimumValue().toDouble(), minimum);
        QCOMPARE(v->maximumValue().toDouble(), maximum);
        // Description and Value both carry the caption the window shows beside the scale.
        QCOMPARE(a->text(QAccessible::Description), caption);
        QCOMPARE(a->text(QAccessible::Value), caption);
        QCOMPARE(a->role(), QAccessible::ScrollBar);
    }

    void accessibleReadingFollowsKeys_data() {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("caption");
        QTest::newRow("reversed, Up is warmer")
            << "t_ambiente" << int(Qt::Key_Up) << 2.3 << "2,3 ºC";
        QTest::newRow("normal, Right is later")
            << "horaminuto1" << int(Qt::Key_Right) << 1261.0 << "21:1 - do 1º dia";
    }
    // The key reaches the scale first; the accessible reading is read afterwards and must match.
    void accessibleReadingFollowsKeys() {
        QFETCH(QString, scale);
        QFETCH(int, key);
        QFETCH(double, value);
        QFETCH(QString, caption);
        ScaleBar* b = bar(qPrintable(scale));
        b->setFocus();
        QTest::keyClick(b, Qt::Key(key));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        QCOMPARE(a->valueInterface()->currentValue().toDouble(), value);
        QCOMPARE(a->text(QAccessible::Description), caption);
    }

    // A value set by assistive technology is a user set: the handlers run and every caption
    // follows; while a thumb is held it is refused like any other input.
    void accessibleSetGoesThroughTheScale() {
        // Sets 5,0 ºC through the accessibility value interface, as assistive technology would.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar("t_ambiente"));
        a->valueInterface()->setCurrentValue(5.0);
        // 5,0 ºC is stored as 50 tenths, and the thumb stands at 374 − 50.
        QCOMPARE(int(view->form().t_ambiente.value()), 50);
        QCOMPARE(text("t_ambientedisplay"), QStringLiteral("5 ºC"));
        QCOMPARE(bar("t_ambiente")->sliderPosition(), 374 - 50);
        QVERIFY(count("Calcular_Click") >= 1);
        // The death estimate changes from its starting caption, so the set was recalculated.
        QVERIFY(text("morte") != QStringLiteral("16:34 - do +1º dia"));

        ScaleBar* t1 = bar("horaminuto1");
        // Holding the first time scale's thumb must make the next accessible set be refused.
        t1->setSliderDown(true);
        t1->setSliderPosition(1300);
        a->valueInterface()->setCurrentValue(8.0);
        QCOMPARE(int(view->form().t_ambiente.value()), 50);
        // The hold is released before the test ends.
        t1->setSliderDown(false);
    }

    // The picture behind the captions is fixed, so the captions keep their colours under
    // a dark desktop theme. The death captions are red by design, under any theme.
    void captionsReadableUnderADarkTheme() {
        // The desktop palette is saved so it can be restored before any check can fail.
        const QPalette desktop = QApplication::palette();
        QApplication::setPalette(tepidex::testing::dark_desktop_palette());
        // A window of its own, built after the dark palette is set, so its labels start under it.
        MainWindowView dark(",");
        dark.load();
        dark.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dark));
        int checked = 0;
        const QStringList red{"morte", "mortemais", "mortemenos"};
        const QStringList low = tepidex::testing::lowContrastLabels(&dark, checked, red);
        // Restored before the checks, because a failing QVERIFY returns at once and would leave
        // the dark palette in place for later tests.
        QApplication::setPalette(desktop);
        QVERIFY2(low.isEmpty(), qPrintable(low.join(", ")));
        QVERIFY(checked >= 20);
        for (const QString& name : red) {
            // Exact red, whatever the theme.
            QCOMPARE(dark.findChild<QLabel*>(name)->palette().color(QPalette::WindowText),
                     QColor(255, 0, 0));
        }
    }

    // Qt's own texts speak Portuguese like the rest of the window.
    void scrollBarMenuInPortuguese() {
        ScaleBar* b = bar("t_ambiente");
        QStringList items;
        // The context menu is shown modally inside sendEvent, so this zero timer fires in the
        // menu's own event loop. It records the action texts, then closes the menu so sendEvent
        // can return.
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no popup open, nothing is recorded and the emptiness check below fails.
            if (menu == nullptr) return;
            for (QAction* a : menu->actions()) {
                if (!a->isSeparator()) items << a->text();
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, b->rect().center(),
                                b->mapToGlobal(b->rect().center()));
        QApplication::sendEvent(b, &event);
        QVERIFY(!items.isEmpty());
        // The first item is the "Scroll here" action in Portuguese, which relies on the
        // translations loaded in initTestCase.
        QCOMPARE(items.first(), QStringLiteral("Rolar aqui"));
        QVERIFY2(!items.contains("Top") && !items.contains("Page up"), qPrintable(items.join("|")));
    }

    // The listed widgets form a full cycle that ends back on Sair; Backtab from Sair goes to
    // Command2.
    void tabOrder() {
        const QStringList expected = {
            "horaminuto1",          "horaminuto2",  "horaminutomorte",   "horaminutomortemais",
            "horaminutomortemenos", "Command1",     "t_corporal_scroll", "t_ambiente",
            "t_primaria",           "t_secundaria", "Command2",          "Sair"};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // Autor -> Sair
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Sair"));
        for (const QString& name : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command2"));
    }

    void buttons() {
        // Space, Return and keypad Enter on the starting button each log "author"; Ctrl+Return
        // adds nothing, since only three "author" entries are expected.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // focus starts on Autor
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        // A mouse click on Command1 logs "help", and one on Sair logs "end".
        QTest::mouseClick(view->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QTest::mouseClick(view->findChild<QPushButton*>("Sair"), Qt::LeftButton);
        QCOMPARE(calls, (QStringList{"author", "author", "author", "help", "end"}));
    }

    // Each row gives an action's object name, its text, its shortcut and the request name it must
    // log.
    void menusAndShortcuts_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("call");
        QTest::newRow("tese") << "menu_tese"
                              << "Tese de Mestrado" << QKeySequence("Ctrl+A") << "author";
        QTest::newRow("programacao") << "menu_programacao"
                                     << "Programação" << QKeySequence("Ctrl+P") << "about";
        QTest::newRow("ajuda") << "menu_ajuda1"
                               << "Ajuda" << QKeySequence("F1") << "help";
        QTest::newRow("sair") << "menu_sair"
                              << "Sair" << QKeySequence("Ctrl+S") << "end";
    }
    void menusAndShortcuts() {
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, call);
        auto* a = view->findChild<QAction*>(action);
        QVERIFY(a);
        QCOMPARE(a->text(), text);
        QCOMPARE(a->shortcut(), keys);
        // From a scale as well as from a button: the shortcuts belong to the window.
        bar("t_primaria")->setFocus();
        // Sent with a scale focused, the shortcut must still reach the window's action and log the
        // request once.
        QTest::keySequence(view.get(), keys);
        QCOMPARE(calls, QStringList{call});
        // Triggering the action directly logs the same request a second time.
        a->trigger();
        QCOMPARE(calls, (QStringList{call, call}));
    }

    void menu_titles() {
        QStringList titles;
        for (QAction* a : view->menuBar()->actions()) titles << a->text();
        // Menu bar titles in order, with their & mnemonics.
        QCOMPARE(titles, (QStringList{"Au&tor", "&Ajuda", "&Sair", "&Henssge"}));
    }

    void closingTheWindowEndsTheProgram() {
        // The spy and the connection from init both see the single emission that closing causes.
        QSignalSpy quit(view.get(), &MainWindowView::quitRequested);
        view->close();
        QCOMPARE(quit.count(), 1);
        QCOMPARE(calls, QStringList{"end"});
    }
};

// Creates the QApplication and runs every private slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(MainWindowViewTest)
#include "main_window_view_test.moc"
