// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace tepidex {

enum class Orientation { Vertical, Horizontal };
enum class ScaleEnd { Min, Max };  // toward the Min end (top / left) or the Max end

// A set from code outside the scale's range. The window's rules never make one.
class ScaleRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class Scale;

// The one thumb held among a group of scales. While a thumb is held, the group takes no
// user input but that drag's own moves and release: a key, wheel notch or click on any
// scale, the held one included, would run handlers whose cascade the release cannot take
// back, and a held site selector leaves the reference temperature at a passing value.
class DragLock {
public:
    const Scale* holder() const { return holder_; }

private:
    friend class Scale;
    const Scale* holder_ = nullptr;
};

// A scroll bar's logic without the scroll bar: a whole-number position between Min and
// Max (Min may be greater than Max: a reversed scale), and two notifications.
//   Change runs when a set from code or a step changes the value, and once when a thumb
//          drag ends away from where it started;
//   Scroll runs for each new place reported while the thumb is dragged.
// User actions go through the group's DragLock and return whether they were taken; sets
// from code (handlers, the load) are never refused by it.
// Notifications run synchronously inside the call that caused them, and a handler may set
// any scale, this one included: the value is stored before the handler runs, a set to the
// current value runs nothing, and there is no queue and no re-entry guard.
class Scale {
public:
    using Handler = std::function<void()>;

    struct Settings {
        std::string name;
        Orientation orientation;
        std::int16_t min;
        std::int16_t max;
        std::int16_t large_change;
        std::int16_t value;  // at creation; runs no handler
    };

    // `lock` is shared by the scales of one window; without one the scale is its own group.
    Scale(Settings settings, Handler change, Handler scroll, DragLock* lock = nullptr);
    Scale(const Scale&) = delete;
    Scale& operator=(const Scale&) = delete;

    const std::string& name() const { return settings_.name; }
    Orientation orientation() const { return settings_.orientation; }
    std::int16_t min() const { return settings_.min; }
    std::int16_t max() const { return settings_.max; }
    std::int16_t low() const {
        return settings_.min < settings_.max ? settings_.min : settings_.max;
    }
    std::int16_t high() const {
        return settings_.min < settings_.max ? settings_.max : settings_.min;
    }
    std::int16_t large_change() const { return settings_.large_change; }
    bool reversed() const { return settings_.min > settings_.max; }

    std::int16_t value() const { return value_; }

    // Set from code: refused with ScaleRangeError outside low..high (nothing changes),
    // nothing when equal, otherwise store and run Change before returning.
    void set_value(std::int16_t v);

    // User actions; each returns false, changing nothing, when the drag lock refuses it.
    // Steps are clamped to the range and applied like a set; a user set outside the range
    // is clamped too (the user can only point within the track).
    bool arrow_step(ScaleEnd toward);
    bool page_step(ScaleEnd toward);
    bool user_set(std::int16_t v);
    // Taken when no thumb of the group is held.
    bool thumb_press();
    // Taken while this scale's thumb is held; a place off the track throws ScaleRangeError.
    bool thumb_move(std::int16_t place);
    // A release away from the current value counts as one more move to that place (its
    // Scroll runs) so the handlers always see the value the drag leaves; then Change runs
    // once if the value differs from where the drag started.
    bool thumb_release(std::int16_t place);
    bool dragging() const { return lock_->holder_ == this; }
    // Whether a step or set by the user would be taken now.
    bool takes_input() const { return lock_->holder_ == nullptr; }

private:
    bool step(ScaleEnd toward, int size);
    void check_place(std::int16_t place) const;

    Settings settings_;
    Handler change_;
    Handler scroll_;
    std::int16_t value_;
    std::int16_t drag_start_ = 0;
    DragLock own_lock_;
    DragLock* lock_;
};

}  // namespace tepidex
