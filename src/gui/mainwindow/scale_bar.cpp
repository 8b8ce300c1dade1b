// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/scale_bar.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tepidex {

ScaleBar::ScaleBar(Scale& scale, std::function<void()> acted, QWidget* parent)
    : QScrollBar(scale.orientation() == Orientation::Vertical ? Qt::Vertical : Qt::Horizontal,
                 parent),
      scale_(scale),
      acted_(std::move(acted)) {
    setObjectName(QString::fromStdString(scale.name()));
    setRange(0, std::abs(scale.max() - scale.min()));
    setSingleStep(1);
    setPageStep(scale.large_change());
    setFocusPolicy(Qt::StrongFocus);  // every scale takes the keyboard focus
    show_value();
    connect(this, &QAbstractSlider::actionTriggered, this, &ScaleBar::on_action);
    connect(this, &QAbstractSlider::sliderPressed, this, &ScaleBar::on_pressed);
    connect(this, &QAbstractSlider::sliderReleased, this, &ScaleBar::on_released);
    syncing_ = false;
}

int ScaleBar::position_of(std::int16_t value) const {
    return std::abs(value - scale_.min());
}

std::int16_t ScaleBar::value_at(int position) const {
    return static_cast<std::int16_t>(scale_.reversed() ? scale_.min() - position
                                                       : scale_.min() + position);
}

void ScaleBar::show_value() {
    const QSignalBlocker quiet(this);
    const bool was_syncing = std::exchange(syncing_, true);
    setSliderPosition(position_of(scale_.value()));
    setValue(position_of(scale_.value()));
    syncing_ = was_syncing;
    announce();
}

void ScaleBar::set_reading(Reading reading) {
    reading_ = std::move(reading);
    announced_value_ = this->reading();
    announced_caption_ = reading_caption();
}

double ScaleBar::reading() const {
    return double(scale_.value()) / reading_.per_unit;
}
double ScaleBar::reading_min() const {
    return double(scale_.low()) / reading_.per_unit;
}
double ScaleBar::reading_max() const {
    return double(scale_.high()) / reading_.per_unit;
}
QString ScaleBar::reading_caption() const {
    return reading_.caption ? reading_.caption() : QString();
}

bool ScaleBar::set_reading(double value) {
    if (!std::isfinite(value)) return false;
    const double steps = std::clamp(std::round(value * reading_.per_unit), double(scale_.low()),
                                    double(scale_.high()));
    bool taken = false;
    forward([&] { return taken = scale_.user_set(static_cast<std::int16_t>(steps)); });
    return taken;
}

// Screen readers speak a scale's new reading when told that its value or description
// changed; they are told once per change, whatever changed it.
void ScaleBar::announce() {
    const double value = reading();
    const QString caption = reading_caption();
    if (value != announced_value_) {
        announced_value_ = value;
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
    }
    if (caption != announced_caption_) {
        announced_caption_ = caption;
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// The scroll bar's own context menu ("Scroll here") sets the widget's value directly; like
// any value the user puts there, it goes to the scale as a set, and the scale decides.
void ScaleBar::sliderChange(SliderChange change) {
    QScrollBar::sliderChange(change);
    if (change != SliderValueChange || syncing_ || isSliderDown()) return;
    if (value() == position_of(scale_.value())) return;
    const std::int16_t target = value_at(value());
    forward([&] { return scale_.user_set(target); });
}

// The scale takes or refuses the action (a held thumb elsewhere refuses it); the window
// shows what its handlers changed, and the thumb goes back to where the scale is.
template <typename F>
void ScaleBar::forward(F&& action) {
    if (action()) acted_();
    show_value();
}

// Arrow and track clicks (held down, they repeat through here) and thumb moves. Qt has
// already moved its own position when this runs; it is put back to the scale's value.
void ScaleBar::on_action(int action) {
    switch (action) {
        case SliderSingleStepAdd:
            return forward([&] { return scale_.arrow_step(ScaleEnd::Max); });
        case SliderSingleStepSub:
            return forward([&] { return scale_.arrow_step(ScaleEnd::Min); });
        case SliderPageStepAdd:
            return forward([&] { return scale_.page_step(ScaleEnd::Max); });
        case SliderPageStepSub:
            return forward([&] { return scale_.page_step(ScaleEnd::Min); });
        case SliderMove: {
            const int place = sliderPosition();
            return forward([&] {
                // A jump of the thumb to a clicked place starts a drag before Qt reports it.
                if (!scale_.dragging() && !scale_.thumb_press()) return false;
                last_place_ = place;
                return scale_.thumb_move(value_at(place));
            });
        }
        case SliderToMinimum:  // the context menu's "Top" / "Left edge"
            return forward([&] { return scale_.user_set(scale_.min()); });
        case SliderToMaximum:
            return forward([&] { return scale_.user_set(scale_.max()); });
        default:
            show_value();
    }
}

void ScaleBar::on_pressed() {
    if (scale_.dragging() || !scale_.thumb_press()) return;
    last_place_ = position_of(scale_.value());
}

void ScaleBar::on_released() {
    if (!scale_.dragging()) return;
    scale_.thumb_release(value_at(last_place_));
    acted_();
    show_value();
}

// A held thumb whose release never comes (the window is minimised or loses the mouse to
// another window while the button is down) would keep every other scale locked. The drag
// ends where it last stood, through the same path as a real release.
bool ScaleBar::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
        case QEvent::UngrabMouse:
            end_drag();
            break;
        default:
            break;
    }
    return QScrollBar::event(event);
}

void ScaleBar::end_drag() {
    if (!isSliderDown()) return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QScrollBar::mouseReleaseEvent(&release);  // Qt's own release: sliderReleased follows
    if (scale_.dragging()) on_released();     // the press came through a jump, not Qt
}

// QScrollBar's own keys depend on its orientation (Left/Right do nothing on a vertical
// bar, Up/Down nothing on a horizontal one) and would move the widget's value behind the
// scale's back; every scale takes the same keys whatever its orientation, toward its Min
// end (top or left) or its Max end.
void ScaleBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return forward([&] { return scale_.arrow_step(ScaleEnd::Min); });
        case Qt::Key_Down:
        case Qt::Key_Right:
            return forward([&] { return scale_.arrow_step(ScaleEnd::Max); });
        case Qt::Key_PageUp:
            return forward([&] { return scale_.page_step(ScaleEnd::Min); });
        case Qt::Key_PageDown:
            return forward([&] { return scale_.page_step(ScaleEnd::Max); });
        case Qt::Key_Home:
            return forward([&] { return scale_.user_set(scale_.min()); });
        case Qt::Key_End:
            return forward([&] { return scale_.user_set(scale_.max()); });
        default:
            event->ignore();  // Tab, shortcuts and the rest go to the window
    }
}

// One arrow step toward the Min end (top or left) per notch rolled up, toward the Max end
// per notch rolled down; the thumb never moves behind the scale's back.
void ScaleBar::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    wheel_remainder_ += delta.y() != 0 ? delta.y() : delta.x();
    while (std::abs(wheel_remainder_) >= 120) {
        const bool up = wheel_remainder_ > 0;
        wheel_remainder_ += up ? -120 : 120;
        forward([&] { return scale_.arrow_step(up ? ScaleEnd::Min : ScaleEnd::Max); });
    }
    event->accept();
}

// Most styles draw no focus mark on scroll bars, yet every scale here takes the keyboard:
// a dotted frame shows which one the arrow keys will move.
void ScaleBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) return;
    QPainter p(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
}

}  // namespace tepidex
