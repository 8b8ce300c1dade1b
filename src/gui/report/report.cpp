// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/report.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObjectInterface>

#include <algorithm>

#include "tepidex/nomogram_plot.h"
#include "tepidex/case_file.h"
#include "tepidex/version.h"

namespace tepidex::report {
namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
QString esc(const QString& s) {
    return s.toHtmlEscaped();
}
QString esc(const std::string& s) {
    return esc(qs(s));
}

// The plot as an object in the text, drawn with the page's own painter, so that a PDF gets
// its lines and letters, not a picture of them.
constexpr int kPlotObject = QTextFormat::UserObject + 1;
constexpr QSizeF kPlotPoints{480.0, 270.0};  // on the page, in points
// Drawn in a frame of this size with a face of this many pixels (9 points on the page),
// then scaled onto the page.
constexpr QSizeF kPlotLayout{960.0, 540.0};
constexpr int kPlotFontPixels = 18;

class PlotObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    PlotObject(const nomogram::Plot& plot, QFont font) : plot_(plot), font_(std::move(font)) {
        font_.setPixelSize(kPlotFontPixels);
    }

    // Its size on the page, at most the width of the text, in the layout's device units.
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat&) override {
        const QPaintDevice* device = doc->documentLayout()->paintDevice();
        const qreal dpi = device ? device->logicalDpiX() : 96.0;
        const QTextFrameFormat frame = doc->rootFrame()->frameFormat();
        const qreal room = doc->pageSize().width() - frame.leftMargin() - frame.rightMargin() -
                           2 * frame.padding() - 2 * frame.border();
        qreal width = kPlotPoints.width() * dpi / 72.0;
        if (room > 0) width = std::min(width, room);
        return {width, width * kPlotPoints.height() / kPlotPoints.width()};
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat&) override {
        painter->save();
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / kPlotLayout.width(), rect.height() / kPlotLayout.height());
        nomogram::paint_plot(*painter, QRectF(QPointF(), kPlotLayout), plot_, font_);
        painter->restore();
    }

private:
    const nomogram::Plot& plot_;
    QFont font_;
};

QString row(const QString& label, const QString& value) {
    return QStringLiteral("<tr><td class='k'>%1</td><td>%2</td></tr>").arg(label, value);
}
QString paragraph(const std::string& text, const char* cls = "") {
    if (text.empty()) return {};
    return QStringLiteral("<p class='%1'>%2</p>").arg(QLatin1String(cls), esc(text));
}

QString inputs_html(const nomogram::Result& r) {
    QString rows;
    for (const std::string& line : r.input_lines) {
        const std::size_t colon = line.find(": ");
        rows += colon == std::string::npos
                    ? row(esc(line), QString())
                    : row(esc(line.substr(0, colon)), esc(line.substr(colon + 2)));
    }
    return QStringLiteral("<h2>Dados do caso</h2><table>%1</table>").arg(rows);
}

QString results_html(const nomogram::Result& r) {
    QString html = QStringLiteral("<h2>Resultado</h2>");
    html += paragraph(r.verdict, r.applicable ? "verdict" : "warn");
    if (!r.applicable && !r.reasons.empty()) {
        html += QStringLiteral("<p>O resultado não é aplicável, ou não há resultado, por:</p><ul>");
        for (const std::string& why : r.reasons)
            html += QStringLiteral("<li>%1</li>").arg(esc(why));
        html += QStringLiteral("</ul>");
    }
    html += paragraph("1ª leitura: " + r.first.hours_text);
    html += paragraph(r.first.interval_text);
    if (r.second) {
        html += paragraph("2ª leitura: " + r.second->hours_text);
        html += paragraph(r.second->interval_text);
    }
    html += paragraph(r.agreement_text, r.readings_disagree ? "warn" : "");
    html += paragraph(r.conditional_text);
    if (r.newton) {
        html += QStringLiteral("<h3>Estimativa de Newton com duas leituras (comparação)</h3>");
        html += paragraph(r.newton_text);
    }
    return html;
}

QString newton_html(const MainEstimate& m) {
    QString rows = row(QStringLiteral("Local da aferição"), esc(m.site)) +
                   row(QStringLiteral("T0 de referência"), esc(m.reference)) +
                   row(QStringLiteral("Temperatura ambiente"), esc(m.ambient)) +
                   row(QStringLiteral("1ª aferição"),
                       esc(m.first) + QStringLiteral(" — ") + esc(m.first_time)) +
                   row(QStringLiteral("2ª aferição"),
                       esc(m.second) + QStringLiteral(" — ") + esc(m.second_time));
    if (m.hours) rows += row(QStringLiteral("Da morte à 1ª aferição"), esc(*m.hours));
    rows += row(QStringLiteral("Hora provável da morte"), esc(m.death)) +
            row(QStringLiteral("+30%"), esc(m.plus30)) +
            row(QStringLiteral("- 30%"), esc(m.minus30));
    return QStringLiteral(
               "<h2>Estimativa de Newton com duas leituras (janela principal)</h2>"
               "<p>Lei do resfriamento de Newton ajustada às duas aferições da janela principal, "
               "com a faixa de ±30 %. É uma estimativa para comparação, não um intervalo de "
               "confiança.</p><table>%1</table>")
        .arg(rows);
}

const char kMethodNote[] =
    "<h2>Sobre o método</h2>"
    "<p>O nomograma de Henssge estima o tempo desde a morte a partir de uma temperatura retal: "
    "a curva de resfriamento em dupla exponencial de Marshall e Hoare, com a constante de "
    "resfriamento de Henssge, que depende do peso do corpo multiplicado por um fator corretivo "
    "para roupas, coberturas e ambiente. Os limites de 95 % (de ±2,8 h a ±7 h) valem para "
    "condições de resfriamento constantes desde a morte. O método não deve ser usado quando "
    "alguma das condições de exclusão está presente, e com Q ≤ 0,2 (o corpo perto da "
    "temperatura ambiente) dá apenas um tempo mínimo. Com faixas de valores, os limites são a "
    "união dos limites de cada combinação. O intervalo condicional restringe a estimativa aos "
    "momentos em que a pessoa foi vista com vida e encontrada morta. A estimativa de Newton com "
    "duas leituras serve só para comparação. O resultado é uma estimativa, a ser avaliada pelo "
    "perito com os demais achados do caso.</p>"
    "<p>Fontes: C. Henssge, <i>Death time estimation in case work. I. The rectal temperature "
    "time of death nomogram</i>, Forensic Sci. Int. 38 (1988) 209–236; C. Henssge, B. Madea, "
    "<i>Estimation of the time since death in the early post-mortem period</i>, Forensic Sci. "
    "Int. 144 (2004) 167–175; T. K. Marshall, F. E. Hoare, <i>Estimating the time of death</i>, "
    "J. Forensic Sci. 7 (1962) 56–81.</p>";

const char kStyle[] =
    "h1 { font-size: 16pt; } h2 { font-size: 12pt; margin-top: 10px; } "
    "h3 { font-size: 10pt; } td { padding: 2px 8px 2px 0; } td.k { font-weight: bold; } "
    "p.verdict { font-weight: bold; color: #005a00; } p.warn { font-weight: bold; color: #aa0000; "
    "}";

}  // namespace

MainEstimate main_estimate(const MainWindowModel& form, const QString& separator) {
    const std::string sep = separator.toStdString();
    const auto shown = [&](const std::string& caption) { return qs(caption_as_shown(caption, sep)); };
    MainEstimate m{shown(form.t_corporal_local),
                   shown(form.temp_local),
                   shown(form.t_ambientedisplay),
                   shown(form.t_primariadisplay),
                   shown(form.t_secundariadisplay),
                   shown(form.inicio),
                   shown(form.fim),
                   shown(form.morte),
                   shown(form.mortemais),
                   shown(form.mortemenos),
                   std::nullopt};
    if (form.resultado) {
        m.hours = qs(nomogram::fixed_text(*form.resultado, 1, separator.toStdString()) + " h");
    }
    return m;
}

struct Document::Parts {
    Content content;
    QTextDocument doc;
    std::unique_ptr<PlotObject> plot_object;
};

Document::Document(Content content) : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    p.content = std::move(content);
    const Content& c = p.content;
    QTextDocument& doc = p.doc;
    doc.setDefaultStyleSheet(QString::fromUtf8(kStyle));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.5);
    doc.setDefaultFont(font);

    QString head = QStringLiteral("<h1>Relatório de estimativa do tempo de morte</h1>");
    head +=
        QStringLiteral("<p>Feito em %1 pelo Tepidex %2.</p>")
            .arg(c.made.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm")), QLatin1String(kVersion));
    if (c.henssge) {
        head += QStringLiteral("<h2>Nomograma de Henssge</h2>");
        head += inputs_html(*c.henssge) + results_html(*c.henssge);
    }
    if (c.newton) head += newton_html(*c.newton);
    doc.setHtml(head);

    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    if (c.henssge) {
        p.plot_object = std::make_unique<PlotObject>(c.henssge->plot, font);
        doc.documentLayout()->registerHandler(kPlotObject, p.plot_object.get());
        // The plot, its heading and its figures on a page of their own, never split.
        QTextBlockFormat new_page;
        new_page.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.insertBlock(new_page);
        cursor.insertHtml(QStringLiteral("<h2>Gráfico</h2>"));
        cursor.insertBlock(QTextBlockFormat());
        QTextCharFormat object;
        object.setObjectType(kPlotObject);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(qs(c.henssge->plot_summary), QTextCharFormat());
    }
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertHtml(QString::fromUtf8(kMethodNote));
}

Document::~Document() = default;

void Document::paint(QPagedPaintDevice& device) const {
    parts_->doc.print(&device);
}

void set_report_margins(QPagedPaintDevice& device) {
    device.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

std::optional<QString> write_pdf(const QString& path, const Content& content) {
    const Document report(content);
    const std::optional<QString> why = casefile::write_atomically(path, [&](QIODevice& out) {
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        set_report_margins(writer);
        writer.setTitle(QStringLiteral("Relatório de estimativa do tempo de morte"));
        writer.setCreator(QStringLiteral("Tepidex ") + QLatin1String(kVersion));
        report.paint(writer);
        return out.pos() > 0;
    });
    if (why) {
        return QStringLiteral("O relatório não foi salvo: não foi possível gravar \"%1\" (%2).")
            .arg(path, *why);
    }
    return std::nullopt;
}

}  // namespace tepidex::report

#include "report.moc"
