// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>
#include <functional>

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
    // Puts the thumb where the scale's value is; runs nothing.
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
    template <typename F>
    void forward(F&& action);

    Scale& scale_;
    std::function<void()> acted_;
    int last_place_ = 0;  // where the pointer last put the thumb during a drag
    int wheel_remainder_ = 0;
    bool syncing_ = true;  // the thumb is being put where the scale is: not a user action
};

}  // namespace tepidex
