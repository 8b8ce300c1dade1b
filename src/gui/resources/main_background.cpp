// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/main_background.h"

#include <QPainter>
#include <QPainterPath>

namespace tepidex::resources {
namespace {

const QColor kField(159, 175, 208);
const QColor kFrame(79, 80, 111);
const QColor kShadow(47, 48, 63);
const QColor kLight(196, 206, 232);
const QColor kHighlight(236, 240, 250);
constexpr qreal kBand = 10;   // frame band width
constexpr qreal kRadius = 9;  // curved corners

// One outline made of rectangles given by their outer bounds (left, right, top, bottom),
// as an I-shaped column is made of head, stem and foot.
QPainterPath outline(std::initializer_list<QRectF> parts) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QRectF& r : parts) path.addRoundedRect(r, kRadius, kRadius);
    return path.simplified();
}

QRectF bounds(qreal left, qreal right, qreal top, qreal bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// A raised frame: a soft glow outside, a dark band lit from the top left with its shadow
// at the bottom right, and the field colour again inside.
void raised_frame(QPainter& p, const QPainterPath& outer) {
    p.save();
    for (int i = 3; i >= 1; --i) {  // glow
        p.setPen(QPen(QColor(255, 255, 255, 28), 2.0 * i));
        p.drawPath(outer);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kShadow);
    p.drawPath(outer.translated(1.5, 1.5));
    p.setBrush(kLight);
    p.drawPath(outer.translated(-1, -1));
    p.setBrush(kFrame);
    p.drawPath(outer);

    // Inner edge: a light rim along the bottom right, a dark one along the top left,
    // which makes the band stand out from the field.
    QPainterPathStroker stroker;
    stroker.setWidth(2 * kBand);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath inner = outer.subtracted(stroker.createStroke(outer));
    p.setBrush(kShadow.lighter(110));
    p.drawPath(inner.translated(-1, -1));
    p.setBrush(kLight);
    p.drawPath(inner.translated(1, 1));
    p.setBrush(kField);
    p.drawPath(inner);

    // Bright corner highlight at the top left.
    const QRectF box = outer.boundingRect();
    const QPointF corner = box.topLeft() + QPointF(kRadius * 0.7, kRadius * 0.7);
    QRadialGradient spot(corner, 7);
    spot.setColorAt(0, kHighlight);
    spot.setColorAt(1, QColor(236, 240, 250, 0));
    p.setBrush(spot);
    p.setClipPath(outer);  // a stepped frame has no corner at its box's top left
    p.drawEllipse(corner, 7, 7);
    p.restore();
}

void column(QPainter& p, QRectF head, QRectF stem, QRectF foot) {
    raised_frame(p, outline({head, stem, foot}));
}

}  // namespace

void paint_main_background(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(kMainBackgroundSize)), kField);

    raised_frame(p, outline({bounds(14, 99, 14, 107)}));  // logo
    column(p, bounds(126, 269, 3, 72), bounds(176, 221, 64, 270), bounds(157, 241, 262, 308));
    column(p, bounds(334, 487, 3, 72), bounds(366, 462, 64, 270), bounds(349, 477, 265, 308));
    column(p, bounds(519, 667, 3, 72), bounds(572, 617, 64, 270), bounds(556, 636, 265, 308));
    raised_frame(p, outline({bounds(647, 780, 96, 247)}));  // button box
    raised_frame(p, outline({bounds(184, 379, 330, 370), bounds(184, 379, 366, 405)}));
    raised_frame(p, outline({bounds(632, 781, 330, 370), bounds(632, 781, 366, 405)}));
    // Base frame, stepped: right of 380 it reaches up to 315, left of it only to 423.
    raised_frame(p, outline({bounds(380, 624, 315, 534), bounds(143, 400, 423, 534)}));
    raised_frame(p, outline({bounds(393, 485, 336, 515)}));  // day +1
    raised_frame(p, outline({bounds(508, 606, 336, 514)}));  // day +2
    raised_frame(p, outline({bounds(159, 260, 470, 516)}));  // day -2
    raised_frame(p, outline({bounds(280, 373, 471, 516)}));  // day -1
    raised_frame(p, outline({bounds(0, 150, 423, 495)}));    // left caption box
    raised_frame(p, outline({bounds(631, 781, 420, 497)}));  // right caption box

    // Inner panel of the button box, in three slots.
    p.setPen(QPen(kShadow, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(bounds(666, 760, 115, 227), 4, 4);
    p.drawLine(QPointF(666, 152), QPointF(760, 152));
    p.drawLine(QPointF(666, 190), QPointF(760, 190));

    // Divider between the two reading channels, and between the four day columns.
    p.setPen(QPen(kFrame, 2));
    p.drawLine(QPointF(412, 70), QPointF(412, 266));
    p.setPen(QPen(kShadow, 1));
    p.drawLine(QPointF(268, 440), QPointF(268, 530));
    p.drawLine(QPointF(381, 440), QPointF(381, 530));
    p.drawLine(QPointF(493, 318), QPointF(493, 531));
    p.drawLine(QPointF(499, 318), QPointF(499, 531));
    p.restore();
}

QImage draw_main_background(int scale) {
    QImage image(kMainBackgroundSize * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    paint_main_background(painter);
    return image;
}

}  // namespace tepidex::resources
