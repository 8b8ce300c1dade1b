// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/resources.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <array>

namespace tepidex::resources {
namespace {

// The four paragraphs under the title "Procedimento:".
constexpr std::array kProcedure = {
    u8"A temperatura deve ser tomada, de preferência, com termômetro de mercúrio de haste "
    u8"longa, por via retal ou axilar.",
    u8"Recomenda-se a via retal, por ser a mais precisa e a que menos sofre a influência do "
    u8"meio ambiente.",
    u8"A leitura do termômetro deve ser feita após 05 minutos.",
    u8"Não importa o local onde se encontra o corpo, nem se está vestido ou despido; a "
    u8"segunda aferição, porém, deve ser feita nas mesmas condições da primeira.",
};

// One help topic: its heading is written in bold 12 point, then a separator, then its text in 10
// point, all in the same paragraph.
struct Section {
    const char8_t* heading;  // fixed wording
    const char8_t* text;
};

// Entries appear in the help in this order; only the last one gets ": " after its heading, and
// every other one gets " = ".
constexpr std::array kSections = {
    Section{u8"1a. aferição",
            u8"Registre a primeira temperatura obtida, em graus Celsius, movendo a barra de "
            u8"rolagem com o mouse ou com as teclas de seta."},
    Section{u8"2a. aferição",
            u8"Registre a segunda temperatura. Ela pode ser tomada a qualquer tempo, mas "
            u8"recomenda-se um intervalo de horas inteiras (uma, duas ou três) ou de frações "
            u8"de hora (30 minutos, 15 minutos)."},
    Section{u8"Temperatura ambiente",
            u8"Deve ser tomada com o mesmo termômetro, deixado exposto no local por não menos "
            u8"de 05 minutos, e registrada também em sua barra de rolagem."},
    Section{u8"Hora da 1a. aferição",
            u8"Com a barra de rolagem, registre a hora exata em que foi feita a primeira "
            u8"medição."},
    Section{u8"Hora da 2a. aferição",
            u8"Da mesma forma, registre a hora exata em que foi feita a segunda medição."},
    Section{u8"Hora Provável da Morte",
            u8"O cursor inferior mostra, por si só, a hora provável da morte, com margem de "
            u8"erro máxima de 30 % para mais ou para menos, margem encontrada nos estudos "
            u8"realizados."},
};

// Decodes a u8 literal as UTF-8 so that accented letters such as "ã" and "ç" survive the
// conversion.
QString text(const char8_t* utf8) {
    return QString::fromUtf8(utf8);
}

// Sets the fallback families, size, weight and a black foreground on each format, so every run of
// text carries its own face and colour rather than relying on the document's default font.
QTextCharFormat arial(qreal points, bool bold) {
    QTextCharFormat format;
    format.setFontFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica")});
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setForeground(Qt::black);
    return format;
}

}  // namespace

// Builds a new document for each call, and the caller owns it; the fixed text width decides here
// where lines wrap.
std::unique_ptr<QTextDocument> help_document() {
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    // With a zero margin the text starts at the document's edge, so kHelpTextWidth is the width of
    // the text itself.
    document->setDocumentMargin(0);
    QFont base(QStringLiteral("Arial"));
    base.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    base.setPointSizeF(10);
    document->setDefaultFont(base);
    document->setTextWidth(kHelpTextWidth);
    document->setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Procedimento"));

    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    const QTextCharFormat title = arial(14, true);
    const QTextCharFormat leadIn = arial(12, true);
    const QTextCharFormat body = arial(10, false);

    QTextCursor cursor(document.get());
    // A new document already holds one empty block, so the first call only formats that block; any
    // later call inserts a new block. Inserting on the first call would leave an empty paragraph
    // above the title.
    auto paragraph = [&](bool first = false) {
        if (first) {
            cursor.setBlockFormat(justified);
            cursor.setBlockCharFormat(body);
        } else {
            cursor.insertBlock(justified, body);
        }
    };

    paragraph(true);
    cursor.insertText(QStringLiteral("Procedimento:"), title);
    paragraph();  // the empty paragraph after the title
    for (const char8_t* p : kProcedure) {
        paragraph();
        cursor.insertText(text(p), body);
    }
    // Each section adds two blocks, an empty spacer and its lead-in line, so the six sections add
    // twelve blocks after the procedure.
    for (std::size_t i = 0; i < kSections.size(); ++i) {
        paragraph();  // the empty paragraph before each lead-in
        paragraph();
        // True only at i = 5 for six sections, giving "Hora Provável da Morte: " where the others
        // read "… = ".
        const bool last = i + 1 == kSections.size();
        cursor.insertText(text(kSections[i].heading), leadIn);
        cursor.insertText(last ? QStringLiteral(": ") : QStringLiteral(" = "), leadIn);
        cursor.insertText(text(kSections[i].text), body);
    }
    return document;
}

}  // namespace tepidex::resources
