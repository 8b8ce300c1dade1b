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

// Hides a companion window and remembers where its frame stood, so that the next show puts
// it back there (window managers otherwise place a window anew each time it is mapped).
void hide_keeping_place(QWidget* window);
// Puts a window shown again where hide_keeping_place left it; nothing for a new window.
void restore_place(QWidget* window);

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
