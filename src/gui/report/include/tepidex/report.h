// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

#include "tepidex/main_window_model.h"
#include "tepidex/nomogram_case.h"

class QPagedPaintDevice;

// The case report, in Brazilian Portuguese: what was entered, what the windows show and how
// it was obtained. Every number and text comes from what the windows show (the nomogram's
// Result, the main window's captions), never from a computation of its own.
namespace tepidex::report {

// The main window's two-reading Newton estimate, as its captions show it.
struct MainEstimate {
    QString site, reference;          // "Temperatura retal", "37,7 º C"
    QString ambient, first, second;   // "2,2 ºC"
    QString first_time, second_time;  // "21:0 - do 1º dia"
    QString death, plus30, minus30;   // "16:34 - do +1º dia"
    std::optional<QString> hours;     // from death to the first reading: "9,9 h"
};
// `separator` is the user's decimal separator, as the main window shows numbers.
MainEstimate main_estimate(const MainWindowModel& form, const QString& separator);

struct Content {
    std::optional<nomogram::Result> henssge;  // with the case's identification in its inputs
    std::optional<MainEstimate> newton;
    // What the window shows beside the result without withholding it (moments in an order
    // that cannot be, a weight outside the tables): printed beside the conclusion.
    QStringList warnings;
    QDateTime made;  // when the report was made
    // The exact bytes of the case's file as it is on disk (as opened, or as last saved): the
    // report gives their SHA-256, so the file attached to the process can be matched to it.
    // Empty: no verification line.
    QByteArray case_file;
    // The case as reported is not the one in any file (never saved, or changed since): the
    // report says so plainly and gives no verification line.
    bool case_unsaved = false;
    // The user's decimal separator, as the windows show numbers; the report's own figures
    // (hours and minutes, the method's values) use it too.
    QString separator = QStringLiteral(",");
};

// The hexadecimal SHA-256 of a case file's bytes, as the report's verification line gives it.
QString case_file_digest(const QByteArray& case_file);

// The "Conclusão" of the report, one paragraph a line: the same conclusion the window shows.
QStringList conclusion_lines(const nomogram::Result& result, const QString& separator);

// The report as a document; the plot in it is drawn as vector graphics when painted.
class Document {
public:
    explicit Document(Content content);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Paints every page on a PDF writer or a printer, inside the device's page margins.
    void paint(QPagedPaintDevice& device) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Gives `device` the margins a report is laid out in. A printer gets them before its dialog,
// where the user may choose others; QTextDocument adds 2 cm of its own inside them.
void set_report_margins(QPagedPaintDevice& device);

// Writes the report as PDF/A-1b at `path`, atomically (fonts embedded; title with the case
// number, creator with the program and version). Gives the Portuguese message on failure;
// the file at `path` is then as it was.
std::optional<QString> write_pdf(const QString& path, const Content& content);

}  // namespace tepidex::report
