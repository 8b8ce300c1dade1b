// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/quoted_text.h"

namespace tepidex {
namespace {

// How a character that would not show as itself is quoted instead: a control character as
// its picture, any other invisible or reordering one as its code.
QString quoted_char(char32_t c) {
    if (c < 0x20) return QString(QChar(char16_t(0x2400 + c)));
    if (c == 0x7F) return QString(QChar(char16_t(0x2421)));
    const QChar::Category cat = QChar::category(c);
    const bool hidden = cat == QChar::Other_Control || cat == QChar::Other_Format ||
                        cat == QChar::Other_Surrogate || cat == QChar::Other_NotAssigned ||
                        cat == QChar::Other_PrivateUse || cat == QChar::Separator_Line ||
                        cat == QChar::Separator_Paragraph ||
                        (cat == QChar::Separator_Space && c != U' ') || QChar::isNonCharacter(c);
    if (!hidden) return QString::fromUcs4(&c, 1);
    const bool wide = c > 0xFFFF;
    return (wide ? QStringLiteral("\\U") : QStringLiteral("\\u")) +
           QString::number(uint(c), 16).toUpper().rightJustified(wide ? 8 : 4, QLatin1Char('0'));
}

}  // namespace

QString shown_literally(const QString& text, qsizetype longest) {
    QString out;
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (count == longest) return out + QStringLiteral("…");
        char32_t c = text[i].unicode();
        // A pair is one character; a half alone is quoted as its code.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        out += quoted_char(c);
        ++count;
    }
    return out;
}

}  // namespace tepidex
