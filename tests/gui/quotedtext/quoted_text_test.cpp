// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QString>

#include "tepidex/quoted_text.h"

using tepidex::shown_literally;

// Every character that would not show as itself is quoted so that it does: a control as its
// picture, an invisible or reordering one as its code (four digits, or eight past U+FFFF);
// a surrogate pair is one character, shown and counted once; past `longest` the text is cut
// with "…".
TEST(QuotedText, ShowsEveryCharacterForWhatItIs) {
    const struct {
        const char* what;
        QString text;
        qsizetype longest;
        QString shown;
    } cases[] = {
        {"plain text with a space and accents", QStringLiteral("Dra. Ávila 12"), 40,
         QStringLiteral("Dra. Ávila 12")},
        {"a line break, a tab and a bell", QStringLiteral("a\nb\tc\u0007"), 40,
         QStringLiteral("a\u240Ab\u2409c\u2407")},
        {"delete", QStringLiteral("x\u007F"), 40, QStringLiteral("x\u2421")},
        {"a right-to-left override", QStringLiteral("a\u202Eb"), 40, QStringLiteral("a\\u202Eb")},
        {"a no-break space and a line separator", QStringLiteral("a\u00A0b\u2028"), 40,
         QStringLiteral("a\\u00A0b\\u2028")},
        {"a lone surrogate", QString(QChar(0xD800)) + QStringLiteral("x"), 40,
         QStringLiteral("\\uD800x")},
        {"a non-character", QStringLiteral("\uFFFF"), 40, QStringLiteral("\\uFFFF")},
        {"an invisible tag past U+FFFF", QStringLiteral("\U000E0041"), 40,
         QStringLiteral("\\U000E0041")},
        {"an emoji is one character", QStringLiteral("\U0001F600ab"), 2,
         QStringLiteral("\U0001F600a…")},
        {"cut at the limit", QStringLiteral("abcdef"), 3, QStringLiteral("abc…")},
        {"exactly at the limit, not cut", QStringLiteral("abc"), 3, QStringLiteral("abc")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown_literally(c.text, c.longest).toStdString(), c.shown.toStdString())
            << c.what;
    }
}
