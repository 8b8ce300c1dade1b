// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <QPainter>
#include <QVariant>
#include <QWindow>

#include <cmath>

namespace tepidex::companions::detail {

namespace {
constexpr char kLeftAt[] = "tepidex_left_at";
}

void hide_keeping_place(QWidget* window) {
    // A maximised window comes back maximised; its place is the screen's.
    if (!(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        window->setProperty(kLeftAt, window->frameGeometry().topLeft());
    }
    window->hide();
}

void restore_place(QWidget* window) {
    const QVariant place = window->property(kLeftAt);
    if (!place.isValid() || window->windowHandle() == nullptr) return;
    window->windowHandle()->setFramePosition(place.toPoint());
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
