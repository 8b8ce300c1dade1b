// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <QPainter>

#include <cmath>

namespace tepidex::companions::detail {

QFont defaultFont(qreal points, bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont arial(qreal points, bool bold, bool italic) {
    QFont font(QStringLiteral("Arial"));
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                  Qt::Alignment horizontal, const QFont& font, std::optional<QColor> color,
                  int index) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (index >= 0) label->setProperty("index", index);
    label->setGeometry(geometry);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *color);
        label->setPalette(palette);
    }
    return label;
}

ShapeControl::ShapeControl(QWidget* parent, QRect geometry, QPalette::ColorRole outline,
                           std::optional<QPalette::ColorRole> fill)
    : QWidget(parent), outline_(outline), fill_(fill) {
    setObjectName(QStringLiteral("Shape1"));
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (fill_) p.fillRect(rect(), palette().color(*fill_));
    p.setPen(QPen(palette().color(outline_), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

LineControl::LineControl(QWidget* parent, int index, qreal x1, qreal x2, int y, QColor color,
                         int width)
    : QWidget(parent), length_(x2 - x1), color_(color), width_(width) {
    setObjectName(QStringLiteral("Line1"));
    setProperty("index", index);
    setGeometry(static_cast<int>(std::floor(x1)), y, static_cast<int>(std::ceil(x2 - x1)) + 1,
                width);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRectF(0, 0, length_, width_), color_);
}

}  // namespace tepidex::companions::detail
