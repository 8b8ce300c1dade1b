// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>
#include <QString>
#include <functional>
#include <string>

#include "tepidex/scale.h"

namespace tepidex {

// A scroll bar that shows one Scale and forwards the user's clicks, drags, keys and wheel
// to it. The widget's own value never drives anything: after every action the scale
// decides and the thumb is put where the scale's value is.
//
// The widget's range is a plain 0..N counted from the scale's Min end, so a reversed scale
// (Min above or left of Max) needs no inverted appearance, which styles ignore.
class ScaleBar : public QScrollBar {
    Q_OBJECT
public:
    // `acted` runs after every action the scale took, so the window can show what the
    // handlers changed.
    ScaleBar(Scale& scale, std::function<void()> acted, QWidget* parent = nullptr);

    Scale& scale() const { return scale_; }

    // What a screen reader hears: the value in the user's units (degrees for the
    // temperature scales, minutes for the clock scales) and the caption shown for it.
    struct Reading {
        int per_unit = 1;                  // scale steps per unit: 10 tenths a degree
        std::function<QString()> caption;  // the text beside the scale, as shown
    };
    void set_reading(Reading reading);
    double reading() const;
    double reading_min() const;
    double reading_max() const;
    double reading_step() const { return 1.0 / reading_.per_unit; }
    QString reading_caption() const;
    // A value set through the accessibility interface: a user set like any other (the
    // nearest whole step, within the track), refused while a thumb is held.
    bool set_reading(double value);

    // Puts the thumb where the scale's value is and tells assistive technology what
    // changed; runs nothing.
    void show_value();

    int position_of(std::int16_t value) const;
    std::int16_t value_at(int position) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    void on_action(int action);
    void on_pressed();
    void on_released();
    void end_drag();
    void announce();
    template <typename F>
    void forward(F&& action);

    Scale& scale_;
    std::function<void()> acted_;
    int last_place_ = 0;  // where the pointer last put the thumb during a drag
    int wheel_remainder_ = 0;
    Reading reading_;
    double announced_value_ = 0.0;  // last reading and caption told to assistive technology
    QString announced_caption_;
    bool syncing_ = true;  // the thumb is being put where the scale is: not a user action
};

// Makes ScaleBar's accessible interface (value in the user's units, caption as
// description) the one Qt creates for every scale; call once, before the first window.
void install_scale_bar_accessibility();

}  // namespace tepidex
