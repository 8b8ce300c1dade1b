// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/scale.h"

#include <algorithm>

namespace tepidex {

Scale::Scale(Settings settings, Handler change, Handler scroll)
    : settings_(std::move(settings)),
      change_(std::move(change)),
      scroll_(std::move(scroll)),
      value_(settings_.value) {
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

void Scale::step(ScaleEnd toward, int size) {
    // Toward Max adds on a normal scale and subtracts on a reversed one.
    const bool adds = (toward == ScaleEnd::Max) != reversed();
    const int target = std::clamp(value_ + (adds ? size : -size), int{low()}, int{high()});
    set_value(static_cast<std::int16_t>(target));
}

void Scale::arrow_step(ScaleEnd toward) {
    step(toward, 1);
}

void Scale::page_step(ScaleEnd toward) {
    step(toward, settings_.large_change);
}

void Scale::check_place(std::int16_t place) const {
    if (!dragging_) throw std::logic_error("Scale " + settings_.name + ": thumb is not pressed");
    if (place < low() || place > high()) {
        throw ScaleRangeError("Scale " + settings_.name + ": thumb place outside the track");
    }
}

void Scale::thumb_press() {
    drag_start_ = value_;
    dragging_ = true;
}

void Scale::thumb_move(std::int16_t place) {
    check_place(place);
    if (place == value_) return;
    value_ = place;
    if (scroll_) scroll_();
}

void Scale::thumb_release(std::int16_t place) {
    check_place(place);
    thumb_move(place);
    dragging_ = false;
    if (value_ != drag_start_ && change_) change_();
}

}  // namespace tepidex
