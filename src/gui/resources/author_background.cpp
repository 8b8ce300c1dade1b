// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/look.h"
#include "tepidex/resources.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>

namespace tepidex::resources {
namespace {

const QColor kPanel(184, 204, 203);
const QColor kBevelLight(160, 178, 178);  // top and left sides of a raised frame
const QColor kBevelDark(94, 104, 105);    // bottom and right sides
constexpr int kBevel = 10;

using look::px;

// A raised frame between the outer edges l, t, r, b (pixels, r and b exclusive).
void raised_frame(QPainter& p, int l, int t, int r, int b) {
    const QPolygon light({{l, t},
                          {r, t},
                          {r - kBevel, t + kBevel},
                          {l + kBevel, t + kBevel},
                          {l + kBevel, b - kBevel},
                          {l, b}});
    p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), kBevelDark);
    p.setPen(Qt::NoPen);
    p.setBrush(kBevelLight);
    p.drawPolygon(light);
    p.fillRect(QRect(QPoint(l + kBevel, t + kBevel), QPoint(r - kBevel - 1, b - kBevel - 1)),
               kPanel);
}

}  // namespace

QImage author_background() {
    QImage image(609, 460, QImage::Format_RGB32);
    image.fill(kPanel);
    QPainter p(&image);

    // The sunken border: dark along the top and left edges, light along the others.
    const QColor shadow(64, 72, 72), shade(128, 140, 140), light(232, 240, 240);
    p.setPen(shadow);
    p.drawLine(0, 0, 608, 0);
    p.drawLine(0, 0, 0, 459);
    p.setPen(shade);
    p.drawLine(1, 1, 607, 1);
    p.drawLine(1, 1, 1, 458);
    p.setPen(light);
    p.drawLine(0, 459, 608, 459);
    p.drawLine(608, 0, 608, 459);

    // The embossed citation in two lines along the top: the window's citation label writes
    // the same text over it in the same face and place, so the lettering stands out below
    // and right of it.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(18);  // 13.5 point at 96 dpi
    font.setBold(true);
    p.setFont(font);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString citation = QString::fromUtf8(
        u8"ALBRENO Estimativa do tempo de morte, através da análise do esfriamento corporal e "
        u8"sua importância pericial. ");
    const QRect lettering = QRect(px(450), px(180), px(8385), px(795)).translated(2, 2);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    p.setPen(light);
    p.drawText(lettering.translated(1, 1), flags, citation);
    p.setPen(kBevelDark);
    p.drawText(lettering.translated(-1, -1), flags, citation);
    p.setPen(kPanel);
    p.drawText(lettering, flags, citation);

    // The five raised frames, the abstract's first since the heading's tab
    // reaches over its upper edge.
    raised_frame(p, px(150), px(1605), px(9075), px(3555));  // abstract
    raised_frame(p, px(720), px(975), px(8220), px(1545));   // heading
    {
        // The heading frame's tab, in the middle of its lower side, down to 1650.
        const int l = px(2850), r = px(6180), t = px(1545) - kBevel, b = px(1650);
        p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), kBevelDark);
        p.fillRect(QRect(QPoint(l, t), QPoint(l + kBevel - 1, b - 1)), kBevelLight);
        p.fillRect(QRect(QPoint(l + kBevel, t), QPoint(r - kBevel - 1, b - 4)), kPanel);
    }
    raised_frame(p, px(150), px(3585), px(9075), px(5235));   // author
    raised_frame(p, px(2010), px(5250), px(6930), px(6060));  // credits
    raised_frame(p, px(3675), px(6060), px(5340), px(6735));  // button
    return image;
}

}  // namespace tepidex::resources
