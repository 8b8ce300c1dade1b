// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/resources.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tepidex::resources {

// The wordmark of the (fictitious) institute named in the about window: its initials in
// bold blue letters with a light shadow over a thin rule, on a transparent background.
QImage about_logo() {
    QImage image(109, 41, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QFont font(QStringLiteral("Arial"));
    font.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans")});
    font.setPixelSize(27);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);

    QPainterPath letters;
    letters.addText(0, 0, font, QStringLiteral("IDSP"));
    const QRectF box = letters.boundingRect();
    letters.translate((image.width() - box.width()) / 2 - box.left(), 29 - 0);

    p.fillPath(letters.translated(1.5, 1.5), QColor(0, 0, 0, 90));
    QLinearGradient fill(0, 4, 0, 30);
    fill.setColorAt(0, QColor(40, 90, 170));
    fill.setColorAt(1, QColor(10, 40, 110));
    p.fillPath(letters, fill);
    p.fillRect(QRectF(6, 33, 97, 2), QColor(10, 40, 110));
    p.fillRect(QRectF(6, 36, 97, 1), QColor(190, 30, 30));
    return image;
}

}  // namespace tepidex::resources
