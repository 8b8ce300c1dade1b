// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>
#include <QtTest>

#include "fixtures/case_files.h"
#include "fixtures/exact_case.h"
#include "tepidex/case_file.h"
#include "tepidex/crosswindow.h"
#include "tepidex/main_window_model.h"
#include "tepidex/nomogram_window.h"
#include "tepidex/report.h"
#include "tepidex/version.h"

using namespace tepidex;
using namespace std::chrono;
using nomogram::Inputs;
using nomogram::NomogramWindow;

Q_DECLARE_METATYPE(Inputs)

namespace {

const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);

using tepidex::fixtures::at;
using tepidex::fixtures::exact_case;

// pdftotext's words, one space between them: lines broken on the page read as one.
QString words(const QString& text) {
    return text.simplified();
}

// Poppler's tools read the reports back. The Windows build's tests run under Wine, which
// starts the host's own tools through its `start /unix`; TEPIDEX_HOST_POPPLER names their
// folder there. The files lie in the build folder, whose path is the same on both sides.
QString poppler_tool(const QString& tool) {
#ifdef Q_OS_WIN
    const QString host = qEnvironmentVariable("TEPIDEX_HOST_POPPLER");
    if (!host.isEmpty()) {
        const QString path = host + QLatin1Char('/') + tool;
        return QFile::exists(path) ? path : QString();
    }
#endif
    return QStandardPaths::findExecutable(tool);
}

// Runs a poppler tool to completion; true when it succeeded.
bool run_poppler(const QString& tool, const QStringList& args) {
    const QString path = poppler_tool(tool);
#ifdef Q_OS_WIN
    if (!qEnvironmentVariableIsEmpty("TEPIDEX_HOST_POPPLER")) {
        // Wine's `start /unix` neither waits for the host program nor hands back its exit
        // code: a host shell runs the tool and, only if it succeeded, leaves a mark that the
        // test waits for.
        static int runs = 0;
        const QString mark =
            QStringLiteral(TEPIDEX_REPORT_ARTEFACTS "/poppler-%1.done").arg(++runs);
        QFile::remove(mark);
        // Wine's drive Z: is the host's root.
        QStringList host_args;
        for (const QString& arg : args)
            host_args << (arg.startsWith(QStringLiteral("Z:/"), Qt::CaseInsensitive) ? arg.mid(2)
                                                                                     : arg);
        // Started detached, and awaited without running the event loop: nothing here needs the
        // child's pipes or its end, only the mark. Waited for with QProcess::execute and
        // QTest::qWait, the test crashed once under Wine in Qt's event delivery
        // (QCoreApplication::notifyInternal2), an event most likely reaching the
        // finished-notifier of a QProcess already gone.
        if (!QProcess::startDetached(QStringLiteral("start.exe"),
                                     QStringList{QStringLiteral("/unix"), QStringLiteral("/bin/sh"),
                                                 QStringLiteral("-c"),
                                                 QStringLiteral("m=$1; shift; \"$@\" && : >\"$m\""),
                                                 QStringLiteral("sh"), mark, path} +
                                         host_args))
            return false;
        for (int waited = 0; waited < 600 && !QFile::exists(mark); ++waited) QThread::msleep(100);
        return QFile::remove(mark);
    }
#endif
    return QProcess::execute(path, args) == 0;
}

QString pdf_text(const QString& pdf) {
    const QString out = pdf + QStringLiteral(".txt");
    QFile::remove(out);
    if (!run_poppler(QStringLiteral("pdftotext"),
                     {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, out}))
        return {};
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return words(QString::fromUtf8(file.readAll()));
}

// A tool's standard output (Linux: poppler's tools that print what they find).
QString tool_output(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(poppler_tool(tool), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int page_count(const QString& pdf) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(tool_output(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString page_text(const QString& pdf, int page) {
    return words(tool_output(QStringLiteral("pdftotext"),
                             {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                              QString::number(page), QStringLiteral("-l"), QString::number(page),
                              pdf, QStringLiteral("-")}));
}

// The words of a page as pdftotext places them, in points from the page's top left.
struct Word {
    QString text;
    QRectF box;
};
QList<Word> page_words(const QString& pdf, int page) {
    const QString html =
        tool_output(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                     QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.push_back(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

// A page drawn at 72 dots an inch: one pixel a point, as page_words() measures.
QImage page_image(const QString& pdf, int page, const QString& stem) {
    if (!run_poppler(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                      QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                      QString::number(page), QStringLiteral("-singlefile"), pdf, stem}))
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

// The darkest grey in a box of the picture: about 0 for black letters.
int darkest(const QImage& image, const QRectF& box) {
    int least = 255;
    const QRect r = box.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            least = std::min(least, qGray(image.pixel(x, y)));
    }
    return least;
}

nomogram::Identification identification() {
    return {"1234/2025", "BO 77/2025 – 1ª DP", "Dra. Ana Ávila", "IML Central",
            "Corpo em decúbito dorsal.\nSem fonte de calor próxima."};
}

// A case as an examiner enters it: identified, two readings that agree, the moments known.
Inputs realistic_case() {
    Inputs in = exact_case();
    in.second = nomogram::Reading{at(13, 8), 30.2};
    in.found_dead = at(13, 5, 30);
    in.identification = identification();
    return in;
}

report::Content content_of(const Inputs& in) {
    report::Content c;
    c.henssge = nomogram::build_result(in, ",", {}, crosswindow::newton_estimate);
    c.made = QDateTime(QDate(2026, 12, 13), QTime(8, 5));
    casefile::Case file;
    file.henssge = in;
    c.case_file = casefile::to_json(file);
    return c;
}

}  // namespace

class ReportTest : public QObject {
    Q_OBJECT

    // In the build folder: the PDFs are read back by poppler, which under Wine is the host's.
    QTemporaryDir dir{QStringLiteral(TEPIDEX_REPORT_ARTEFACTS "/work-XXXXXX")};

private slots:
    void initTestCase() {
        if (poppler_tool(QStringLiteral("pdftotext")).isEmpty() ||
            poppler_tool(QStringLiteral("pdftoppm")).isEmpty()) {
            QSKIP("poppler-utils (pdftotext, pdftoppm) not installed");
        }
    }

    void holds_what_the_window_shows_data() {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<bool>("with_main");
        QTest::addColumn<QString>("says");  // what this case must show, in the window's words
        QTest::newRow("henssge_only")
            << exact_case() << false
            << "Conclusão: morte entre 12/03/2025 17:12 e 12/03/2025 22:49";
        Inputs range = exact_case();
        range.ambient = {18.0, 21.5};
        range.weight = {65.0, 80.0};
        range.condition = "dry_thick_blanket_clothing";
        range.factor = {2.4, 2.4};
        QTest::newRow("ranges_and_table_condition")
            << range << false << "2,4 (Seco, cobertor grosso sobre o corpo vestido)";
        Inputs conditional = exact_case();
        conditional.last_seen_alive = at(12, 19);
        conditional.found_dead = at(13, 5, 30);
        QTest::newRow("conditional_interval")
            << conditional << false << "Intervalo condicional (95 %, dados os momentos informados)";
        Inputs disagree = exact_case();
        disagree.second = nomogram::Reading{at(13, 12), 31.3};
        QTest::newRow("readings_disagree")
            << disagree << false << "Atenção, dados em conflito, sem conclusão";
        Inputs ruled_out = exact_case();
        ruled_out.ticked[1] = ruled_out.ticked[4] = true;
        QTest::newRow("not_applicable")
            << ruled_out << false
            << "O método não se aplica: fonte de calor ou de frio junto ao corpo";
        Inputs near_ambient = exact_case();
        near_ambient.first.rectal = 21.0;
        QTest::newRow("q_at_most_0_2") << near_ambient << false << "O método não se aplica";
        Inputs newton = exact_case();
        newton.second = nomogram::Reading{at(13, 8), 30.2};
        QTest::newRow("newton_comparison")
            << newton << true << "Para comparação, a estimativa de Newton com duas leituras";
    }

    // Built from the window's own result: every input and result line is in the PDF's text
    // exactly as the window shows it, and the plot is there as text-bearing vector drawing.
    void holds_what_the_window_shows() {
        QFETCH(Inputs, inputs);
        QFETCH(bool, with_main);
        QFETCH(QString, says);
        MainWindowModel main;
        main.Form_Load();
        NomogramWindow window([&] { return MainReadings{}; }, kBrazil);
        window.set_inputs(inputs);
        const nomogram::Result& r = window.result();

        report::Content content;
        content.henssge = r;
        content.made = QDateTime(QDate(2026, 12, 13), QTime(8, 5));
        if (with_main) content.newton = report::main_estimate(main, QStringLiteral(","));
        // Kept with the build, with a picture of its first page, for a look.
        const QString stem = QStringLiteral(TEPIDEX_REPORT_ARTEFACTS "/report-") +
                             QLatin1String(QTest::currentDataTag());
        const QString pdf = stem + QStringLiteral(".pdf");
        QCOMPARE(report::write_pdf(pdf, content), std::nullopt);
        const QString text = pdf_text(pdf);
        QVERIFY(!text.isEmpty());

        QStringList expected{
            QStringLiteral("Relatório de estimativa do tempo de morte"),
            QStringLiteral("Feito em 13/12/2026 às 08:05 pelo Tepidex ") + QLatin1String(kVersion),
            QStringLiteral("Forensic Sci. Int. 38 (1988)"),
            // The tables of the corrective factor, each with its paper.
            QStringLiteral("54 (1992) 51–66 (tabela 3)"),
            QStringLiteral("Marshall"),
            QStringLiteral("Madea"),
            // Written by the plot itself: it went in as vector drawing with its text.
            QStringLiteral("Temperatura (°C)"),
            QStringLiteral("Horário"),
            QStringLiteral("Ambiente"),
        };
        if (!r.plot.model_curves.empty()) expected << QStringLiteral("Henssge 1ª");
        QVERIFY2(window.findChild<QLabel*>("verdict")->text().contains(says) ||
                     QString::fromStdString(r.agreement_text + r.conditional_text + r.newton_text)
                         .contains(says) ||
                     window.findChild<QLabel*>("factor_derivation")->text().contains(says),
                 "the case does not show what it is in the table for");
        expected << says;
        for (const std::string& line : r.input_lines) {
            const QString l = QString::fromStdString(line);
            const qsizetype colon = l.indexOf(QStringLiteral(": "));
            expected << l.left(colon) << l.mid(colon + 2);
        }
        for (const char* name :
             {"verdict", "first_hours", "first_interval", "second_hours", "second_interval",
              "agreement", "conditional", "factor_derivation"}) {
            auto* label = window.findChild<QLabel*>(QLatin1String(name));
            if (!label->isHidden() && !label->text().isEmpty()) expected << label->text();
        }
        for (const std::string& why : r.reasons) expected << QString::fromStdString(why);
        if (r.newton) expected << QString::fromStdString(r.newton_text);
        if (with_main) {
            const report::MainEstimate m = report::main_estimate(main, QStringLiteral(","));
            expected << QStringLiteral("Estimativa de Newton com duas leituras (janela principal)")
                     << m.site << m.reference << m.ambient << m.first << m.second << m.first_time
                     << m.second_time << m.death << m.plus30 << m.minus30 << *m.hours;
        }
        for (const QString& e : expected) {
            QVERIFY2(text.contains(words(e)),
                     qPrintable(QStringLiteral("missing: ") + e + QStringLiteral("\nin: ") + text));
        }
        QCOMPARE(text.contains(QStringLiteral("Estimativa de Newton com duas leituras")),
                 r.newton.has_value() || with_main);
        // Without an interval the report says why, in the window's own words.
        if (r.conclusion.kind != nomogram::Conclusion::Kind::Interval) {
            QVERIFY2(text.contains(words(QString::fromStdString(r.conclusion.headline))),
                     r.conclusion.headline.c_str());
        }

        QVERIFY(run_poppler(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                             QStringLiteral("-singlefile"), pdf, stem}));
        QVERIFY(QFile::exists(stem + QStringLiteral(".png")));
    }

    // From the main window with the nomogram window closed: its estimate alone, no plot.
    void main_window_estimate_alone() {
        MainWindowModel main;
        main.Form_Load();
        report::Content content;
        content.made = QDateTime(QDate(2026, 12, 13), QTime(8, 5));
        content.newton = report::main_estimate(main, QStringLiteral(","));
        const QString pdf = dir.filePath(QStringLiteral("principal.pdf"));
        QCOMPARE(report::write_pdf(pdf, content), std::nullopt);
        const QString text = pdf_text(pdf);
        for (const QString& e :
             {QStringLiteral("Hora provável da morte 16:34 - do +1º dia"),
              QStringLiteral("+30% 15:14 - do +1º dia"), QStringLiteral("- 30% 17:53 - do +1º dia"),
              QStringLiteral("Temperatura ambiente 2,2 ºC")}) {
            QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral("\nin: ") + text));
        }
        QVERIFY(!text.contains(QStringLiteral("Nomograma de Henssge")));
        QVERIFY(!text.contains(QStringLiteral("Horário")));
    }

    // Printing paints the same document on the printer: here Qt's PDF printer stands in for
    // the one the print dialog gives.
    void printer_gets_the_same_report() {
        Inputs in = exact_case();
        in.second = nomogram::Reading{at(13, 8), 30.2};
        report::Content content;
        content.henssge = nomogram::build_result(in, ",");
        content.made = QDateTime(QDate(2026, 12, 13), QTime(8, 5));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = dir.filePath(QStringLiteral("impresso.pdf"));
        printer.setOutputFileName(pdf);
        report::Document(content).paint(printer);
        const QString text = pdf_text(pdf);
        for (const std::string& part :
             {content.henssge->conclusion.headline, content.henssge->newton_text,
              content.henssge->agreement_text}) {
            QVERIFY2(text.contains(words(QString::fromStdString(part))), qPrintable(text));
        }
        QVERIFY(text.contains(QStringLiteral("Horário")));
    }

    // The margins are the report's own until the user chooses others in the print dialog;
    // the left edge of the first page's ink shows which ones the page was laid out in.
    void printer_keeps_the_margins_chosen_in_its_dialog() {
        report::Content content;
        content.henssge = nomogram::build_result(exact_case(), ",");
        content.made = QDateTime(QDate(2026, 12, 13), QTime(8, 5));
        constexpr int dpi = 25;
        const auto left_ink = [&](const QString& name) -> int {
            const QString stem = dir.filePath(name);
            if (!run_poppler(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-png"), QStringLiteral("-gray"), QStringLiteral("-r"),
                              QString::number(dpi), QStringLiteral("-singlefile"),
                              stem + QStringLiteral(".pdf"), stem}))
                return -1;
            const QImage page(stem + QStringLiteral(".png"));
            for (int x = 0; x < page.width(); ++x)
                for (int y = 0; y < page.height(); ++y)
                    if (qGray(page.pixel(x, y)) < 128) return x;
            return -1;
        };
        const auto print = [&](const QString& name, std::optional<qreal> chosen_left_mm) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setOutputFileName(dir.filePath(name + QStringLiteral(".pdf")));
            report::set_report_margins(printer);  // before the dialog
            if (chosen_left_mm)                   // what the user chose there
                printer.setPageMargins(QMarginsF(*chosen_left_mm, 5, 5, 5),
                                       QPageLayout::Millimeter);
            report::Document(content).paint(printer);
            return left_ink(name);
        };

        const int ours = print(QStringLiteral("margens-do-relatorio"), std::nullopt);
        const int chosen = print(QStringLiteral("margens-escolhidas"), 40.0);
        QVERIFY(ours > 0);
        const int moved = qRound((40.0 - 5.0) / 25.4 * dpi);
        QVERIFY2(
            qAbs(chosen - ours - moved) <= 2,
            qPrintable(QStringLiteral("ink at %1 px with the report's margins, %2 px with 40 mm")
                           .arg(ours)
                           .arg(chosen)));

        // The saved PDF is laid out in the report's own margins too.
        QCOMPARE(report::write_pdf(dir.filePath(QStringLiteral("margens-pdf.pdf")), content),
                 std::nullopt);
        QVERIFY(qAbs(left_ink(QStringLiteral("margens-pdf")) - ours) <= 1);
    }

    // What makes the report usable in a laudo: the case named first, then the conclusion,
    // the details with hours and minutes and the method's values, a place to sign, the
    // digest of the case file, and every page naming the case, its number among all and
    // the program.
    void identified_report_reads_as_a_laudo() {
#ifdef Q_OS_WIN
        QSKIP("reads poppler's standard output");
#endif
        const report::Content content = content_of(realistic_case());
        const nomogram::Result& r = *content.henssge;
        const QString pdf = QStringLiteral(TEPIDEX_REPORT_ARTEFACTS "/report-laudo.pdf");
        QCOMPARE(report::write_pdf(pdf, content), std::nullopt);
        const QString text = pdf_text(pdf);
        const auto at_in_order = [&](const QStringList& parts) {
            qsizetype from = 0;
            for (const QString& part : parts) {
                const qsizetype i = text.indexOf(words(part), from);
                if (i < 0) return part;
                from = i + 1;
            }
            return QString();
        };
        const QStringList conclusion = report::conclusion_lines(r, QStringLiteral(","));
        QVERIFY(conclusion.first().startsWith(QStringLiteral("Morte entre")));
        const QString missing = at_in_order({
            QStringLiteral("Identificação do caso"),
            QStringLiteral("Laudo / IML 1234/2025"),
            QStringLiteral("BO / processo BO 77/2025 – 1ª DP"),
            QStringLiteral("Perito(s) Dra. Ana Ávila"),
            QStringLiteral("Local do exame IML Central"),
            QStringLiteral("Observações Corpo em decúbito dorsal. Sem fonte de calor próxima."),
            QStringLiteral("Conclusão"),
            conclusion.first(),
            QStringLiteral("Dados do caso"),
            QStringLiteral("Valores usados pelo método"),
            QStringLiteral("Curva: ambiente até 23 °C"),
            QStringLiteral("Limites de 95 %: ±2,8 h, pois Q > 0,5"),
            QStringLiteral("Resultados em detalhe"),
            // The estimate and its limits, with hours and minutes beside each.
            QStringLiteral("Em horas e minutos: 10,0 h (10 h 0"),
            QStringLiteral("± 2,8 h (2 h 48 min); limites de 95 %:"),
            QStringLiteral("Gráfico"),
            QStringLiteral("Figura 1 —"),
            QStringLiteral("Assinatura"),
            // Signed where the report is signed, not where the body was examined.
            QStringLiteral("Local: ____________________, 13/12/2026."),
            QStringLiteral("Dra. Ana Ávila"),
            QStringLiteral("SHA-256 do arquivo do caso"),
            report::case_file_digest(content.case_file),
        });
        QVERIFY2(missing.isEmpty(),
                 qPrintable(missing + QStringLiteral("\nnot in order in: ") + text));
        // The conclusion's hours, as hours and minutes too.
        QVERIFY2(conclusion.first().contains(QRegularExpression(
                     QStringLiteral("de \\d+,\\d h \\(\\d+ h \\d\\d min\\) a \\d+,\\d h "
                                    "\\(\\d+ h \\d\\d min\\) antes da 1ª leitura"))),
                 qPrintable(conclusion.first()));

        const int pages = page_count(pdf);
        QVERIFY(pages >= 2);
        int plot_page = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString on_page = page_text(pdf, page);
            for (const QString& footer : {QStringLiteral("Laudo / IML 1234/2025"),
                                          QStringLiteral("página %1 de %2").arg(page).arg(pages),
                                          QStringLiteral("Tepidex ") + QLatin1String(kVersion)}) {
                QVERIFY2(on_page.contains(footer),
                         qPrintable(QString::number(page) + ": " + footer));
            }
            if (on_page.contains(QStringLiteral("Gráfico"))) {
                plot_page = page;
                // The picture and its caption on the page of its heading.
                QVERIFY(on_page.contains(QStringLiteral("Temperatura (°C)")));
                QVERIFY(on_page.contains(QStringLiteral("Figura 1 —")));
            }
        }
        QVERIFY(plot_page > 0);
        // Without signs, only the nomogram's sources: not the compound method's series.
        QVERIFY(!text.contains(QStringLiteral("Int. J. Legal Med. 113 (2000)")));
        // The identification opens page 1 with the conclusion.
        QVERIFY(page_text(pdf, 1).contains(words(conclusion.first())));
        QVERIFY(run_poppler(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                             pdf, QStringLiteral(TEPIDEX_REPORT_ARTEFACTS "/report-laudo")}));
    }

    // The note on the method names its limits in the user's separator, as the results do.
    void method_note_in_the_users_separator() {
#ifdef Q_OS_WIN
        QSKIP("reads poppler's standard output");
#endif
        report::Content content = content_of(realistic_case());
        content.henssge = nomogram::build_result(realistic_case(), ".");
        content.separator = QStringLiteral(".");
        const QString pdf = dir.filePath(QStringLiteral("point.pdf"));
        QCOMPARE(report::write_pdf(pdf, content), std::nullopt);
        const QString text = pdf_text(pdf);
        const qsizetype note = text.indexOf(QStringLiteral("Sobre o método"));
        QVERIFY(note >= 0);
        const QString about = text.mid(note);
        for (const std::string& limit :
             {nomogram::limits_span_text("."), nomogram::lowest_q_text(".")})
            QVERIFY2(about.contains(words(QString::fromStdString(limit))), limit.c_str());
        QVERIFY(!about.contains(QStringLiteral("0,2")));
        QVERIFY(!about.contains(QStringLiteral("2,8")));
    }

    // Wherever the text before them ends on a page, the plot stays on one page with its
    // heading and caption, and the closing from its heading to the end: notes of 0 to 48
    // lines move them down the page, over more than the plot's height.
    void sections_stay_whole_wherever_they_fall() {
#ifdef Q_OS_WIN
        QSKIP("reads poppler's standard output");
#endif
        const QString pdf = QStringLiteral(TEPIDEX_REPORT_ARTEFACTS "/report-sections.pdf");
        for (int lines = 0; lines <= 48; lines += 3) {
            Inputs in = realistic_case();
            for (int i = 0; i < lines; ++i)
                in.identification.notes += "\nLinha " + std::to_string(i);
            QCOMPARE(report::write_pdf(pdf, content_of(in)), std::nullopt);
            const QStringList pages = tool_output(QStringLiteral("pdftotext"),
                                                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                   pdf, QStringLiteral("-")})
                                          .split(QLatin1Char('\f'));
            const auto page_of = [&](const QString& text) {
                for (qsizetype i = 0; i < pages.size(); ++i)
                    if (words(pages[i]).contains(text)) return i;
                return qsizetype(-1);
            };
            const QString where = QStringLiteral("with %1 lines of notes").arg(lines);
            const qsizetype plot = page_of(QStringLiteral("Gráfico"));
            QVERIFY2(plot >= 0, qPrintable(where));
            QVERIFY2(page_of(QStringLiteral("Temperatura (°C)")) == plot, qPrintable(where));
            QVERIFY2(page_of(QStringLiteral("Figura 1 —")) == plot, qPrintable(where));
            const qsizetype closing = page_of(QStringLiteral("Assinatura"));
            QVERIFY2(closing >= 0, qPrintable(where));
            QVERIFY2(page_of(QStringLiteral("SHA-256 do arquivo do caso")) == closing,
                     qPrintable(where));
        }
    }

    // The report is PDF/A-1, which has no transparency: a translucent fill would come out in
    // full colour there and hide the grid and the curves under it. The plot's fills (each
    // reading's span, the ambient's band) come out as the light colours the window shows.
    void plot_fills_stay_light_in_the_pdf() {
#ifdef Q_OS_WIN
        QSKIP("reads poppler's standard output");
#endif
        Inputs in = realistic_case();
        in.ambient = {18.0, 21.5};
        const report::Content content = content_of(in);
        QVERIFY(content.henssge->conclusion.kind == nomogram::Conclusion::Kind::Interval);
        const QString pdf = dir.filePath(QStringLiteral("preenchimentos.pdf"));
        QCOMPARE(report::write_pdf(pdf, content), std::nullopt);
        int plot_page = 0;
        for (int page = 1; page <= page_count(pdf) && plot_page == 0; ++page) {
            if (page_text(pdf, page).contains(QStringLiteral("Temperatura (°C)"))) plot_page = page;
        }
        QVERIFY(plot_page > 0);
        const QString stem = QStringLiteral(TEPIDEX_REPORT_ARTEFACTS "/report-fills");
        const QString page = QString::number(plot_page);
        QVERIFY(run_poppler(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                             QStringLiteral("-f"), page, QStringLiteral("-l"), page,
                             QStringLiteral("-singlefile"), pdf, stem}));
        const QImage image(stem + QStringLiteral(".png"));
        QVERIFY(!image.isNull());
        const auto count = [&](QColor c) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor p = image.pixelColor(x, y);
                    n += std::abs(p.red() - c.red()) <= 10 &&
                         std::abs(p.green() - c.green()) <= 10 &&
                         std::abs(p.blue() - c.blue()) <= 10;
                }
            }
            return n;
        };
        // Full orange, violet and green: only thin lines and swatches (the band alone would be
        // some 15000 pixels), never a fill.
        const int orange = count(QColor(255, 160, 60)), violet = count(QColor(150, 90, 210)),
                  green = count(QColor(20, 140, 60));
        // Orange at about a third over white, green at a sixth: the first reading's span, the
        // ambient's band.
        const int light_orange = count(QColor(255, 225, 194)),
                  light_green = count(QColor(214, 235, 221));
        QVERIFY2(
            orange < 50 && violet < 50 && green < 2000 && light_orange > 40 && light_green > 300,
            qPrintable(QStringLiteral("orange %1, light %2; violet %3; green %4, light %5")
                           .arg(orange)
                           .arg(light_orange)
                           .arg(violet)
                           .arg(green)
                           .arg(light_green)));
    }

    // Without a result there is no interval to present: the conclusion says why, and the
    // windows' interval texts stay in the details only.
    void no_interval_where_there_is_no_result_data() {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QString>("says");
        Inputs ruled_out = realistic_case();
        ruled_out.ticked[1] = true;
        QTest::newRow("ruled_out") << ruled_out << "O método não se aplica";
        Inputs near_ambient = realistic_case();
        near_ambient.first.rectal = 21.0;
        near_ambient.second.reset();
        QTest::newRow("q_at_most_0_2") << near_ambient << "O método dá só um tempo mínimo";
        Inputs conflict = realistic_case();
        conflict.second = nomogram::Reading{at(13, 12), 31.3};
        QTest::newRow("conflict") << conflict << "Atenção, dados em conflito, sem conclusão";
    }
    void no_interval_where_there_is_no_result() {
        QFETCH(Inputs, inputs);
        QFETCH(QString, says);
        const QString pdf = dir.filePath(QLatin1String(QTest::currentDataTag()) + ".pdf");
        QCOMPARE(report::write_pdf(pdf, content_of(inputs)), std::nullopt);
        const QString text = pdf_text(pdf);
        const qsizetype from = text.indexOf(QStringLiteral("Conclusão"));
        const qsizetype to = text.indexOf(QStringLiteral("Nomograma de Henssge"), from);
        QVERIFY(from >= 0 && to > from);
        const QString conclusion = text.mid(from, to - from);
        QVERIFY2(conclusion.contains(words(says)), qPrintable(conclusion));
        QVERIFY2(!conclusion.contains(QStringLiteral("Morte entre")), qPrintable(conclusion));
        QVERIFY2(!conclusion.contains(QStringLiteral("Morte antes")), qPrintable(conclusion));
    }

    // What the examiner typed is printed as typed: markup and entities show as characters,
    // and a picture named in the notes is not fetched into the report.
    void typed_text_is_shown_not_read_as_markup() {
#ifdef Q_OS_WIN
        QSKIP("reads poppler's standard output");
#endif
        const QString picture = dir.filePath(QStringLiteral("foto.png"));
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(picture));
        Inputs in = realistic_case();
        in.identification.notes = "<b>negrito</b> &amp; <img src=\"" +
                                  QUrl::fromLocalFile(picture).toString().toStdString() + "\">";
        in.identification.examiners = "<i>Dr. X</i> & Dra. Y";
        in.identification.place = "<img src=\"" + picture.toStdString() + "\">";
        const QString pdf = dir.filePath(QStringLiteral("marcas.pdf"));
        QCOMPARE(report::write_pdf(pdf, content_of(in)), std::nullopt);
        const QString text = pdf_text(pdf);
        for (const QString& literal :
             {QStringLiteral("<b>negrito</b> &amp; <img src=\""),
              QStringLiteral("<i>Dr. X</i> & Dra. Y"), QStringLiteral("<img src=\"") + picture}) {
            QVERIFY2(text.contains(literal), qPrintable(literal + QStringLiteral("\nin: ") + text));
        }
        const QString images =
            tool_output(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(!images.isEmpty());                                     // the header, at least
        QCOMPARE(images.trimmed().split(QLatin1Char('\n')).size(), 2);  // header and rule only
    }

    // The signs at the scene reach the report: each finding with its bound, and the interval
    // they make with the nomogram and the moments.
    void signs_at_the_scene_in_the_report() {
#ifdef Q_OS_WIN
        QSKIP("reads poppler's standard output");
#endif
        Inputs in = exact_case();
        in.signs = {{"rigor_reestablishment", "positive", at(13, 2)},
                    {"electrical_mouth", "negative", at(13, 1)}};
        const report::Content content = content_of(in);
        QVERIFY(content.henssge->signs.has_value());
        const QString pdf = dir.filePath(QStringLiteral("sinais.pdf"));
        QCOMPARE(report::write_pdf(pdf, content), std::nullopt);
        const QString text = pdf_text(pdf).simplified();
        for (const QString& expected :
             {QStringLiteral("Sinais no local"), QStringLiteral("Restabelecimento da rigidez"),
              QStringLiteral("Excitabilidade elétrica no canto da boca"),
              QStringLiteral("13/03/2025 02:00"),
              // Re-established rigor at 02:00: death not more than 8 h before it.
              QStringLiteral("12/03/2025 18:00"),
              // No excitability at the mouth at 01:00: death at least 3 h before it.
              QStringLiteral("12/03/2025 22:00")}) {
            QVERIFY2(text.contains(expected),
                     qPrintable(expected + QStringLiteral("\nin: ") + text));
        }
        // The chart of the bounds follows the table, drawn as vectors (its own letters are in
        // the text), figure 1 before the plot's figure 2.
        const qsizetype table = text.indexOf(QStringLiteral("Sinais no local"));
        const qsizetype axis = text.indexOf(QStringLiteral("Momento da morte"), table);
        const qsizetype chart = text.indexOf(QStringLiteral("Figura 1 —"), table);
        const qsizetype plot = text.indexOf(QStringLiteral("Figura 2 —"), chart);
        QVERIFY2(table >= 0 && axis > table && chart > axis && plot > chart, qPrintable(text));
        QVERIFY(text.indexOf(QStringLiteral("Figura 3")) < 0);
        // The signs' method is cited among the sources about the method, with its series.
        const qsizetype about = text.indexOf(QStringLiteral("Sobre o método"));
        const qsizetype cited =
            text.indexOf(QStringLiteral("Int. J. Legal Med. 113 (2000) 320–331"), about);
        QVERIFY2(about > 0 && cited > about && cited < text.indexOf(QStringLiteral("Assinatura")),
                 qPrintable(text.mid(about)));
        QVERIFY(run_poppler(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                             pdf, QStringLiteral(TEPIDEX_REPORT_ARTEFACTS "/report-signs")}));
    }

    // With the method ruled out, Newton's time of death is the only one left in the pages: it
    // is greyed and said to be a reference, like the nomogram's own numbers, also when signs
    // that contradict each other turn the conclusion into a warning.
    void ruled_out_method_keeps_newton_as_a_reference_data() {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<bool>("reference");
        Inputs applies = realistic_case();
        applies.found_dead.reset();
        QTest::newRow("applies") << applies << false;
        Inputs ruled_out = applies;
        ruled_out.ticked[1] = true;
        QTest::newRow("exclusion") << ruled_out << true;
        Inputs contradicting = ruled_out;
        contradicting.signs = {{"rigor_reestablishment", "positive", at(13, 4)},
                               {"lividity_maximum", "positive", at(12, 22)},
                               {"rigor_maximum", "positive", at(12, 21, 30)}};
        QTest::newRow("exclusion_and_contradicting_signs") << contradicting << true;
    }
    void ruled_out_method_keeps_newton_as_a_reference() {
#ifdef Q_OS_WIN
        QSKIP("reads poppler's standard output");
#endif
        QFETCH(Inputs, inputs);
        QFETCH(bool, reference);
        const report::Content content = content_of(inputs);
        QVERIFY(content.henssge->newton);
        const QString stem =
            dir.filePath(QStringLiteral("newton-") + QLatin1String(QTest::currentDataTag()));
        const QString pdf = stem + QStringLiteral(".pdf");
        QCOMPARE(report::write_pdf(pdf, content), std::nullopt);
        const QString text = pdf_text(pdf);
        const QString newton = words(QString::fromStdString(content.henssge->newton_text));
        QVERIFY(text.contains(newton));
        QCOMPARE(
            text.contains(QStringLiteral("Apenas referência, o método não se aplica. ") + newton),
            reference);
        // Its letters: grey where it is a reference, black where the method applies.
        bool seen = false;
        for (int page = 1; page <= page_count(pdf) && !seen; ++page) {
            for (const Word& w : page_words(pdf, page)) {
                if (w.text != QStringLiteral("volta")) continue;  // "morte por volta de …"
                const int ink = darkest(page_image(pdf, page, stem), w.box);
                QVERIFY2(reference ? ink > 90 && ink < 200 : ink < 60,
                         qPrintable(QString::number(ink)));
                seen = true;
                break;
            }
        }
        QVERIFY(seen);
        if (!inputs.signs.empty()) {
            // Every finding that crosses is named, not only the extreme pair.
            for (const char* finding :
                 {"Restabelecimento da rigidez", "Intensidade máxima dos livores",
                  "Rigidez máxima: máxima"}) {
                QVERIFY2(text.contains(QString::fromUtf8(finding)),
                         qPrintable(finding + QStringLiteral(" in: ") + text));
            }
            QVERIFY(text.contains(QStringLiteral("também se cruzam")));
        }
    }

    // A case number typed long wraps or is cut short in its own part of the footer: no word of
    // the footer overprints another, and the page number reads whole on every page.
    void long_case_number_keeps_the_footer_apart() {
#ifdef Q_OS_WIN
        QSKIP("reads poppler's standard output");
#endif
        Inputs in = realistic_case();
        in.identification.case_number =
            "IML-2025/0001234567890123456789 Laudo complementar 987654321/2025 da 1ª Delegacia "
            "de Homicídios e Proteção à Pessoa, requisição 4455/2025";
        // The rest of a laudo that fills pages: kept with the build, for a look at them.
        in.identification.examiners = "Dra. Ana Ávila, Dr. Davi Reis; Dra. Lia Moraes";
        in.ticked[1] = true;
        in.signs = {{"rigor_reestablishment", "positive", at(13, 4)},
                    {"lividity_maximum", "positive", at(12, 22)},
                    {"rigor_maximum", "positive", at(12, 21, 30)}};
        const QString pdf = QStringLiteral(TEPIDEX_REPORT_ARTEFACTS "/report-long-number.pdf");
        QCOMPARE(report::write_pdf(pdf, content_of(in)), std::nullopt);
        const int pages = page_count(pdf);
        QVERIFY(pages >= 2);
        for (int page = 1; page <= pages; ++page) {
            QVERIFY2(page_text(pdf, page).contains(
                         QStringLiteral("página %1 de %2").arg(page).arg(pages)),
                     qPrintable(page_text(pdf, page)));
            // The footer lies below the text, in the page's last 40 points (A4: 842).
            QList<Word> footer;
            for (const Word& w : page_words(pdf, page)) {
                if (w.box.top() > 842 - 40) footer.push_back(w);
            }
            QVERIFY(footer.size() >= 5);  // the case, "página N de M", the program
            for (qsizetype i = 0; i < footer.size(); ++i) {
                for (qsizetype j = i + 1; j < footer.size(); ++j) {
                    // A hair less than each box: touching is not overprinting.
                    const QRectF a = footer[i].box.adjusted(0.3, 0.3, -0.3, -0.3);
                    const QRectF b = footer[j].box.adjusted(0.3, 0.3, -0.3, -0.3);
                    QVERIFY2(!a.intersects(b),
                             qPrintable(footer[i].text + QStringLiteral(" / ") + footer[j].text));
                }
            }
        }
    }

    // The closing: a signing place left to fill in (the examination's place is another), and
    // one line to sign on for each examiner the identification names, with the name under it.
    void one_signature_line_per_examiner_data() {
        QTest::addColumn<QString>("examiners");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("three") << QStringLiteral("Dra. Ana Ávila, Dr. Davi Reis; Dra. Lia Moraes")
                               << QStringList{QStringLiteral("Dra. Ana Ávila"),
                                              QStringLiteral("Dr. Davi Reis"),
                                              QStringLiteral("Dra. Lia Moraes")};
        QTest::newRow("one") << QStringLiteral("Dra. Ana Ávila")
                             << QStringList{QStringLiteral("Dra. Ana Ávila")};
        QTest::newRow("none") << QString() << QStringList{QStringLiteral("Perito")};
    }
    void one_signature_line_per_examiner() {
#ifdef Q_OS_WIN
        QSKIP("reads poppler's standard output");
#endif
        QFETCH(QString, examiners);
        QFETCH(QStringList, names);
        Inputs in = realistic_case();
        in.identification.examiners = examiners.toStdString();
        in.identification.place = "Sala de necropsia 3";
        const QString pdf =
            dir.filePath(QStringLiteral("assinatura-") + QLatin1String(QTest::currentDataTag()) +
                         QStringLiteral(".pdf"));
        QCOMPARE(report::write_pdf(pdf, content_of(in)), std::nullopt);
        const QString text = pdf_text(pdf);
        const QString closing = text.mid(text.indexOf(QStringLiteral("Assinatura")));
        QVERIFY2(closing.startsWith(
                     QStringLiteral("Assinatura Local: ____________________, 13/12/2026.")),
                 qPrintable(closing));
        QVERIFY(!closing.contains(QStringLiteral("Sala de necropsia")));
        static const QRegularExpression line(
            QStringLiteral("_{40,} (.+?)(?= _{40,}| Verificação|$)"));
        QStringList signed_by;
        for (auto it = line.globalMatch(closing); it.hasNext();) signed_by << it.next().captured(1);
        QCOMPARE(signed_by, names);
    }

    // PDF/A-1b with its metadata, every font embedded.
    void archival_pdf_with_metadata_and_embedded_fonts() {
#ifdef Q_OS_WIN
        QSKIP("reads poppler's standard output");
#endif
        const QString pdf = dir.filePath(QStringLiteral("arquivo.pdf"));
        QCOMPARE(report::write_pdf(pdf, content_of(realistic_case())), std::nullopt);
        const QString info = tool_output(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1\\.4"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral(
                     "Title:\\s+Relatório de estimativa do tempo de morte — laudo 1234/2025"))),
                 qPrintable(info));
        QVERIFY2(
            info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Tepidex ") +
                                             QRegularExpression::escape(QLatin1String(kVersion)))),
            qPrintable(info));
        const QString meta = tool_output(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
        QVERIFY2(meta.contains(QStringLiteral("pdfaid:part")) && meta.contains(QStringLiteral("1")),
                 qPrintable(meta));
        QVERIFY2(meta.contains(QStringLiteral("pdfaid:conformance")), qPrintable(meta));
        QVERIFY2(meta.contains(QStringLiteral("laudo 1234/2025")), qPrintable(meta));
        // The examiners as the authors, the case as the subject.
        const auto xmp_text = [](const QString& packet, const QString& element) {
            QXmlStreamReader xml(packet.mid(packet.indexOf(QStringLiteral("<x:xmpmeta"))));
            QString found;
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement &&
                    xml.qualifiedName() == element) {
                    while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::StartElement &&
                                             xml.name() == QStringLiteral("li"))) {
                    }
                    found = xml.readElementText();
                }
            }
            return xml.hasError() ? QStringLiteral("XML error: ") + xml.errorString() : found;
        };
        QCOMPARE(xmp_text(meta, QStringLiteral("dc:creator")), QStringLiteral("Dra. Ana Ávila"));
        QCOMPARE(xmp_text(meta, QStringLiteral("dc:description")),
                 QStringLiteral("Laudo / IML 1234/2025"));
        // Typed markup and control characters keep the packet well-formed XML: the name reads
        // back as typed, less what XML cannot hold.
        Inputs marked = realistic_case();
        marked.identification.examiners = "Dr. <b>Ávila</b> & \x01Souza";
        const QString marked_pdf = dir.filePath(QStringLiteral("arquivo-marcado.pdf"));
        QCOMPARE(report::write_pdf(marked_pdf, content_of(marked)), std::nullopt);
        QCOMPARE(
            xmp_text(tool_output(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), marked_pdf}),
                     QStringLiteral("dc:creator")),
            QStringLiteral("Dr. <b>Ávila</b> & Souza"));
        const QStringList fonts =
            tool_output(QStringLiteral("pdffonts"), {pdf}).trimmed().split(QLatin1Char('\n'));
        QVERIFY2(fonts.size() > 2, qPrintable(fonts.join('\n')));
        // name, type, encoding, then "emb sub uni" as yes/no
        for (const QString& font : fonts.mid(2)) {
            const QStringList cols = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(cols.size() >= 4 && cols[cols.size() - 5] == QStringLiteral("yes"),
                     qPrintable(font));
        }
    }

    // Hostile text in an identification field changes that field's line only: the figures
    // stay in their places, the digits in their order, and the XMP packet stays XML.
    void hostile_identification_changes_only_its_own_line_data() {
        QTest::addColumn<int>("field");  // 0 case number, 1 record, 2 examiners, 3 place, 4 notes
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QString>("shown");   // in the text, where the field is
        QTest::addColumn<QString>("absent");  // nowhere in the text
        QTest::newRow("the plot's mark in the notes")
            << 4 << QByteArray("\u2063plot\u2063") << "Observações plot"
            << "";
        QTest::newRow("the chart's mark in the notes")
            << 4 << QByteArray("a \u2063signs\u2063 b") << "Observações a signs b"
            << "";
        QTest::newRow("an override in the case number")
            << 0 << QByteArray("\u202e2025/4321") << "Laudo / IML 2025/4321"
            << "1234/5202";
        QTest::newRow("an embedding and isolates in the record")
            << 1 << QByteArray("\u202bBO 77\u202c/\u2067\u05d0\u2069 12") << "BO / processo BO 77/"
            << "";
        QTest::newRow("an override left open in the place")
            << 3 << QByteArray("sala \u202e12") << "Local do exame sala 12"
            << "sala 21";
        QTest::newRow("controls and non-characters in the case number") << 0
                                                                        << QByteArray(
                                                                               "12\x01\x1b"
                                                                               "34\uffff\ufffe")
                                                                        << "Laudo / IML 12"
                                                                        << "";
        QTest::newRow("a surrogate in UTF-8 and a form feed among the examiners")
            << 2 << QByteArray("Ana \xed\xa0\x80 \x0c \ufffe Bia") << "Perito(s) Ana"
            << "";
    }
    void hostile_identification_changes_only_its_own_line() {
#ifdef Q_OS_WIN
        QSKIP("reads poppler's standard output");
#endif
        QFETCH(int, field);
        QFETCH(QByteArray, typed);
        QFETCH(QString, shown);
        QFETCH(QString, absent);
        Inputs in = realistic_case();
        in.signs = {{"rigor_reestablishment", "positive", at(13, 2)}};
        std::string* const fields[] = {&in.identification.case_number, &in.identification.record,
                                       &in.identification.examiners, &in.identification.place,
                                       &in.identification.notes};
        *fields[field] = typed.toStdString();
        const QString pdf = dir.filePath(QStringLiteral("hostil.pdf"));
        QCOMPARE(report::write_pdf(pdf, content_of(in)), std::nullopt);
        const QString text = pdf_text(pdf);
        QVERIFY2(text.contains(shown), qPrintable(text));
        if (!absent.isEmpty()) QVERIFY2(!text.contains(absent), qPrintable(text));
        // Each picture under its own heading, after the identification: the chart's axis after
        // the signs' table, the plot's after "Gráfico".
        const qsizetype notes = text.indexOf(QStringLiteral("Conclusão"));
        const qsizetype signs = text.indexOf(QStringLiteral("Sinais no local"));
        const qsizetype chart = text.indexOf(QStringLiteral("Momento da morte"));
        const qsizetype heading = text.indexOf(QStringLiteral("Gráfico"));
        const qsizetype plot = text.indexOf(QStringLiteral("Temperatura (°C)"));
        QVERIFY2(notes > 0 && signs > notes && chart > signs && heading > chart && plot > heading,
                 qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Temperatura (°C)")), 1);
        // The packet parses as XML, whatever the fields held.
        const QString meta = tool_output(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
        const qsizetype start = meta.indexOf(QStringLiteral("<x:xmpmeta"));
        QVERIFY2(start >= 0, qPrintable(meta));
        QXmlStreamReader xml(meta.mid(start));
        while (!xml.atEnd()) xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString() + QStringLiteral("\n") + meta));
    }

    // The digest is of the file's bytes as they are, and a case that no file holds says so
    // instead of giving one.
    void verification_line_follows_the_file() {
#ifdef Q_OS_WIN
        QSKIP("reads poppler's standard output");
#endif
        report::Content content = content_of(realistic_case());
        content.case_file = QByteArray("{\r\n  \"as\": \"on disk\"\r\n}");
        const QString saved_pdf = dir.filePath(QStringLiteral("salvo.pdf"));
        QCOMPARE(report::write_pdf(saved_pdf, content), std::nullopt);
        QVERIFY(pdf_text(saved_pdf).contains(report::case_file_digest(content.case_file)));
        content.case_unsaved = true;
        const QString unsaved_pdf = dir.filePath(QStringLiteral("nao-salvo.pdf"));
        QCOMPARE(report::write_pdf(unsaved_pdf, content), std::nullopt);
        const QString text = pdf_text(unsaved_pdf);
        QVERIFY2(text.contains(QStringLiteral("O caso deste relatório não foi salvo")),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("SHA-256")));
        QVERIFY(!text.contains(report::case_file_digest(content.case_file)));
    }

    void unwritable_place_leaves_nothing() {
        report::Content content;
        content.henssge = nomogram::build_result(exact_case(), ",");
        content.made = QDateTime::currentDateTime();
        const QString nowhere = dir.filePath(QStringLiteral("não/existe/relatorio.pdf"));
        const std::optional<QString> why = report::write_pdf(nowhere, content);
        QVERIFY(why);
        QVERIFY(why->startsWith(QStringLiteral("O relatório não foi salvo")));
        QVERIFY(!QFile::exists(nowhere));
    }

#ifdef __linux__
    // A write that fails part-way (a size limit here, a full disk alike): the earlier file
    // stays as it was and no part of the new one is left.
    void failed_write_keeps_the_earlier_file() {
        QTemporaryDir here;
        const QString path = here.filePath(QStringLiteral("relatorio.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("antigo");
        }
        report::Content content;
        content.henssge = nomogram::build_result(exact_case(), ",");
        content.made = QDateTime::currentDateTime();
        std::optional<QString> why;
        casefile::samples::with_file_size_limit(4096,
                                                [&] { why = report::write_pdf(path, content); });
        QVERIFY(why);
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("antigo"));
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
#endif
};

QTEST_MAIN(ReportTest)
#include "report_test.moc"
