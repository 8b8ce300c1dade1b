// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/report.h"

#include <QAbstractTextDocumentLayout>
#include <QCryptographicHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <functional>

#include "tepidex/atomic_file.h"
#include "tepidex/case_text.h"
#include "tepidex/factor.h"
#include "tepidex/plot_paint.h"
#include "tepidex/qt_adaptor.h"
#include "tepidex/signs_chart.h"
#include "tepidex/text.h"
#include "tepidex/version.h"

namespace tepidex::report {
namespace {

QString esc(const QString& s) {
    return s.toHtmlEscaped();
}
QString esc(const std::string& s) {
    return esc(qs(s));
}

// A picture as an object in the text, drawn with the page's own painter, so that a PDF gets
// its lines and letters, not a picture of them: the nomogram's plot, the signs' chart.
// Each is drawn in a frame `layout` wide with a face of kPictureFontPixels (9 points on the
// page), then scaled onto the page, at most kPictureWidthPoints wide.
constexpr qreal kPictureWidthPoints = 480.0;
constexpr int kPictureFontPixels = 18;
constexpr QSizeF kPlotLayout{960.0, 540.0};
constexpr qreal kSignsLayoutWidth = 960.0;
// Where each picture goes in the report's HTML: an image element, replaced by its object once
// the HTML is read. What the user typed is escaped, so it can hold no element and never
// take a picture's place, as a mark made of characters could.
constexpr QLatin1StringView kPlotMark{"tepidex-figure:plot"};
constexpr QLatin1StringView kSignsMark{"tepidex-figure:signs"};

// The sections a page keeps whole beyond a heading with its table, known by a name of their
// own (an anchor on the heading) and not by their headings' words, which may change.
enum class Section { Plot, Signature };
QString section_anchor(Section s) {
    return s == Section::Plot ? QStringLiteral("tepidex-section:plot")
                              : QStringLiteral("tepidex-section:signature");
}
// "<h2>Gráfico</h2>" that the page-keeping finds as the plot's section.
QString section_heading(Section s, const QString& heading) {
    return QStringLiteral("<h2><a name=\"%1\">%2</a></h2>").arg(section_anchor(s), esc(heading));
}
// Which of those sections a heading opens, if any.
std::optional<Section> section_of(const QTextBlock& heading) {
    for (auto it = heading.begin(); !it.atEnd(); ++it) {
        const QStringList names = it.fragment().charFormat().anchorNames();
        for (const Section s : {Section::Plot, Section::Signature}) {
            if (names.contains(section_anchor(s))) return s;
        }
    }
    return std::nullopt;
}

QString picture_mark(QLatin1StringView name) {
    return QStringLiteral("<img src=\"%1\" width=\"1\" height=\"1\">").arg(name);
}

// The image character that `picture_mark(name)` became in `doc`, selected.
QTextCursor find_picture_mark(QTextDocument& doc, QLatin1StringView name) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat() && f.charFormat().toImageFormat().name() == name) {
                QTextCursor c(&doc);
                c.setPosition(f.position());
                c.setPosition(f.position() + 1, QTextCursor::KeepAnchor);
                return c;
            }
        }
    }
    return {};
}

// `text` with only the characters XML 1.0 takes: no control characters but tab and line
// breaks, no lone surrogates, no U+FFFE or U+FFFF. An XMP packet holding one is no longer
// PDF/A.
QString xml_characters(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = u == u'\t' || u == u'\n' || u == u'\r' || (u >= 0x20 && u < 0xD800) ||
                             (u >= 0xE000 && u <= 0xFFFD);
        if (allowed) out += c;
    }
    return out;
}
// Every text that goes into the XMP packet goes through this one gate.
QString xmp_text(const QString& text) {
    return xml_characters(text).toHtmlEscaped();
}

class PictureObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using Paint = std::function<void(QPainter&, const QRectF&, const QFont&)>;
    PictureObject(QSizeF layout, QFont font, Paint paint)
        : layout_(layout), font_(std::move(font)), paint_(std::move(paint)) {
        font_.setPixelSize(kPictureFontPixels);
    }
    const QFont& font() const { return font_; }
    void set_layout(QSizeF layout) { layout_ = layout; }

    // Its size on the page, at most the width of the text, in the layout's device units.
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat&) override {
        const QPaintDevice* device = doc->documentLayout()->paintDevice();
        const qreal dpi = device ? device->logicalDpiX() : 96.0;
        const QTextFrameFormat frame = doc->rootFrame()->frameFormat();
        // The frame's margins are at 96 dots an inch; the page at the device's.
        const qreal room = doc->pageSize().width() - (frame.leftMargin() + frame.rightMargin() +
                                                      2 * frame.padding() + 2 * frame.border()) *
                                                         dpi / 96.0;
        qreal width = kPictureWidthPoints * dpi / 72.0;
        if (room > 0) width = std::min(width, room);
        return {width, width * layout_.height() / layout_.width()};
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat&) override {
        painter->save();
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / layout_.width(), rect.height() / layout_.height());
        paint_(*painter, QRectF(QPointF(), layout_), font_);
        painter->restore();
    }

private:
    QSizeF layout_;
    QFont font_;
    Paint paint_;
};

// Typed text as text: escaped, so that "<b>", "<img src=…>" or "&amp;" show as written and
// the document reads no markup from it and fetches nothing; its line breaks kept.
QString typed(const std::string& text) {
    return esc(text).replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
}

QString row(const QString& label, const QString& value) {
    return QStringLiteral("<tr><td class='k'>%1</td><td>%2</td></tr>").arg(label, value);
}
QString paragraph(const std::string& text, const char* cls = "") {
    if (text.empty()) return {};
    return QStringLiteral("<p class='%1'>%2</p>").arg(QLatin1String(cls), esc(text));
}

// The signs at the scene: each finding with its result, the moment it was examined and the
// bound it gives, then the interval they make with the nomogram and the moments.
QString signs_html(const nomogram::Result& r, const std::string& sep) {
    if (!r.signs || !r.signs_inputs) return {};
    QString rows;
    const std::vector<compound::Finding>& findings = r.signs_inputs->findings;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const compound::Criterion* c = compound::find_criterion(findings[i].criterion);
        const compound::Outcome* o = c ? compound::find_outcome(*c, findings[i].outcome) : nullptr;
        const std::string bound =
            i < r.signs->bounds.size() ? compound::bound_text(r.signs->bounds[i], sep) : "";
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                    .arg(esc(c ? std::string(c->label) : findings[i].criterion),
                         esc(o ? std::string(o->label) : findings[i].outcome),
                         esc(moment_text(findings[i].examined)), esc(bound));
    }
    return QStringLiteral(
               "<h2>Sinais no local (método composto de Henssge e Madea)</h2>"
               "<table><tr><td class='k'>Critério</td><td class='k'>Resultado</td>"
               "<td class='k'>Exame</td><td class='k'>Limite</td></tr>%1</table>"
               "<p>%2</p>")
        .arg(rows, esc(r.signs_text));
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

QString identification_html(const nomogram::Identification& id) {
    QString rows;
    for (const auto& [label, value] : casetext::identification_rows(id))
        rows += row(esc(label), typed(value));
    if (rows.isEmpty()) {
        return QStringLiteral(
            "<h2>Identificação do caso</h2><p class='warn'>Nenhuma "
            "identificação do caso foi informada.</p>");
    }
    return QStringLiteral("<h2>Identificação do caso</h2><table>%1</table>").arg(rows);
}

// The conclusion, then what the window says beside it without withholding it.
QString conclusion_html(const nomogram::Result& r, const QStringList& warnings,
                        const QString& sep) {
    const QStringList lines = conclusion_lines(r, sep);
    const bool interval = r.conclusion.kind == nomogram::Conclusion::Kind::Interval;
    QString html = QStringLiteral("<h2>Conclusão</h2>");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const char* cls = i > 0 ? "" : interval ? "verdict" : "warn";
        html += QStringLiteral("<p class='%1'>%2</p>").arg(QLatin1String(cls), esc(lines[i]));
    }
    for (const QString& w : warnings)
        html += QStringLiteral("<p class='warn'>Atenção: %1</p>").arg(esc(w));
    return html;
}

QString method_values_html(const nomogram::Result& r, const std::string& sep) {
    QString html;
    const auto add = [&](const char* which, const nomogram::Reading& reading) {
        const std::vector<std::string> lines = casetext::method_lines(reading, r.inputs, sep);
        if (lines.empty()) return;
        html += QStringLiteral("<p><b>%1</b></p><ul>").arg(QString::fromUtf8(which));
        for (const std::string& l : lines) html += QStringLiteral("<li>%1</li>").arg(esc(l));
        html += QStringLiteral("</ul>");
    };
    add("1ª leitura", r.inputs.first);
    if (r.inputs.second) add("2ª leitura", *r.inputs.second);
    if (html.isEmpty()) return {};
    return QStringLiteral("<h3>Valores usados pelo método</h3>") + html;
}

// Where the method is ruled out, what it would give is a reference only: greyed, and the
// Newton comparison (the only time of death left in these pages) says so itself. Ruled out by
// a ticked exclusion too when signs that contradict have made the conclusion a warning.
bool reference_only(const nomogram::Result& r) {
    return r.conclusion.kind == nomogram::Conclusion::Kind::NotApplicable ||
           std::find(r.inputs.ticked.begin(), r.inputs.ticked.end(), true) != r.inputs.ticked.end();
}
const char* reference_class(const nomogram::Result& r) {
    return reference_only(r) ? "reference" : "";
}
QString reference_mark() {
    return esc(std::string(nomogram::kReferenceOnly)) + QLatin1Char(' ');
}

QString results_html(const nomogram::Result& r, const std::string& sep) {
    using Kind = nomogram::Conclusion::Kind;
    QString html = QStringLiteral("<h2>Resultados em detalhe</h2>");
    const bool interval = r.conclusion.kind == Kind::Interval;
    html += paragraph(r.conclusion.headline, interval ? "verdict" : "warn");
    if (!interval && !r.reasons.empty()) {
        html += QStringLiteral("<p>O resultado não é aplicável, ou não há resultado, por:</p><ul>");
        for (const std::string& why : r.reasons)
            html += QStringLiteral("<li>%1</li>").arg(esc(why));
        html += QStringLiteral("</ul>");
    }
    const char* reference = reference_class(r);
    // Each reading's hours as the window shows them, then in hours and minutes.
    const auto reading = [&](const char* which, const nomogram::ReadingResult& rr) {
        html += paragraph(which + rr.hours_text, reference);
        const std::string hm = casetext::reading_hours_text(rr, sep);
        if (!hm.empty())
            html +=
                paragraph("Em horas e minutos: " + hm + ".", reference_only(r) ? "hmref" : "hm");
        html += paragraph(rr.interval_text, reference);
    };
    reading("1ª leitura: ", r.first);
    if (r.second) reading("2ª leitura: ", *r.second);
    html += paragraph(r.agreement_text, r.readings_disagree ? "warn" : "");
    html += paragraph(r.conditional_text, reference);
    if (r.newton) {
        html += QStringLiteral("<h3>Estimativa de Newton com duas leituras (comparação)</h3>");
        html += QStringLiteral("<p class='%1'>%2%3</p>")
                    .arg(QLatin1String(reference), reference_only(r) ? reference_mark() : QString(),
                         esc(r.newton_text));
    }
    return html;
}

// `reference`: the nomogram case rules the method out; the main window's cooling estimate
// rests on the same body and is a reference only too.
QString newton_html(const MainEstimate& m, bool reference) {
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
               "<p%2>%3Lei do resfriamento de Newton ajustada às duas aferições da janela "
               "principal, com a faixa de ±30 %. É uma estimativa para comparação, não um "
               "intervalo de confiança.</p><table%2>%1</table>")
        .arg(rows, reference ? QStringLiteral(" class='reference'") : QString(),
             reference ? reference_mark() : QString());
}

// %1: the span of Henssge's 95 % limits, %2: where the method gives only a least time.
const char kMethodNote[] =
    "<h2>Sobre o método</h2>"
    "<p>O nomograma de Henssge estima o tempo desde a morte a partir de uma temperatura retal: "
    "a curva de resfriamento em dupla exponencial de Marshall e Hoare, com a constante de "
    "resfriamento de Henssge, que depende do peso do corpo multiplicado por um fator corretivo "
    "para roupas, coberturas e ambiente. Os limites de 95 % (%1) valem para "
    "condições de resfriamento constantes desde a morte. O método não deve ser usado quando "
    "alguma das condições de exclusão está presente, e com %2 (o corpo perto da "
    "temperatura ambiente) dá apenas um tempo mínimo. Com faixas de valores, os limites são a "
    "união dos limites de cada combinação. O intervalo condicional restringe a estimativa aos "
    "momentos em que a pessoa foi vista com vida e encontrada morta. A estimativa de Newton com "
    "duas leituras serve só para comparação. O resultado é uma estimativa, a ser avaliada pelo "
    "perito com os demais achados do caso.</p>"
    "<p>Fontes: C. Henssge, <i>Death time estimation in case work. I. The rectal temperature "
    "time of death nomogram</i>, Forensic Sci. Int. 38 (1988) 209–236; C. Henssge, B. Madea, "
    "<i>Estimation of the time since death in the early post-mortem period</i>, Forensic Sci. "
    "Int. 144 (2004) 167–175; T. K. Marshall, F. E. Hoare, <i>Estimating the time of death</i>, "
    "J. Forensic Sci. 7 (1962) 56–81";
// Written after the note: where the tables of the corrective factor come from, from the
// library that holds them.
QString factor_sources_note() {
    const std::string line = factor::sources_line();
    return QStringLiteral("<p>Fator corretivo: ") + qs(line).toHtmlEscaped() +
           QStringLiteral(".</p>");
}

const char kStyle[] =
    "h1 { font-size: 16pt; } h2 { font-size: 12pt; margin-top: 10px; } "
    "h3 { font-size: 10pt; } td { padding: 2px 8px 2px 0; } td.k { font-weight: bold; } "
    ".reference { color: #808080; } "
    "p.verdict { font-weight: bold; color: %1; } p.warn { font-weight: bold; color: %2; "
    "} p.hm { margin-left: 12px; } p.hmref { margin-left: 12px; color: #808080; } p.caption { "
    "font-size: 8.5pt; font-style: italic; "
    "margin-bottom: 14px; } p.signature { margin-top: 36px; }";

// Millimetres on a device, in its pixels.
qreal mm(const QPaintDevice& device, qreal millimetres) {
    return millimetres * device.logicalDpiY() / 25.4;
}

// Room under each page's text for its footer, and the text's own margins on the page.
constexpr qreal kFooterMm = 9.0;
constexpr qreal kTextMarginMm = 15.0;

}  // namespace

MainEstimate main_estimate(const MainWindowModel& form, const QString& separator) {
    const std::string sep = separator.toStdString();
    const auto shown = [&](const std::string& caption) { return qs(with_separator(caption, sep)); };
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
        m.hours = qs(fixed_text(*form.resultado, 1, sep) + " h");
    }
    return m;
}

QString case_file_digest(const QByteArray& case_file) {
    return QString::fromLatin1(
        QCryptographicHash::hash(case_file, QCryptographicHash::Sha256).toHex());
}

QStringList conclusion_lines(const nomogram::Result& result, const QString& separator) {
    QStringList out;
    for (const std::string& l : casetext::conclusion_lines(result, separator.toStdString()))
        out << qs(l);
    return out;
}

struct Document::Parts {
    Content content;
    // The pictures' handlers, one object type each, alive while the document is.
    std::vector<std::unique_ptr<PictureObject>> pictures;
    // The signs' chart, when the case has findings that bound the moment of death.
    std::optional<signs::SignsChart> signs_chart;
    // Spans of the document (first and last position) that a page must not split: a heading
    // with its table, the plot with its heading and caption, the signature block.
    std::vector<std::pair<int, int>> keep_together;
    QString footer_case;  // the case as each page's footer names it

    // Appends `html` as blocks of their own, kept together on one page.
    void add_kept(QTextCursor& cursor, const QString& html) {
        const int start = new_block(cursor);
        cursor.insertHtml(html);
        keep_together.emplace_back(start, cursor.position());
    }
    void add(QTextCursor& cursor, const QString& html) {
        new_block(cursor);
        cursor.insertHtml(html);
    }
    // An empty block to write in: the one a table leaves after it, or a new one. (A block
    // added after a table's own would be laid out beside the table.)
    static int new_block(QTextCursor& cursor) {
        if (!cursor.block().text().isEmpty() || cursor.currentTable())
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        return cursor.position();
    }
    void keep_groups_whole(QTextDocument& doc, qreal page_height);
    void fill(QTextDocument& doc);
};

Document::Document(Content content) : parts_(std::make_unique<Parts>()) {
    parts_->content = std::move(content);
}

// Fills `doc`, whose layout has its paint device already: text laid out for another
// device keeps that one's glyph positions.
void Document::Parts::fill(QTextDocument& doc) {
    Parts& p = *this;
    p.keep_together.clear();
    // The pictures of an earlier document draw from the chart: gone before it is.
    p.pictures.clear();
    const Content& c = p.content;
    const std::string sep = c.separator.toStdString();
    doc.setDefaultStyleSheet(
        QString::fromUtf8(kStyle).arg(css(kVerdictColour), css(kWarningColour)));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.5);
    doc.setDefaultFont(font);

    const nomogram::Identification id = casetext::as_printed(
        c.henssge ? c.henssge->inputs.identification : nomogram::Identification{});
    p.footer_case = id.case_number.empty() ? QStringLiteral("Caso sem número")
                                           : QStringLiteral("Laudo / IML ") + qs(id.case_number);

    // One HTML text: pieces inserted one by one leave blocks that the layout sets beside the
    // tables before them.
    QString html =
        QStringLiteral(
            "<h1>Relatório de estimativa do tempo de morte</h1>"
            "<p>Feito em %1 pelo Tepidex %2.</p>")
            .arg(c.made.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm")), QLatin1String(kVersion));
    if (c.henssge) {
        const nomogram::Result& r = *c.henssge;
        html += identification_html(id) + conclusion_html(r, c.warnings, c.separator) +
                QStringLiteral("<h2>%1</h2>").arg(esc(qs(nomogram::kWindowTitle))) +
                inputs_html(r) + method_values_html(r, sep) + results_html(r, sep) +
                signs_html(r, sep);
    }
    // Figures numbered as they come: the signs' chart (with the signs), then the plot. Each
    // picture takes the place of its paragraph's mark.
    int figure = 0;
    p.signs_chart.reset();
    if (c.henssge && c.henssge->signs && c.henssge->signs_inputs) {
        signs::SignsChart chart =
            signs::signs_chart(*c.henssge->signs_inputs, *c.henssge->signs, c.separator);
        if (!chart.bars.empty()) {
            html += QStringLiteral("<p>%1</p><p class='caption'>Figura %2 — %3</p>")
                        .arg(picture_mark(kSignsMark))
                        .arg(++figure)
                        .arg(esc(chart.summary));
            p.signs_chart = std::move(chart);
        }
    }
    if (c.newton) html += newton_html(*c.newton, c.henssge && reference_only(*c.henssge));
    if (c.henssge) {
        html += section_heading(Section::Plot, QStringLiteral("Gráfico")) +
                QStringLiteral("<p>%1</p><p class='caption'>Figura %2 — %3</p>")
                    .arg(picture_mark(kPlotMark))
                    .arg(++figure)
                    .arg(esc(c.henssge->plot_summary));
    }
    // The sources end with the compound method's series when the signs were used.
    html += QString::fromUtf8(kMethodNote)
                .arg(esc(nomogram::limits_span_text(sep)), esc(nomogram::lowest_q_text(sep)));
    if (c.henssge && !c.henssge->inputs.signs.empty())
        html += QStringLiteral("; ") + esc(std::string(compound::combination_source()));
    html += QStringLiteral(".</p>");
    html += factor_sources_note();
    // Closing: where and when it is signed, then a line to sign on for each examiner named.
    // The place of the examination is not the place of signing: that one is left to fill in.
    html += section_heading(Section::Signature, QStringLiteral("Assinatura")) +
            QStringLiteral("<p>Local: ____________________, %1.</p>")
                .arg(c.made.toString(QStringLiteral("dd/MM/yyyy")));
    std::vector<std::string> names = casetext::examiner_names(id.examiners);
    if (names.empty()) names.push_back({});
    for (const std::string& name : names) {
        html += QStringLiteral(
                    "<p class='signature'>_____________________________________________"
                    "</p><p>%1</p>")
                    .arg(name.empty() ? QStringLiteral("Perito") : typed(name));
    }
    if (c.case_unsaved) {
        html += QStringLiteral(
            "<h3>Verificação</h3><p class='warn'>O caso deste relatório não "
            "foi salvo como está: não há arquivo do caso que corresponda a "
            "ele.</p>");
    } else if (!c.case_file.isEmpty()) {
        html += QStringLiteral(
                    "<h3>Verificação</h3><p>SHA-256 do arquivo do caso (o conteúdo "
                    "como está gravado), para conferir o arquivo anexado:"
                    "</p><p style='font-family: \"Liberation Mono\", monospace; "
                    "font-size: 8pt'>%1</p>")
                    .arg(case_file_digest(c.case_file));
    }
    // The marks' images are the document's own resources: nothing is looked for on disk.
    for (const QLatin1StringView name : {kPlotMark, kSignsMark}) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        doc.addResource(QTextDocument::ImageResource, QUrl(name), blank);
    }
    doc.setHtml(html);

    const auto place_picture = [&](QLatin1StringView mark_name,
                                   std::unique_ptr<PictureObject> picture) {
        const int type = QTextFormat::UserObject + 1 + int(p.pictures.size());
        doc.documentLayout()->registerHandler(type, picture.get());
        p.pictures.push_back(std::move(picture));
        QTextCursor mark = find_picture_mark(doc, mark_name);
        QTextCharFormat object;
        object.setObjectType(type);
        mark.insertText(QString(QChar::ObjectReplacementCharacter), object);
        return mark.block();
    };
    if (p.signs_chart) {
        const signs::SignsChart& chart = *p.signs_chart;
        auto picture = std::make_unique<PictureObject>(
            QSizeF(), font, [&chart](QPainter& painter, const QRectF& area, const QFont& face) {
                signs::paint_signs_chart(painter, area, chart, face);
            });
        // As tall as its rows need at the picture's face.
        picture->set_layout(
            QSizeF(kSignsLayoutWidth,
                   std::ceil(signs::chart_height(chart, picture->font(), kSignsLayoutWidth))));
        // The chart and its caption on one page.
        const QTextBlock block = place_picture(kSignsMark, std::move(picture));
        const QTextBlock caption = block.next();
        p.keep_together.emplace_back(block.position(), caption.position() + caption.length() - 1);
    }
    if (c.henssge) {
        const nomogram::Plot& plot = c.henssge->plot;
        place_picture(kPlotMark,
                      std::make_unique<PictureObject>(
                          kPlotLayout, font,
                          [&plot](QPainter& painter, const QRectF& area, const QFont& face) {
                              nomogram::paint_plot(painter, area, plot, face);
                          }));
    }

    // What a page must not split: each table with the heading before it; the plot with its
    // heading and caption; the closing from its heading to the end.
    QTextBlock heading;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* table = it.currentFrame()) {
            p.keep_together.emplace_back(
                heading.isValid() ? heading.position() : table->firstPosition(),
                table->lastPosition());
            heading = QTextBlock();
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (b.blockFormat().headingLevel() > 0) {
            const std::optional<Section> section = section_of(b);
            if (section == Section::Plot) {
                // Heading, picture, caption.
                const QTextBlock caption = b.next().next();
                p.keep_together.emplace_back(b.position(),
                                             caption.position() + caption.length() - 1);
            } else if (section == Section::Signature) {
                p.keep_together.emplace_back(b.position(), doc.characterCount() - 1);
            }
            // Headings that follow one another go along with the table after them.
            if (!heading.isValid()) heading = b;
        } else if (!b.text().isEmpty()) {
            heading = QTextBlock();
        }
    }
    // In the document's order, so that a page break set for one group moves only those after.
    std::sort(p.keep_together.begin(), p.keep_together.end());
}

Document::~Document() = default;

// Lays the whole document out anew, from its first block to its last, and counts its pages.
// The layout works in steps and, after the edits that follow setHtml (the plot's object, a
// page break), carried on from where it had stopped: the text's last blocks then had a place
// on the page but no lines, and were drawn as nothing. Marking every character changed makes
// it lay out each block again.
static int lay_out_anew(QTextDocument& doc) {
    doc.markContentsDirty(0, doc.characterCount());
    return doc.pageCount();
}

// Where a position lies in the laid-out document: its table when it is in one, else its block.
static QRectF rect_at(QTextDocument& doc, int position) {
    QTextCursor c(&doc);
    c.setPosition(position);
    if (QTextTable* table = c.currentTable()) {
        // The outermost table, which is what the page holds.
        QTextFrame* frame = table;
        while (frame->parentFrame() && frame->parentFrame() != doc.rootFrame())
            frame = frame->parentFrame();
        return doc.documentLayout()->frameBoundingRect(frame);
    }
    return doc.documentLayout()->blockBoundingRect(c.block());
}

void Document::Parts::keep_groups_whole(QTextDocument& doc, qreal page_height) {
    const auto on_one_page = [&](int start, int end) {
        lay_out_anew(doc);
        const QRectF first = rect_at(doc, start);
        const QRectF last = rect_at(doc, std::max(start, end - 1));
        return int(first.top() / page_height) == int((last.bottom() - 0.5) / page_height);
    };
    for (const auto& [start, end] : keep_together) {
        if (on_one_page(start, end)) continue;
        // Its height is not measured where it stands: a block that a page's end pushed onto
        // the next page counts the blank below it. Moved to a page of its own, it shows
        // whether it fits; a group taller than a page is split wherever it must.
        QTextCursor c(&doc);
        c.setPosition(start);
        const QTextBlockFormat before = c.blockFormat();
        QTextBlockFormat f;
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.mergeBlockFormat(f);
        if (!on_one_page(start, end)) c.setBlockFormat(before);
    }
}

// The footer's three texts in boxes of their own: the page in the middle and the program on
// the right whole, the case in what is left on the left. A case number typed long is wrapped
// there, on two lines at most, and cut short with "…" past them: the identification on the
// first page gives it whole, and a footer that overprints the page number gives neither.
static void draw_footer(QPainter& painter, const QRectF& footer, const QString& case_text,
                        const QString& page_text, const QString& program_text) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal gap = metrics.horizontalAdvance(QStringLiteral("MM"));
    const qreal page_width = metrics.horizontalAdvance(page_text);
    const qreal program_width = metrics.horizontalAdvance(program_text);
    const QRectF page_box(footer.center().x() - page_width / 2, footer.top(), page_width,
                          footer.height());
    const QRectF program_box(footer.right() - program_width, footer.top(), program_width,
                             footer.height());
    const QRectF case_box(footer.left(), footer.top(),
                          std::max<qreal>(0, page_box.left() - gap - footer.left()),
                          footer.height());
    constexpr int kCaseLines = 2;
    // Each wrapped line may end up to a character short of the box.
    const qreal room = kCaseLines * (case_box.width() - metrics.maxWidth());
    const QString shown =
        metrics.horizontalAdvance(case_text) <= case_box.width()
            ? case_text
            : metrics.elidedText(case_text, Qt::ElideRight, std::max<qreal>(0, room));
    painter.save();
    painter.setClipRect(case_box);
    painter.drawText(case_box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere, shown);
    painter.restore();
    painter.drawText(page_box, Qt::AlignCenter, page_text);
    painter.drawText(program_box, Qt::AlignRight | Qt::AlignVCenter, program_text);
}

void Document::paint(QPagedPaintDevice& device) const {
    Parts& p = *parts_;
    QTextDocument doc;
    QPainter painter(&device);
    // Laid out for this device: its resolution, its page inside its margins, less the footer.
    doc.documentLayout()->setPaintDevice(&device);
    const QSizeF page(device.width(), device.height() - mm(device, kFooterMm));
    doc.setPageSize(page);
    // The layout takes frame margins at 96 dots an inch and scales them to the device.
    const auto layout_mm = [](qreal millimetres) { return millimetres * 96.0 / 25.4; };
    doc.setDocumentMargin(layout_mm(kTextMarginMm));
    QTextFrameFormat root = doc.rootFrame()->frameFormat();
    root.setBottomMargin(layout_mm(4.0));
    root.setTopMargin(layout_mm(10.0));
    doc.rootFrame()->setFrameFormat(root);
    // Filled once the page is known: the plot takes its size from the width there is.
    p.fill(doc);
    p.keep_groups_whole(doc, page.height());

    const int pages = lay_out_anew(doc);
    QFont small = doc.defaultFont();
    small.setPointSizeF(7.5);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) device.newPage();
        painter.save();
        const QRectF shown(0, i * page.height(), page.width(), page.height());
        painter.translate(0, -shown.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(shown);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();

        // The footer: the case, the page among all, the program.
        painter.setFont(small);
        painter.setPen(QColor(60, 60, 60));
        const qreal margin = mm(device, kTextMarginMm);
        const QRectF footer(margin, page.height(), page.width() - 2 * margin,
                            mm(device, kFooterMm));
        painter.drawLine(footer.topLeft(), footer.topRight());
        draw_footer(painter, footer, p.footer_case,
                    QStringLiteral("página %1 de %2").arg(i + 1).arg(pages),
                    QStringLiteral("Tepidex ") + QLatin1String(kVersion));
    }
}

// The PDF's XMP metadata. Qt 6.4's writer puts a title and a creator in the document's
// information and, for PDF/A, writes those alone as XMP: this is the same packet with the
// examiners as its authors and the case as its subject (dc:creator, dc:description), which
// archives and document systems read. What the user typed goes in as XML text.
static QByteArray xmp_metadata(const QString& title, const QString& tool,
                               const nomogram::Identification& id, const QDateTime& now) {
    const auto xml = [](const std::string& typed_text) { return xmp_text(qs(typed_text)); };
    const QString date = now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate);
    QString described;
    if (!id.examiners.empty()) {
        described += QStringLiteral(
                         "    <rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                         "rdf:about=\"\">\n      <dc:creator><rdf:Seq><rdf:li>%1</rdf:li>"
                         "</rdf:Seq></dc:creator>\n    </rdf:Description>\n")
                         .arg(xml(id.examiners));
    }
    if (!id.case_number.empty()) {
        described += QStringLiteral(
                         "    <rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                         "rdf:about=\"\">\n      <dc:description><rdf:Alt><rdf:li "
                         "xml:lang=\"x-default\">Laudo / IML %1</rdf:li></rdf:Alt>"
                         "</dc:description>\n    </rdf:Description>\n")
                         .arg(xml(id.case_number));
    }
    return QStringLiteral(
               "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
               "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
               "    <rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
               "rdf:about=\"\">\n      <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1"
               "</rdf:li></rdf:Alt></dc:title>\n    </rdf:Description>\n%2"
               "    <rdf:Description xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" rdf:about=\"\" "
               "xmp:CreatorTool=\"%3\" xmp:CreateDate=\"%4\" xmp:ModifyDate=\"%4\"/>\n"
               "    <rdf:Description xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" rdf:about=\"\" "
               "pdf:Producer=\"Qt %5\"/>\n"
               "    <rdf:Description xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" "
               "rdf:about=\"\" pdfaid:part=\"1\" pdfaid:conformance=\"B\"/>\n"
               "  </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>")
        .arg(xmp_text(title), described, xmp_text(tool), date, QLatin1String(QT_VERSION_STR))
        .toUtf8();
}

void set_report_margins(QPagedPaintDevice& device) {
    device.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

std::optional<QString> write_pdf(const QString& path, const Content& content) {
    const Document report(content);
    const std::optional<QString> why = atomicfile::write_atomically(path, [&](QIODevice& out) {
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        set_report_margins(writer);
        // Archival PDF: PDF/A-1b embeds every font and carries the metadata as XMP too.
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        const nomogram::Identification id = casetext::as_printed(
            content.henssge ? content.henssge->inputs.identification : nomogram::Identification{});
        // PDF/A wants the same title in the document's information as in the XMP.
        const QString title = xml_characters(
            QStringLiteral("Relatório de estimativa do tempo de morte") +
            (id.case_number.empty() ? QString()
                                    : QStringLiteral(" — laudo ") + qs(id.case_number)));
        const QString tool = QStringLiteral("Tepidex ") + QLatin1String(kVersion);
        writer.setTitle(title);
        writer.setCreator(tool);
        writer.setDocumentXmpMetadata(xmp_metadata(title, tool, id, QDateTime::currentDateTime()));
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
