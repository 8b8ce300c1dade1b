// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/look.h"

#include <QFontInfo>
#include <QPainter>
#include <QStyle>

namespace tepidex::look {

void install_font_substitutions() {
    QFont::insertSubstitutions("MS Sans Serif",
                               {"Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitution("Arial", "Liberation Sans");
}

QFont dialog_font(bool bold) {
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(bold);
    // The classic face has no bold of its own: Windows draws it bold by widening every
    // letter by a pixel, so its bold captions run wider than a true bold face, which gains
    // less than half a pixel a letter over its regular. A stand-in gets the other half pixel
    // as letter spacing, so that bold captions take the room, and wrap where, the window
    // was laid out for ("Local da Aferição Corporal" on two lines).
    static const bool stand_in = [&font] {
        const QString family = QFontInfo(font).family();
        return family != "MS Sans Serif" && family != "Microsoft Sans Serif";
    }();
    if (bold && stand_in) font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return font;
}

QFont dialog_font(qreal points, bool bold) {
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

QPalette picture_palette() {
    // Built from the classic light button face: Qt derives every other role from it, with
    // black text and a white base; disabled text stays grey.
    QPalette palette(QColor(240, 240, 240));
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::Base, Qt::white);
    }
    return palette;
}

void Caption::raise_text(int pixels) {
    raised_ = pixels;
    update();
}

void Caption::paintEvent(QPaintEvent* event) {
    if (raised_ == 0) return QLabel::paintEvent(event);
    QPainter p(this);
    style()->drawItemText(
        &p, contentsRect().translated(0, -raised_),
        QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextWordWrap, palette(),
        isEnabled(), text(), foregroundRole());
}

Caption* make_caption(QWidget* parent, const char* name, const QString& text, QRect geometry,
                      Qt::Alignment horizontal, const QFont& font, std::optional<QColor> color,
                      int index) {
    auto* label = new Caption(text, parent);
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

}  // namespace tepidex::look
