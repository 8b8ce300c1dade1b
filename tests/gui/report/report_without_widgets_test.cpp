// SPDX-License-Identifier: GPL-3.0-or-later
// The report in a program that links Qt Gui and no widget library: QTEST_MAIN makes a
// QGuiApplication here, and the report still paints its pictures (the plot, the signs' chart).
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "fixtures/exact_case.h"
#include "tepidex/report.h"

using namespace tepidex;
using fixtures::at;

class ReportWithoutWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void pdfWithThePlotAndTheSignsChart() {
        // A widget library reaching this program would make QTEST_MAIN start a QApplication.
        QVERIFY(!QCoreApplication::instance()->inherits("QApplication"));
        nomogram::Inputs in = fixtures::exact_case();
        in.signs = {{"rigor_reestablishment", "positive", at(13, 2)}};
        report::Content content;
        content.henssge = nomogram::build_result(in, ",");
        content.made = QDateTime(QDate(2025, 3, 13), QTime(9, 0));
        QVERIFY(content.henssge->signs.has_value());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("relatorio.pdf"));
        const std::optional<QString> why = report::write_pdf(path, content);
        QVERIFY2(!why, qPrintable(why.value_or(QString())));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF-"));
    }
};

QTEST_MAIN(ReportWithoutWidgetsTest)
#include "report_without_widgets_test.moc"
