// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers on screen carry the decimal separator of the user's Windows locale, which the
// program reads through QLocale::system(). Run once per locale: TEPIDEX_EXPECT_LOCALE and
// TEPIDEX_EXPECT_SEPARATOR name what that run's locale (set by the caller) must give.
#include <QLabel>
#include <QLocale>
#include <QtTest>

#include "tepidex/main_window_view.h"

class SystemLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowShowsTheUsersSeparator() {
        const QString locale = qEnvironmentVariable("TEPIDEX_EXPECT_LOCALE");
        const QString separator = qEnvironmentVariable("TEPIDEX_EXPECT_SEPARATOR");
        QVERIFY2(!locale.isEmpty() && !separator.isEmpty(), "the expected locale is not set");
        QCOMPARE(QLocale::system().name(), locale);
        QCOMPARE(QLocale::system().decimalPoint(), separator);

        tepidex::MainWindowView window(QLocale::system().decimalPoint());
        window.load();
        const QString ambient = window.findChild<QLabel*>("t_ambientedisplay")->text();
        QVERIFY2(ambient.contains(separator) && ambient.endsWith(QStringLiteral(" ºC")),
                 qPrintable(ambient));
    }
};

QTEST_MAIN(SystemLocaleTest)
#include "system_locale_test.moc"
