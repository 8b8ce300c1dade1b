// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/scale.h"

#include <algorithm>

namespace tepidex {

Scale::Scale(Settings settings, Handler change, Handler scroll, DragLock* lock)
    : settings_(std::move(settings)),
      change_(std::move(change)),
      scroll_(std::move(scroll)),
      value_(settings_.value),
      lock_(lock != nullptr ? lock : &own_lock_) {
    if (settings_.min == settings_.max || settings_.large_change < 1 || settings_.value < low() ||
        settings_.value > high()) {
        throw std::invalid_argument("Scale " + settings_.name + ": inconsistent settings");
    }
}

void Scale::set_value(std::int16_t v) {
    if (v < low() || v > high()) {
        throw ScaleRangeError("Scale " + settings_.name + ": " + std::to_string(v) +
                              " is outside " + std::to_string(low()) + ".." +
                              std::to_string(high()));
    }
    if (v == value_) return;
    value_ = v;
    if (change_) change_();
}

bool Scale::step(ScaleEnd toward, int size) {
    // Toward Max adds on a normal scale and subtracts on a reversed one.
    const bool adds = (toward == ScaleEnd::Max) != reversed();
    return user_set(static_cast<std::int16_t>(
        std::clamp(value_ + (adds ? size : -size), int{low()}, int{high()})));
}

bool Scale::arrow_step(ScaleEnd toward) {
    return step(toward, 1);
}

bool Scale::page_step(ScaleEnd toward) {
    return step(toward, settings_.large_change);
}

bool Scale::user_set(std::int16_t v) {
    if (!takes_input()) return false;
    set_value(std::clamp(v, low(), high()));
    return true;
}

void Scale::check_place(std::int16_t place) const {
    if (place < low() || place > high()) {
        throw ScaleRangeError("Scale " + settings_.name + ": thumb place outside the track");
    }
}

bool Scale::thumb_press() {
    if (lock_->holder_ != nullptr) return false;
    drag_start_ = value_;
    lock_->holder_ = this;
    return true;
}

bool Scale::thumb_move(std::int16_t place) {
    if (!dragging()) return false;
    check_place(place);
    if (place == value_) return true;
    value_ = place;
    if (scroll_) scroll_();
    return true;
}

bool Scale::thumb_release(std::int16_t place) {
    if (!dragging()) return false;
    check_place(place);
    thumb_move(place);
    lock_->holder_ = nullptr;
    if (value_ != drag_start_ && change_) change_();
    return true;
}

}  // namespace tepidex
