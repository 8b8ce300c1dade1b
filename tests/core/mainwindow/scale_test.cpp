// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tepidex/scale.h"

using tepidex::DragLock;
using tepidex::Orientation;
using tepidex::Scale;
using tepidex::ScaleEnd;
using tepidex::ScaleRangeError;

namespace {

// A scale whose handlers write down what they saw, like the window's do.
struct Recorded {
    // One entry per handler run, recording the value the scale held at that moment.
    std::vector<std::string> log;
    std::function<void(Scale&)> on_change;  // optional extra work inside Change
    std::function<void(Scale&)> on_scroll;
    // Declared after log and both hooks, since members are built in declaration order and scale's
    // handlers use them. No handler runs during construction anyway, as the first test checks.
    Scale scale;

    // The first lambda is the Change handler, the second the Scroll handler. Both capture this and
    // read scale.value() when called, so the log shows the value seen inside the handler.
    explicit Recorded(Scale::Settings s)
        : scale(
              std::move(s),
              [this] {
                  log.push_back("Change " + std::to_string(scale.value()));
                  if (on_change) on_change(scale);
              },
              [this] {
                  log.push_back("Scroll " + std::to_string(scale.value()));
                  if (on_scroll) on_scroll(scale);
              }) {}
};

// The first end is 374 and the second 1, so ScaleEnd::Min holds the larger value: an arrow toward
// Min raises it, and page steps move by 10.
Scale::Settings ambient(std::int16_t v) {
    return {"t_ambiente", Orientation::Vertical, 374, 1, 10, v};
}
// Track from 375 down to 2, page step 10, with the same reversed direction as ambient.
Scale::Settings reading(std::int16_t v) {
    return {"t_secundaria", Orientation::Vertical, 375, 2, 10, v};
}
// Normal direction, 0 to 2879, page step 60, so Max raises the value.
Scale::Settings time1(std::int16_t v) {
    return {"horaminuto1", Orientation::Horizontal, 0, 2879, 60, v};
}

using Log = std::vector<std::string>;

TEST(Scale, CreationRunsNothing) {
    Recorded r(ambient(1));
    EXPECT_EQ(r.scale.value(), 1);
    EXPECT_TRUE(r.log.empty());
}

TEST(Scale, SetRule) {
    Recorded r(ambient(22));
    r.scale.set_value(22);
    EXPECT_TRUE(r.log.empty()) << "an equal value runs nothing";
    r.scale.set_value(23);
    EXPECT_EQ(r.log, Log{"Change 23"})
        << "Change runs before the set returns, reading the new value";
    // One past each end is refused with an exception. The value stays 23 and no handler runs, as
    // the two checks after confirm.
    EXPECT_THROW(r.scale.set_value(375), ScaleRangeError);
    EXPECT_THROW(r.scale.set_value(0), ScaleRangeError);
    EXPECT_EQ(r.scale.value(), 23);
    EXPECT_EQ(r.log.size(), 1u);

    Recorded t(time1(0));
    EXPECT_THROW(t.scale.set_value(2880), ScaleRangeError);
}

// Setting 30 logs "Change 30" and the hook sets 25. That runs Change again before the outer hook
// continues: "Change 25" is logged, and the inner hook, seeing 25, only logs "after 25". The outer
// hook then also reads 25.
TEST(Scale, NestedSetOfTheSameScaleRunsChangeAgainInside) {
    Recorded r(ambient(22));
    r.on_change = [&](Scale& s) {
        if (s.value() == 30) s.set_value(25);
        r.log.push_back("after " + std::to_string(s.value()));
    };
    r.scale.set_value(30);
    EXPECT_EQ(r.log, (Log{"Change 30", "Change 25", "after 25", "after 25"}));
}

TEST(Scale, StepsOnNormalAndReversedScales) {
    struct Case {
        const char* name;
        Scale::Settings settings;
        bool page;
        ScaleEnd toward;
        std::int16_t expected;
    };
    // Clamped page cases: 370 + 10 = 380 stops at 374, 5 − 10 = −5 stops at 1, and 2850 + 60 =
    // 2910 stops at 2879. An unclamped one: 100 − 60 = 40.
    const Case cases[] = {
        {"reversed arrow toward top raises", ambient(22), false, ScaleEnd::Min, 23},
        {"reversed arrow toward bottom lowers", ambient(22), false, ScaleEnd::Max, 21},
        {"reversed page toward bottom", ambient(22), true, ScaleEnd::Max, 12},
        {"reversed page clamps at the top", ambient(370), true, ScaleEnd::Min, 374},
        {"reversed page clamps at the bottom", ambient(5), true, ScaleEnd::Max, 1},
        {"normal arrow right", time1(10), false, ScaleEnd::Max, 11},
        {"normal page left", time1(100), true, ScaleEnd::Min, 40},
        {"normal page clamps at the right", time1(2850), true, ScaleEnd::Max, 2879},
    };
    for (const auto& c : cases) {
        Recorded r(c.settings);
        c.page ? r.scale.page_step(c.toward) : r.scale.arrow_step(c.toward);
        EXPECT_EQ(r.scale.value(), c.expected) << c.name;
        EXPECT_EQ(r.log, Log{"Change " + std::to_string(c.expected)})
            << c.name << ": one Change, no Scroll";
    }
}

// At an end, a step toward it leaves the value unchanged and runs no handler, for arrow and page
// alike.
TEST(Scale, StepAtAnEndRunsNothing) {
    Recorded top(ambient(374));
    top.scale.arrow_step(ScaleEnd::Min);
    Recorded left(time1(0));
    left.scale.arrow_step(ScaleEnd::Min);
    left.scale.page_step(ScaleEnd::Min);
    EXPECT_EQ(top.scale.value(), 374);
    EXPECT_EQ(left.scale.value(), 0);
    EXPECT_TRUE(top.log.empty());
    EXPECT_TRUE(left.log.empty());
}

// Each move that changes the value runs Scroll. A release at a new place counts as one more move.
// Change runs once at release, and only when the final value differs from the value at the press
// (240 here).
TEST(Scale, ThumbDrag) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> moves;
        std::int16_t release;
        Log expected;
    };
    const Case cases[] = {
        {"three places then release there",
         {241, 242, 243},
         243,
         {"Scroll 241", "Scroll 242", "Scroll 243", "Change 243"}},
        {"out and back: no Change", {245, 240}, 240, {"Scroll 245", "Scroll 240"}},
        {"a move to the current value runs nothing",
         {240, 250, 250},
         250,
         {"Scroll 250", "Change 250"}},
        {"release away from the last place is one more move",
         {241},
         247,
         {"Scroll 241", "Scroll 247", "Change 247"}},
        {"release back at the start after moving: a Scroll, no Change",
         {260},
         240,
         {"Scroll 260", "Scroll 240"}},
        {"press and release without moving", {}, 240, {}},
    };
    for (const auto& c : cases) {
        Recorded r(reading(240));
        r.scale.thumb_press();
        EXPECT_TRUE(r.scale.dragging());
        for (auto p : c.moves) r.scale.thumb_move(p);
        r.scale.thumb_release(c.release);
        EXPECT_FALSE(r.scale.dragging());
        EXPECT_EQ(r.log, c.expected) << c.name;
    }
}

// Scroll for 374 clamps to 364 through set_value, which runs Change, not Scroll. The release at
// 374 differs from 364, so it moves back to 374 and is clamped again. A final Change follows
// because 364 differs from the 22 at the press.
TEST(Scale, HandlerMaySetTheDraggedScale) {
    // Like the ambient rule holding a dragged thumb below the readings.
    Recorded r(ambient(22));
    r.on_scroll = [](Scale& s) {
        if (s.value() > 364) s.set_value(364);
    };
    r.scale.thumb_press();
    r.scale.thumb_move(374);
    EXPECT_EQ(r.scale.value(), 364);
    r.scale.thumb_release(374);  // the thumb's place applies again, then Change
    EXPECT_EQ(r.scale.value(), 364);
    EXPECT_EQ(r.log, (Log{"Scroll 374", "Change 364", "Scroll 374", "Change 364", "Change 364"}));
}

// Without a press, move and release are refused. After a press, a place off the track (1, below
// the low end of 2) throws and leaves the value and log untouched.
TEST(Scale, ThumbMovesNeedAPressAndAPlaceOnTheTrack) {
    Recorded r(reading(240));
    EXPECT_FALSE(r.scale.thumb_move(250));
    EXPECT_FALSE(r.scale.thumb_release(250));
    r.scale.thumb_press();
    EXPECT_THROW(r.scale.thumb_move(1), ScaleRangeError);
    EXPECT_EQ(r.scale.value(), 240);
    EXPECT_TRUE(r.log.empty());
}

// While one thumb of a group is held, the group takes only that drag's moves and release:
// steps and sets on any scale, the held one included, and a second press are refused.
TEST(Scale, AHeldThumbLocksTheGroupAgainstOtherInput) {
    // Both scales share this lock, which records the scale whose thumb is pressed.
    DragLock lock;
    Log log;
    Scale held(
        {"held", Orientation::Vertical, 376, 3, 10, 240}, [&] { log.push_back("held Change"); },
        [&] { log.push_back("held Scroll"); }, &lock);
    // Passes no Scroll handler; this scale only takes a code set and an arrow step below, neither
    // of which runs Scroll.
    Scale other(
        {"other", Orientation::Horizontal, 0, 2879, 60, 100},
        [&] { log.push_back("other Change"); }, nullptr, &lock);
    ASSERT_TRUE(held.thumb_press());
    EXPECT_EQ(lock.holder(), &held);
    for (Scale* s : {&held, &other}) {
        EXPECT_FALSE(s->arrow_step(ScaleEnd::Max)) << s->name();
        EXPECT_FALSE(s->page_step(ScaleEnd::Min)) << s->name();
        EXPECT_FALSE(s->user_set(s->low())) << s->name();
        EXPECT_FALSE(s->takes_input()) << s->name();
    }
    EXPECT_FALSE(other.thumb_press());
    EXPECT_FALSE(other.thumb_move(5));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(held.value(), 240);
    EXPECT_EQ(other.value(), 100);

    // Code sets bypass the lock and run Change at once. The drag then goes on: a move and a
    // release at 250 give Scroll and then Change, since 250 differs from 240. The lock is free
    // afterwards, so an arrow step takes 7 to 8.
    other.set_value(7);  // handlers still set any scale from code
    EXPECT_TRUE(held.thumb_move(250));
    EXPECT_TRUE(held.thumb_release(250));
    EXPECT_EQ(lock.holder(), nullptr);
    EXPECT_TRUE(other.arrow_step(ScaleEnd::Max));
    EXPECT_EQ(other.value(), 8);
    EXPECT_EQ(log, (Log{"other Change", "held Scroll", "held Change", "other Change"}));
}

// Each is refused: equal ends, a page step of zero, and a value of 10 outside the ends 9 to 1.
TEST(Scale, RejectsInconsistentSettings) {
    EXPECT_THROW(Scale({"x", Orientation::Vertical, 5, 5, 1, 5}, nullptr, nullptr),
                 std::invalid_argument);
    EXPECT_THROW(Scale({"x", Orientation::Vertical, 1, 9, 0, 5}, nullptr, nullptr),
                 std::invalid_argument);
    EXPECT_THROW(Scale({"x", Orientation::Vertical, 9, 1, 1, 10}, nullptr, nullptr),
                 std::invalid_argument);
}

}  // namespace
