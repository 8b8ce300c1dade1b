// SPDX-License-Identifier: GPL-3.0-or-later
// The companion windows: lifecycle, keys, the help document's scale and
// the about window's launcher on a platform without a registry.
#include "tepidex/companions.h"
#include "label_contrast.h"
#include "tepidex/companion_windows.h"
#include "tepidex/look.h"
#include "tepidex/resources.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

using namespace tepidex;
using namespace tepidex::companions;

namespace {

using ShowFn = QWidget* (*)();

int visible_top_levels(const QString& name) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == name && w->testAttribute(Qt::WA_DeleteOnClose);
    return n;
}

// Closes the window and waits for it to be destroyed. The QPointer turns null only once the
// deferred deletion from WA_DeleteOnClose has run, and QTRY_VERIFY spins the event loop until that
// happens.
void close_and_wait(QWidget* w) {
    QPointer<QWidget> p(w);
    // A window that is already gone is not closed again, and the wait below then passes at once.
    if (p) p->close();
    QTRY_VERIFY(p.isNull());
}

// What a message box showed, copied out while the box is still open, because it is answered
// straight after.
struct SeenMessage {
    QString text, title;
    QMessageBox::Icon icon;
    int buttons;
};

// Answers the next modal message box with OK and tells what it showed.
class MessageBoxAnswerer : public QObject {
public:
    // Stays empty until a modal QMessageBox is seen. After that it keeps the first box's contents,
    // since the timer stops after one.
    std::optional<SeenMessage> seen;
    MessageBoxAnswerer() {
        // Polls every 10 ms. A modal box runs its own event loop, so this timer still fires while
        // the test is blocked inside the click that opened it.
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Until a modal message box is active, each tick does nothing.
            if (!box) return;
            seen = SeenMessage{box->text(), box->windowTitle(), box->icon(),
                               int(box->buttons().size())};
            // Stopped before the click, so only one box is ever answered.
            timer.stop();
            // Pressing OK ends the box's modal loop, which lets the test's blocked click return.
            box->button(QMessageBox::Ok)->click();
        });
        timer.start();
    }

private:
    QTimer timer;
};

}  // namespace

// Registers the function-pointer type so data tables can hold ShowFn columns.
Q_DECLARE_METATYPE(ShowFn)

class CompanionsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any window is created, so every test sees the same font substitutions and
    // accessibility setup.
    void initTestCase() {
        look::install_font_substitutions();
        companions::install_accessibility();
    }

    // Shared table: each row pairs a show function with the object name its window must carry.
    // Help is Form3, author is Form2 and about is frmAbout.
    void windows_data() {
        QTest::addColumn<ShowFn>("show");
        QTest::addColumn<QString>("name");
        QTest::newRow("help") << ShowFn(&show_help) << "Form3";
        QTest::newRow("author") << ShowFn(&show_author) << "Form2";
        QTest::newRow("about") << ShowFn(&show_about) << "frmAbout";
    }

    // Their pictures and faces are fixed, so their captions keep dark text under a dark
    // desktop theme.
    void captionsReadableUnderADarkTheme_data() {
        QTest::addColumn<ShowFn>("show");
        // How many labels the contrast check must have examined. A window whose labels were never
        // found fails here instead of passing with nothing checked.
        QTest::addColumn<int>("labels");  // the help document is drawn, not a label
        QTest::newRow("help") << ShowFn(&show_help) << 0;
        QTest::newRow("author") << ShowFn(&show_author) << 10;
        QTest::newRow("about") << ShowFn(&show_about) << 6;
    }
    // The dark palette is set before the window is shown. The desktop palette is restored before
    // any verification, so a failing row cannot leave the dark palette behind for later tests.
    void captionsReadableUnderADarkTheme() {
        QFETCH(ShowFn, show);
        QFETCH(int, labels);
        const QPalette desktop = QApplication::palette();
        QApplication::setPalette(tepidex::testing::dark_desktop_palette());
        QWidget* window = show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        int checked = 0;
        // `checked` is an out-parameter that receives the number of labels examined.
        const QStringList low = tepidex::testing::lowContrastLabels(window, checked);
        QApplication::setPalette(desktop);
        close_and_wait(window);
        QVERIFY2(low.isEmpty(), qPrintable(low.join(", ")));
        QCOMPARE(checked, labels);
    }

    // Buttons use the dialog face of the main window's buttons, and each caption fits
    // inside its button's frame.
    void buttonsInTheDialogFace_data() {
        QTest::addColumn<ShowFn>("show");
        QTest::addColumn<QString>("button");
        QTest::newRow("help Fechar") << ShowFn(&show_help) << "Command1";
        QTest::newRow("author Fechar") << ShowFn(&show_author) << "Command1";
        QTest::newRow("about OK") << ShowFn(&show_about) << "cmdOK";
        QTest::newRow("about System Info") << ShowFn(&show_about) << "cmdSysInfo";
    }
    // Builds the style's content rectangle inside the button's frame, then measures the caption
    // centred in it; the whole caption must lie inside.
    void buttonsInTheDialogFace() {
        QFETCH(ShowFn, show);
        QFETCH(QString, button);
        QWidget* window = show();
        auto* b = window->findChild<QPushButton*>(button);
        QVERIFY(b);
        QCOMPARE(b->font(), look::dialog_font());
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        // TextShowMnemonic measures "&System Info..." without its ampersand, as it is drawn.
        const QRect text = b->fontMetrics().boundingRect(
            inside, Qt::AlignCenter | Qt::TextShowMnemonic, b->text());
        QVERIFY2(inside.contains(text), qPrintable(QStringLiteral("%1: text %2 in %3")
                                                       .arg(b->text(), QVariant(text).toString(),
                                                            QVariant(inside).toString())));
        close_and_wait(window);
    }

    void oneInstancePerWindow_data() { windows_data(); }
    // A second show must return the same window rather than a new one. That window must be
    // top-level, non-modal and the only one with its name.
    void oneInstancePerWindow() {
        QFETCH(ShowFn, show);
        QFETCH(QString, name);
        QWidget* first = show();
        QWidget* second = show();
        QCOMPARE(first, second);
        QCOMPARE(first->objectName(), name);
        QVERIFY(first->isVisible());
        QVERIFY(first->parentWidget() == nullptr);
        QVERIFY(!first->isModal());
        QCOMPARE(visible_top_levels(name), 1);
        // Screen readers announce each as a window or dialog, not as a bare panel.
        const QAccessible::Role role = QAccessible::queryAccessibleInterface(first)->role();
        QVERIFY2(role == QAccessible::Window || role == QAccessible::Dialog, qPrintable(name));
    }

    void titleBarCloseDestroysAndShowRecreates_data() { windows_data(); }
    // The old window is closed but not yet deleted when show runs again. Show must still build a
    // new window instead of reviving the closing one, and the old one must disappear afterwards.
    void titleBarCloseDestroysAndShowRecreates() {
        QFETCH(ShowFn, show);
        QFETCH(QString, name);
        QPointer<QWidget> old = show();
        old->close();
        QWidget* fresh = show();  // before the deferred deletion has run
        QVERIFY(fresh != old.data());
        QTRY_VERIFY(old.isNull());
        QVERIFY(fresh->isVisible());
        QCOMPARE(visible_top_levels(name), 1);
        if (name == "Form3") QVERIFY(fresh->isMaximized());  // maximised again
        close_and_wait(fresh);
    }

    void fecharHidesAndShowKeepsState_data() {
        QTest::addColumn<ShowFn>("show");
        QTest::newRow("help") << ShowFn(&show_help);
        QTest::newRow("author") << ShowFn(&show_author);
    }
    // Fechar (Command1) only hides the window, so show returns the same object with its state
    // kept. The help window is first checked for keeping its maximised state, then restored to
    // normal so the position and size checks apply to it too.
    void fecharHidesAndShowKeepsState() {
        QFETCH(ShowFn, show);
        QWidget* w = show();
        if (w->objectName() == "Form3") {
            QVERIFY(w->isMaximized());  // maximised when created
            w->findChild<QPushButton*>("Command1")->click();
            QVERIFY(!w->isVisible());
            QCOMPARE(show(), w);
            QVERIFY(w->isMaximized());
            w->showNormal();
        }
        w->move(40, 50);
        // QTRY because the window system may apply a move of a top-level window asynchronously.
        QTRY_COMPARE(w->pos(), QPoint(40, 50));
        const QSize size = w->size();
        w->findChild<QPushButton*>("Command1")->click();
        QVERIFY(!w->isVisible());
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));  // hidden, not destroyed
        QCOMPARE(show(), w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isMaximized());
        QCOMPARE(w->pos(), QPoint(40, 50));
        QCOMPARE(w->size(), size);
        close_and_wait(w);
    }

    void keysOnHelpAndAuthor_data() { fecharHidesAndShowKeepsState_data(); }
    // Escape does nothing because neither window has a cancel button. Enter presses whichever
    // button has focus.
    void keysOnHelpAndAuthor() {
        QFETCH(ShowFn, show);
        QWidget* w = show();
        auto* fechar = w->findChild<QPushButton*>("Command1");
        QTest::keyClick(w, Qt::Key_Escape);  // no cancel button
        QVERIFY(w->isVisible());
        fechar->setFocus();
        QTest::keyClick(fechar, Qt::Key_Return);  // Enter presses the focused "Fechar"
        QVERIFY(!w->isVisible());
        // The hidden window is destroyed here, so the next row starts from a fresh one.
        close_and_wait(w);
    }

    void aboutDestroyedByOkEscEnter_data() {
        QTest::addColumn<std::function<void(AboutWindow*)>>("action");
        QTest::newRow("OK") << std::function<void(AboutWindow*)>(
            [](AboutWindow* a) { a->cmdOK()->click(); });
        QTest::newRow("Esc") << std::function<void(AboutWindow*)>(
            [](AboutWindow* a) { QTest::keyClick(a, Qt::Key_Escape); });
        QTest::newRow("Enter on OK") << std::function<void(AboutWindow*)>([](AboutWindow* a) {
            a->cmdOK()->setFocus();
            QTest::keyClick(a->cmdOK(), Qt::Key_Return);
        });
    }
    void aboutDestroyedByOkEscEnter() {
        QFETCH(std::function<void(AboutWindow*)>, action);
        // The QPointer turns null only if the about window is destroyed, so each of the three
        // actions must delete it rather than hide it.
        QPointer<AboutWindow> about = qobject_cast<AboutWindow*>(show_about());
        QVERIFY(about);
        action(about);
        QTRY_VERIFY(about.isNull());
    }

    void aboutSysInfoShowsMessageWithoutRegistry_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("click") << false;
        QTest::newRow("Enter with focus") << true;
    }
    void aboutSysInfoShowsMessageWithoutRegistry() {
        QFETCH(bool, byEnter);
        QPointer<AboutWindow> about = qobject_cast<AboutWindow*>(show_about());
        // The answerer must exist before the click. The message box is modal, so the click blocks
        // until the answerer's timer presses OK, and `seen` is only read after that.
        MessageBoxAnswerer answerer;
        if (byEnter) {
            about->cmdSysInfo()->setFocus();
            QTest::keyClick(about->cmdSysInfo(), Qt::Key_Return);
        } else {
            about->cmdSysInfo()->click();
        }
        QVERIFY(answerer.seen);
        QCOMPARE(answerer.seen->text, QString("System Information Is Unavailable At This Time"));
        QCOMPARE(answerer.seen->title, QString("Tepidex"));
        QCOMPARE(answerer.seen->icon, QMessageBox::NoIcon);
        // One button: the box offers only OK.
        QCOMPARE(answerer.seen->buttons, 1);
        QVERIFY(about && about->isVisible());  // the about window stays open
        close_and_wait(about);
    }

    // Checks the about window's title, type, flags, geometry and contents. Equal minimum and
    // maximum sizes make the window fixed-size.
    void aboutWindowSettings() {
        auto* about = qobject_cast<AboutWindow*>(show_about());
        QCOMPARE(about->windowTitle(), QString("Sobre o Aplicativo"));
#ifdef Q_OS_WIN
        QCOMPARE(about->windowType(), Qt::Tool);  // no task-bar button
#else
        QCOMPARE(about->windowType(), Qt::Dialog);  // window managers give the focus back
#endif
        QVERIFY(!(about->windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(about->geometry(), QRect(156, 129, 390, 237));
        QCOMPARE(about->minimumSize(), about->maximumSize());
        QVERIFY(about->cmdOK()->isDefault());
        QCOMPARE(about->cmdSysInfo()->text(), QString("&System Info..."));
        QCOMPARE(about->findChild<QLabel*>("lblVersion")->text(),
                 QString::fromUtf8(u8"Versão 3.2 - Outubro 2000"));
        QCOMPARE(about->findChild<QLabel*>("lblDescription")->text(),
                 QString::fromUtf8(u8"Programação Lógica e Visual"));
        // findChildren counts every descendant with the name, so two widgets each share the names
        // Line1 and lblDisclaimer.
        QCOMPARE(about->findChildren<QWidget*>("Line1").size(), 2);
        QCOMPARE(about->findChildren<QLabel*>("lblDisclaimer").size(), 2);
        QCOMPARE(about->findChild<QLabel*>("Image1")->pixmap().size(), QSize(109, 41));
        // The logo stands on a panel of the window-background colour, which shows around it
        // and through its transparent corner.
        const QImage shown = about->grab().toImage();
        // 4 pixels right of x 135 and 4 above y 105 (54 + 51), that is (139, 101).
        const QPoint around(135 + 4, 54 + 51 - 4);  // inside the panel, below the logo
        // The logo's top-left pixel is fully transparent (pictures() checks alpha 0 there), so the
        // panel colour must show through it.
        const QPoint corner = about->findChild<QLabel*>("Image1")->geometry().topLeft();
        for (const QPoint& p : {around, corner}) {
            QCOMPARE(QColor(shown.pixel(p)), about->palette().color(QPalette::Base));
        }
        // Base must differ from Window, or the colour checks above could not tell the panel from
        // the window behind it.
        QVERIFY(about->palette().color(QPalette::Base) != about->palette().color(QPalette::Window));
        QCOMPARE(about->focusWidget(), about->cmdOK());
        close_and_wait(about);
    }

    void authorWindowSettings() {
        QWidget* author = show_author();
        QCOMPARE(author->size(), QSize(607, 458));
        QCOMPARE(author->minimumSize(), author->maximumSize());
        QVERIFY(!(author->windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(author->windowTitle().endsWith(QString::fromUtf8(u8"importância pericial. ")));
        QVERIFY(author->findChild<QLabel*>("Label1")->text().startsWith("RESUMO:"));
        // Every label from Label1 to Label10 must exist; the message names the missing number.
        for (int i = 1; i <= 10; ++i)
            QVERIFY2(author->findChild<QLabel*>(QString("Label%1").arg(i)),
                     qPrintable(QString::number(i)));
        close_and_wait(author);
    }

    // The author window's lines stand inside the frames of its picture, clear of the
    // 10-pixel bevels; the heading's second line inside the tab below the frame.
    void authorLinesInsideTheirFrames() {
        // Frame edges are given in twips and divided by 15 to get pixels, then moved 10 pixels
        // inward for the bevels. Right and bottom subtract 11 because QRect's right and bottom are
        // inclusive. For example, the heading (720, 975, 8220, 1545) becomes left 58, top 75,
        // right 537, bottom 92.
        QWidget* author = show_author();
        // Frames' outer edges in twips (left, top, right, bottom), then their inner area.
        auto inner = [](int l, int t, int r, int b) {
            return QRect(QPoint(l / 15 + 10, t / 15 + 10), QPoint(r / 15 - 11, b / 15 - 11));
        };
        const QRect heading = inner(720, 975, 8220, 1545);
        const QRect tab = inner(2850, 975, 6180, 1650);
        const QRect lines = inner(150, 3585, 9075, 5235);
        const QRect credits = inner(2010, 5250, 6930, 6060);
        // Each label comes with one frame per text line. Label10 has two lines: the first sits in
        // the heading and the second in the tab.
        const struct {
            const char* label;
            QList<QRect> frames;  // one a line
        } cases[] = {
            {"Label10", {heading, tab}}, {"Label3", {lines}},   {"Label4", {lines}},
            {"Label5", {lines}},         {"Label6", {lines}},   {"Label7", {lines}},
            {"Label8", {credits}},       {"Label9", {credits}},
        };
        for (const auto& c : cases) {
            auto* label = author->findChild<QLabel*>(c.label);
            QVERIFY(label);
            const QFontMetrics fm(label->font());
            const QStringList text = label->text().split('\n');
            QCOMPARE(text.size(), c.frames.size());
            for (int i = 0; i < text.size(); ++i) {
                const int width = fm.horizontalAdvance(text[i]);
                const QRect box = label->geometry();
                // Assumes centred text: a 150-pixel line in a 200-pixel box starts 25 pixels in.
                const int left = box.left() + (box.width() - width) / 2;  // centred
                // Line i's baseline lies i line spacings below the first. The tops of its capitals
                // (baseline minus capHeight) and the baseline itself must both stay inside the
                // frame.
                const int baseline = box.top() + i * fm.lineSpacing() + fm.ascent();
                const QRect frame = c.frames[i];
                // The +1 on right and bottom compensates for QRect's inclusive edges.
                QVERIFY2(left >= frame.left() && left + width <= frame.right() + 1 &&
                             baseline - fm.capHeight() >= frame.top() &&
                             baseline <= frame.bottom() + 1,
                         qPrintable(QStringLiteral("%1 line %2 (%3 px wide) leaves its frame")
                                        .arg(c.label)
                                        .arg(i + 1)
                                        .arg(width)));
            }
            // Complete Portuguese: no line ends on a preposition or an article.
            QVERIFY2(!QRegularExpression(QStringLiteral("\\b(pela|pelo|da|do|de|a|o)$"))
                          .match(label->text().trimmed())
                          .hasMatch(),
                     qPrintable(label->text()));
        }
        close_and_wait(author);
    }

    // The view's document_rect is in view coordinates; translating it by the view's position puts
    // it in window coordinates. There it must miss the button, lie within Shape1 and end left of x
    // 495.
    void helpDocumentFillsViewClearOfButton() {
        auto* help = qobject_cast<HelpWindow*>(show_help());
        HelpDocumentView* view = help->OLE1();
        QCOMPARE(view->size(), QSize(582, 474));
        QVERIFY2(qAbs(view->scale() - 0.845) < 0.002, qPrintable(QString::number(view->scale())));
        const QRectF drawn = view->document_rect().translated(view->pos());
        QVERIFY(!drawn.intersects(help->Command1()->geometry()));
        QVERIFY(QRectF(help->findChild<QWidget*>("Shape1")->geometry()).contains(drawn));
        QVERIFY(drawn.right() < 495);  // visible when restored (client area 495 wide)
        // Because the text is painted rather than shown in a label, a screen reader gets it
        // through the accessible description.
        QCOMPARE(view->accessibleDescription(), view->document().toPlainText());
        // TabFocus lets keyboard users reach the document view.
        QCOMPARE(view->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        close_and_wait(help);
    }

    // Expected layout of the 18 blocks: block 0 is the 14-point heading, blocks 2 to 5 are
    // 10-point body text, and block 1 and every even block from 6 on is empty. The odd blocks 7 to
    // 17 are the six bold 12-point lead-ins, taken in order from `headings`.
    void helpDocumentFormatting() {
        auto doc = resources::help_document();
        QCOMPARE(doc->blockCount(), 18);
        QCOMPARE(doc->textWidth(), 389.0);
        // Lays out within the page's content height, and fills most of it.
        QVERIFY2(doc->size().height() <= resources::kHelpContentHeight,
                 qPrintable(QString::number(doc->size().height())));
        QVERIFY(doc->size().height() > 0.85 * resources::kHelpContentHeight);
        const QStringList headings = {
            "1a. ",         "2a. ",         "Temperatura ambiente = ",
            "Hora da 1a. ", "Hora da 2a. ", QString::fromUtf8(u8"Hora Provável da Morte: ")};
        QTextBlock block = doc->begin();
        QCOMPARE(block.text(), QString("Procedimento:"));
        QCOMPARE(block.begin().fragment().charFormat().fontPointSize(), 14.0);
        int leadIns = 0;
        for (int i = 0; block.isValid(); block = block.next(), ++i) {
            QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
            if (i == 1 || (i >= 6 && i % 2 == 0)) {
                QVERIFY2(block.text().isEmpty(), qPrintable(QString::number(i)));
            } else if (i >= 7) {
                const auto lead = block.begin().fragment().charFormat();
                QVERIFY(block.text().startsWith(headings[leadIns]));
                QCOMPARE(lead.fontPointSize(), 12.0);
                QCOMPARE(lead.fontWeight(), int(QFont::Bold));
                const bool last = leadIns == headings.size() - 1;
                // The last lead-in ("Hora Provável da Morte") is followed by ": ", while every
                // other one is followed by " = ".
                QVERIFY(block.text().contains(last ? ": " : " = "));
                ++leadIns;
            } else if (i >= 2) {
                QCOMPARE(block.begin().fragment().charFormat().fontPointSize(), 10.0);
            }
        }
        // Six lead-ins (blocks 7, 9, 11, 13, 15 and 17) confirm the loop reached the end of the
        // document.
        QCOMPARE(leadIns, 6);
    }

    void pictures() {
        // Sampled pixels pin the author picture's frame colour and its left and bottom bevels.
        const QImage background = resources::author_background();
        QCOMPARE(background.size(), QSize(609, 460));
        QCOMPARE(QColor(background.pixel(300, 300)), QColor(184, 204, 203));  // author frame
        QCOMPARE(QColor(background.pixel(13, 170)), QColor(160, 178, 178));   // left bevel
        QCOMPARE(QColor(background.pixel(300, 233)), QColor(94, 104, 105));   // bottom bevel
        const QImage logo = resources::about_logo();
        QCOMPARE(logo.size(), QSize(109, 41));
        // The logo's corner is transparent, and allGray() being false shows it has colour.
        QCOMPARE(qAlpha(logo.pixel(0, 0)), 0);
        QVERIFY(!logo.allGray());
    }
};

// QTEST_MAIN builds a QApplication, which these tests need because they show widgets.
QTEST_MAIN(CompanionsTest)
#include "companions_test.moc"
