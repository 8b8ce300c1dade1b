// SPDX-License-Identifier: GPL-3.0-or-later
// Small building blocks shared by the companion windows (not installed).
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPen>
#include <QRect>
#include <QWidget>

#include <optional>

namespace tepidex::companions::detail {

// Twips to logical pixels: 15 twips make one pixel at 96 dpi.
constexpr int px(int twips) {
    return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
}
inline QRect twipsRect(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

// "MS Sans Serif" 8.25 point, or the nearest face the system has.
QFont defaultFont(qreal points = 8.25, bool bold = false);
// Arial (Liberation Sans where there is no Arial).
QFont arial(qreal points, bool bold = false, bool italic = false);

// A fixed label: transparent background, wrapped text, aligned to its top.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                  Qt::Alignment horizontal, const QFont& font,
                  std::optional<QColor> color = std::nullopt, int index = -1);

// A rectangle drawn on its parent's surface: optional fill, a solid outline of one pixel.
class ShapeControl : public QWidget {
public:
    ShapeControl(QWidget* parent, QRect geometry, QPalette::ColorRole outline,
                 std::optional<QPalette::ColorRole> fill);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPalette::ColorRole outline_;
    std::optional<QPalette::ColorRole> fill_;
};

// A horizontal line from x1 to x2 (pixels, may be fractional) at y, of a colour and width.
class LineControl : public QWidget {
public:
    LineControl(QWidget* parent, int index, qreal x1, qreal x2, int y, QColor color, int width);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal length_;
    QColor color_;
    int width_;
};

}  // namespace tepidex::companions::detail
