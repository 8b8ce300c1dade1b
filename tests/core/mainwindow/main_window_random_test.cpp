// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "tepidex/estimate.h"
#include "tepidex/main_window_model.h"
#include "tepidex/number_text.h"
#include "tepidex/readouts.h"

using namespace tepidex;

namespace {

// Drives the window's logic the way a user can (steps, page steps, sets and thumb drags on
// all nine scales, and during a drag any of these on any scale too) and checks the whole
// state after every action. The model alone decides what a held thumb lets through.
class RandomUser {
public:
    // The trace counts two handler names as they run. act snapshots both counts before an action
    // and compares them after it, so only their changes matter, not their totals. The trace is
    // installed before Form_Load, so handlers run during loading are counted too. site_ and the
    // expected bars then start from the loaded state.
    explicit RandomUser(std::uint64_t seed) : rng_(seed) {
        form_.set_trace([this](std::string_view h) {
            if (h == "Calcular_Click") ++recalculations_;
            if (h == "horaminutomorte_Change") ++caption_refreshes_;
        });
        form_.Form_Load();
        site_ = form_.t_corporal_scroll.value();
        expect_estimate();
    }

    // check reports failures with ASSERT, which only returns from check itself. So run asks gtest
    // for a fatal failure after each action, stops there, and names the action's index and label
    // so the run can be followed up to it.
    void run(int actions) {
        for (int i = 0; i < actions; ++i) {
            act();
            check();
            if (::testing::Test::HasFatalFailure()) {
                ADD_FAILURE() << "after action " << i << " (" << last_ << ")";
                return;
            }
        }
    }

private:
    // uniform_int_distribution includes both ends, so pick(0, 8) yields one of nine indices and
    // pick(0, 1) a fair coin.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // Each call does one of three things. With no thumb held it takes a step or a press on a
    // random scale. During a drag it has one chance in four of trying refused input on any scale.
    // Otherwise it moves the held thumb until moves_left_ runs out and then releases it.
    void act() {
        const int recalculations = recalculations_;
        const int refreshes = caption_refreshes_;
        // acted defaults to the held scale so the release branch can still reach it after held_ is
        // cleared; refused input sets it to null instead.
        Scale* acted = held_;
        if (held_ == nullptr) {
            acted = form_.scales()[static_cast<std::size_t>(pick(0, 8))];
            const ScaleEnd end = pick(0, 1) ? ScaleEnd::Min : ScaleEnd::Max;
            // Kinds 0 and 1 are arrow steps, 2 and 3 page steps and 4 a thumb press, so a press
            // comes once in five actions.
            const int kind = pick(0, 4);
            last_ = acted->name() + " action " + std::to_string(kind);
            if (kind <= 1) {
                acted->arrow_step(end);
            } else if (kind <= 3) {
                acted->page_step(end);
            } else {
                acted->thumb_press();
                held_ = acted;
                // Zero is allowed, so a press may be followed straight by its release with no move
                // between.
                moves_left_ = pick(0, 6);
            }
        } else if (pick(0, 3) == 0) {
            // Input during a drag: the rule refuses all of it, so nothing may change.
            acted = form_.scales()[static_cast<std::size_t>(pick(0, 8))];
            const ScaleEnd end = pick(0, 1) ? ScaleEnd::Min : ScaleEnd::Max;
            const int kind = pick(0, 3);
            last_ = acted->name() + " refused action " + std::to_string(kind);
            // The four kinds cover every entry point the lock must refuse: arrow, page, user_set
            // and a second press. Each must return false, the held scale's own included.
            const bool taken = kind == 0   ? acted->arrow_step(end)
                               : kind == 1 ? acted->page_step(end)
                               : kind == 2 ? acted->user_set(place(*acted))
                                           : acted->thumb_press();
            EXPECT_FALSE(taken) << last_;
            // Cleared so the bar bookkeeping below treats refused input as touching no scale.
            acted = nullptr;
        } else if (moves_left_ > 0) {
            --moves_left_;
            last_ = held_->name() + " thumb move";
            held_->thumb_move(place(*held_));
        } else {
            last_ = held_->name() + " thumb release";
            // held_ is cleared before the release so the site update below already sees no held
            // selector and reads the value the release leaves.
            held_ = nullptr;
            // Release where the thumb stands, or somewhere else on the track.
            acted->thumb_release(pick(0, 2) ? acted->value() : place(*acted));
        }
        // Skipped only while the selector's own thumb is held. During that drag, the estimate and
        // the site checks in check keep the site from before the press, while the selector's value
        // moves with the thumb.
        if (held_ != &form_.t_corporal_scroll) site_ = form_.t_corporal_scroll.value();

        // What the bars and their captions must show now.
        if (recalculations_ != recalculations) {
            // A recalculation during the action replaces all three bars and captions, whichever
            // scale was touched.
            expect_estimate();
        } else {
            // Without a recalculation, only a bar the user moved directly changes. When acted is
            // null or is not a bar, all three expectations stay as they were.
            for (std::size_t i = 0; i < 3; ++i) {
                if (acted == bars()[i]) expected_bars_[i] = acted->value();
            }
            // When the refresh handler ran, every caption is rebuilt from its bar's current value.
            // Unlike expect_estimate, a bar at zero here gets its clock caption, not the
            // out-of-scale one.
            if (caption_refreshes_ != refreshes) {
                for (std::size_t i = 0; i < 3; ++i) {
                    expected_captions_[i] = death_clock_caption(bars()[i]->value());
                }
            }
        }
    }

    // Same order as expected_bars_ and expected_captions_: the bars for central, plus30 and
    // minus30.
    std::array<Scale*, 3> bars() {
        return {&form_.horaminutomorte, &form_.horaminutomortemais, &form_.horaminutomortemenos};
    }

    // Takes site_ rather than the selector's live value, so during a drag on the selector the
    // estimate uses the site in force.
    Estimate estimate() const {
        const MainWindowModel& f = form_;
        return cooling_estimate(site_, f.t_ambiente.value(), f.t_primaria.value(),
                                f.t_secundaria.value(), f.horaminuto1.value(),
                                f.horaminuto2.value());
    }

    // A zero bar value gets the out-of-scale caption instead of a clock caption.
    void expect_estimate() {
        const Estimate e = estimate();
        expected_bars_ = {e.central, e.plus30, e.minus30};
        for (std::size_t i = 0; i < 3; ++i) {
            expected_captions_[i] = expected_bars_[i] == 0 ? out_of_scale_caption()
                                                           : death_clock_caption(expected_bars_[i]);
        }
    }

    // With r from 0 to 9, values 0 to 5 (six in ten) land within 15 of the current value, 6 and 7
    // anywhere on the track, 8 at low and 9 at high.
    std::int16_t place(const Scale& s) {
        // Mostly near the current value, sometimes anywhere, sometimes at an end.
        const int r = pick(0, 9);
        const int p = r < 6   ? s.value() + pick(-15, 15)
                      : r < 8 ? pick(s.low(), s.high())
                              : (r == 8 ? s.low() : s.high());
        // Clamped as int before narrowing, since the ±15 offset can leave the track: a value of 3
        // on a track from 1 gives 3 − 15 = −12, which becomes 1.
        return static_cast<std::int16_t>(std::clamp(p, int{s.low()}, int{s.high()}));
    }

    // Runs after every action and checks the whole visible state. This covers the strict order of
    // the temperatures below the site in force, the order of the two times, each caption against
    // its formatter, and the estimate's fields against a fresh computation.
    void check() {
        const MainWindowModel& f = form_;
        const auto Ta = f.t_ambiente.value(), T1 = f.t_primaria.value(),
                   T2 = f.t_secundaria.value();
        const auto t1 = f.horaminuto1.value(), t2 = f.horaminuto2.value();
        ASSERT_LT(Ta, T2);
        ASSERT_LT(T2, T1);
        ASSERT_LT(T1, site_);
        ASSERT_LT(t1, t2);
        ASSERT_TRUE(site_ == 367 || site_ == 377) << site_;
        // This caption follows the selector's live value, while t_corporal_local follows site_.
        // During a drag on the selector the two can therefore show different sites.
        ASSERT_EQ(f.t_corporal, number_text(f.t_corporal_scroll.value()));
        // The assert above already restricts site_ to two values, so site_caption is only called
        // with one of them.
        ASSERT_EQ(f.t_corporal_local, *site_caption(site_));

        ASSERT_EQ(f.t_ambientedisplay, temperature_caption(Ta));
        ASSERT_EQ(f.t_primariadisplay, temperature_caption(T1));
        ASSERT_EQ(f.t_secundariadisplay, temperature_caption(T2));
        ASSERT_EQ(f.temp_local, reference_caption(f.t_corporal_scroll.value()));
        ASSERT_EQ(f.inicio, reading_clock_caption(t1));
        ASSERT_EQ(f.fim, reading_clock_caption(t2));

        // The derived numbers are compared against a fresh estimate after every action. Only the
        // bars and their captions depend on which handlers ran.
        const Estimate e = estimate();
        ASSERT_EQ(f.Tempo_medidas, e.interval_hours);
        ASSERT_EQ(f.k, e.k);
        ASSERT_EQ(f.resultado, e.hours);
        ASSERT_EQ(f.horaminutomorte.value(), expected_bars_[0]);
        ASSERT_EQ(f.horaminutomortemais.value(), expected_bars_[1]);
        ASSERT_EQ(f.horaminutomortemenos.value(), expected_bars_[2]);
        ASSERT_EQ(f.morte, expected_captions_[0]);
        ASSERT_EQ(f.mortemais, expected_captions_[1]);
        ASSERT_EQ(f.mortemenos, expected_captions_[2]);
    }

    // Seeded from the constructor, so a given seed always replays the same sequence of actions.
    std::mt19937_64 rng_;
    MainWindowModel form_;
    int recalculations_ = 0;
    int caption_refreshes_ = 0;
    std::int16_t site_ = 0;  // the site in force: the selector's value unless its thumb is held
    Scale* held_ = nullptr;  // the scale whose thumb is held; no other takes input meanwhile
    // Moves still to make before the held thumb is released; only meaningful while held_ is set.
    int moves_left_ = 0;
    std::array<std::int16_t, 3> expected_bars_{};
    std::array<std::string, 3> expected_captions_;
    // Label of the latest action, used in failure messages.
    std::string last_;
};

// A fixed seed makes any failure reproducible with the same action index.
TEST(MainWindowModelRandom, AMillionUserActionsKeepEveryRule) {
    RandomUser(0x7E91DE).run(1'000'000);
}

}  // namespace
