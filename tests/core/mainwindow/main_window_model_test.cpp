// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tepidex/main_window_model.h"
#include "tepidex/number_text.h"

using tepidex::MainReadings;
using tepidex::MainWindowModel;
using tepidex::ScaleEnd;
using Names = std::vector<std::string>;

namespace {

// Records every handler run; `cascade()` keeps the runs that carry the rules (Scroll
// handlers, the site's Change) and the recalculations, in order.
struct Traced {
    // form is the model under test; all lists every handler name the model reports, in call order.
    MainWindowModel form;
    Names all;
    Traced() {
        form.set_trace([this](std::string_view h) { all.emplace_back(h); });
    }
    void clear() { all.clear(); }
    // Handlers outside this filter, such as horaminutomorte_Change, are dropped from the cascade.
    Names cascade() const {
        Names out;
        for (const auto& h : all) {
            if (h.ends_with("_Scroll") || h == "Calcular_Click" ||
                h == "t_corporal_scroll_Change") {
                out.push_back(h);
            }
        }
        return out;
    }
    int recalculations() const {
        return static_cast<int>(std::count(all.begin(), all.end(), "Calcular_Click"));
    }
    // Order: the central bar, then the mais and menos bars.
    std::vector<int> bars() {
        return {form.horaminutomorte.value(), form.horaminutomortemais.value(),
                form.horaminutomortemenos.value()};
    }
    // Listed ambient, secondary, primary, so a valid state reads strictly ascending, e.g. {22,
    // 240, 300} after load.
    std::vector<int> readings() {
        return {form.t_ambiente.value(), form.t_secundaria.value(), form.t_primaria.value()};
    }
};

// Clears the trace after Form_Load, so a test sees only the handlers its own actions cause.
struct Loaded : Traced {
    Loaded() {
        form.Form_Load();
        clear();
    }
};

// Before Form_Load, t_corporal already reads "377" while the site selector stands at 1; the text
// and the selector only come into step once handlers run.
TEST(MainWindowModel, CreationRunsNoHandler) {
    Traced t;
    EXPECT_TRUE(t.all.empty());
    EXPECT_EQ(t.readings(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t.form.t_corporal_scroll.value(), 1);
    EXPECT_EQ(t.form.horaminuto1.value(), 0);
    EXPECT_EQ(t.form.horaminuto2.value(), 1);
    EXPECT_EQ(t.bars(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(t.form.t_corporal, "377");
    EXPECT_EQ(t.form.morte, "Horas");
}

// The numbers are those the estimate went on with; captions write "." before a fraction
// (the view shows the user's separator there).
TEST(MainWindowModel, StateAfterLoad) {
    Traced t;
    t.form.Form_Load();
    MainWindowModel& f = t.form;
    // 9 is the sum of the recalculations counted step by step in LoadStepByStep: 3 + 1 + 1 + 1 + 2
    // + 1.
    EXPECT_EQ(t.recalculations(), 9);
    EXPECT_EQ(t.readings(), (std::vector<int>{22, 240, 300}));
    EXPECT_EQ(f.t_corporal_scroll.value(), 367);
    EXPECT_EQ(f.horaminuto1.value(), 1260);
    EXPECT_EQ(f.horaminuto2.value(), 1560);
    EXPECT_EQ(t.bars(), (std::vector<int>{3874, 3794, 3953}));
    EXPECT_EQ(f.t_corporal, "367");
    EXPECT_EQ(f.Tempo_medidas, 5.0);
    ASSERT_TRUE(f.k && f.resultado);
    EXPECT_EQ(tepidex::number_text(*f.k, "."), "-0.0486252101803096");
    EXPECT_EQ(tepidex::number_text(*f.resultado, "."), "4.44056287962657");
    EXPECT_EQ(f.morte, "16:34 - do +1º dia");
    EXPECT_EQ(f.mortemais, "15:14 - do +1º dia");
    EXPECT_EQ(f.mortemenos, "17:53 - do +1º dia");
    EXPECT_EQ(f.inicio, "21:0 - do 1º dia");
    EXPECT_EQ(f.fim, "2:0 - do 2º dia");
    EXPECT_EQ(f.t_ambientedisplay, "2.2 ºC");
    EXPECT_EQ(f.t_primariadisplay, "30 ºC");
    EXPECT_EQ(f.t_secundariadisplay, "24 ºC");
    EXPECT_EQ(f.temp_local, "36.7 º C");
    EXPECT_EQ(f.t_corporal_local, "Temperatura axilar");
}

// Setting the six inputs in this order on a fresh model ends on the same bars StateAfterLoad
// checks, {3874, 3794, 3953}. The Scroll handlers nest, so every pushed reading's handler runs
// before any of the queued recalculations. Ta 22 over T2 2 and T1 3 pushes both up, giving three
// Scrolls and then three recalculations; t1 1260 past t2 1 pushes t2 as well.
TEST(MainWindowModel, LoadStepByStep) {
    struct Step {
        tepidex::Scale MainWindowModel::*scale;
        std::int16_t value;
        Names cascade;
        std::vector<int> bars;
    };
    const Step steps[] = {
        {&MainWindowModel::t_ambiente,
         22,
         {"t_ambiente_Scroll", "t_secundaria_Scroll", "t_primaria_Scroll", "Calcular_Click",
          "Calcular_Click", "Calcular_Click"},
         {2873, 2870, 2875}},
        {&MainWindowModel::t_primaria,
         300,
         {"t_primaria_Scroll", "Calcular_Click"},
         {2880, 2880, 2880}},
        {&MainWindowModel::t_secundaria,
         240,
         {"t_secundaria_Scroll", "Calcular_Click"},
         {2879, 2879, 2879}},
        {&MainWindowModel::t_corporal_scroll,
         367,
         {"t_corporal_scroll_Change", "Calcular_Click"},
         {2879, 2879, 2879}},
        {&MainWindowModel::horaminuto1,
         1260,
         {"horaminuto1_Scroll", "horaminuto2_Scroll", "Calcular_Click", "Calcular_Click"},
         {4139, 4139, 4139}},
        {&MainWindowModel::horaminuto2,
         1560,
         {"horaminuto2_Scroll", "Calcular_Click"},
         {3874, 3794, 3953}},
    };
    Traced t;
    for (const auto& s : steps) {
        t.clear();
        (t.form.*s.scale).set_value(s.value);
        EXPECT_EQ(t.cascade(), s.cascade) << "setting " << s.value;
        EXPECT_EQ(t.bars(), s.bars) << "setting " << s.value;
    }
    EXPECT_EQ(t.form.t_corporal, "367");
}

// One arrow step toward Min raises the ambient reading from 22 to 23. Only the menos bar moves,
// 3953 to 3954, and its caption goes from 17:53 to 17:54; the other two captions come out the
// same.
TEST(MainWindowModel, AmbientTo23MovesOnlyTheLaterBoundButRewritesAllCaptions) {
    Loaded t;
    t.form.t_ambiente.arrow_step(ScaleEnd::Min);  // up on a reversed scale
    EXPECT_EQ(t.form.t_ambiente.value(), 23);
    EXPECT_EQ(t.bars(), (std::vector<int>{3874, 3794, 3954}));
    EXPECT_EQ(t.form.morte, "16:34 - do +1º dia");
    EXPECT_EQ(t.form.mortemais, "15:14 - do +1º dia");
    EXPECT_EQ(t.form.mortemenos, "17:54 - do +1º dia");
}

// Rectal site, Ta 22, T1 300, T2 299, t1 0, t2 60: two bars fall off the scale.
void go_outside_the_scale(Loaded& t) {
    t.form.t_corporal_scroll.page_step(ScaleEnd::Min);
    t.form.t_secundaria.set_value(299);
    t.form.horaminuto1.set_value(0);
    t.form.horaminuto2.set_value(60);
}

// A bar at 0 shows "fora de domínio" instead of a clock time. A single arrow step on the central
// bar runs only its Change handler. That handler rewrites morte from the bar, now 1, and also
// rewrites mortemais, whose 0 bar now reads as "0:0".
TEST(MainWindowModel, BarsAtZeroShowOutOfScaleUntilMoved) {
    Loaded t;
    go_outside_the_scale(t);
    EXPECT_EQ(t.form.t_corporal, "377");
    EXPECT_EQ(t.bars(), (std::vector<int>{0, 0, 30}));
    EXPECT_EQ(t.form.morte, "fora de domínio");
    EXPECT_EQ(t.form.mortemais, "fora de domínio");
    EXPECT_EQ(t.form.mortemenos, "0:30 - do -2º dia");

    t.clear();
    t.form.horaminutomorte.arrow_step(ScaleEnd::Max);
    EXPECT_EQ(t.all, Names{"horaminutomorte_Change"});
    EXPECT_EQ(t.form.morte, "0:1 - do -2º dia");
    EXPECT_EQ(t.form.mortemais, "0:0 - do -2º dia");

    // Back on the scale: the clock caption returns with the next recalculation.
    t.form.t_secundaria.set_value(240);
    EXPECT_GT(t.form.horaminutomorte.value(), 0);
    EXPECT_NE(t.form.morte, "fora de domínio");
}

// Moving the band bars runs no handler and leaves their captions alone. The central bar reports
// only on release, and its Change then rewrites mortemais from that bar's value: 120 minutes gives
// "2:0". The next input recomputes every bar and discards the manual positions, landing on the
// same bars as AmbientTo23.
TEST(MainWindowModel, UserMovedBandBarsChangeNothingUntilTheNextInput) {
    Loaded t;
    const std::string before = t.form.mortemais;
    t.form.horaminutomortemais.thumb_press();
    t.form.horaminutomortemais.thumb_move(100);
    t.form.horaminutomortemais.thumb_release(120);
    t.form.horaminutomortemenos.page_step(ScaleEnd::Max);
    EXPECT_TRUE(t.all.empty());
    EXPECT_EQ(t.form.mortemais, before);
    EXPECT_EQ(t.form.horaminutomortemais.value(), 120);

    t.form.horaminutomorte.thumb_press();
    t.form.horaminutomorte.thumb_move(2000);
    EXPECT_TRUE(t.all.empty()) << "the central bar has no Scroll handler";
    t.form.horaminutomorte.thumb_release(2000);
    EXPECT_EQ(t.all, Names{"horaminutomorte_Change"});
    EXPECT_EQ(t.form.mortemais, "2:0 - do -2º dia");

    t.form.t_ambiente.arrow_step(ScaleEnd::Min);
    EXPECT_EQ(t.bars(), (std::vector<int>{3874, 3794, 3954}));
}

// While the thumb is held, each move updates the site texts but runs no recalculation; 370 shows
// as "37 º C" with no fraction. Releasing anywhere but a rest position snaps back to the axillary
// 367, and the bars end where they began.
TEST(MainWindowModel, SiteDragFollowsTheThumbThenSnapsBack) {
    Loaded t;
    t.form.t_corporal_scroll.thumb_press();
    t.form.t_corporal_scroll.thumb_move(369);
    t.form.t_corporal_scroll.thumb_move(370);
    EXPECT_EQ(t.form.t_corporal, "370");
    EXPECT_EQ(t.form.temp_local, "37 º C");
    EXPECT_EQ(t.form.t_corporal_local, "Temperatura axilar");
    EXPECT_EQ(t.recalculations(), 0);
    EXPECT_EQ(t.bars(), (std::vector<int>{3874, 3794, 3953}));

    t.form.t_corporal_scroll.thumb_release(370);
    EXPECT_EQ(t.form.t_corporal_scroll.value(), 367);
    EXPECT_EQ(t.form.t_corporal, "367");
    EXPECT_EQ(t.form.temp_local, "36.7 º C");
    EXPECT_EQ(t.bars(), (std::vector<int>{3874, 3794, 3953}));
}

// A release away from the last reported place used to leave the old text in t_corporal
// with the selector back at its start: the next recalculation then ran with T0 below T1.
TEST(MainWindowModel, SiteReleasedAwayFromTheLastPlaceKeepsTheReferenceInStep) {
    // Moves to 123 and 206, then a release at 377, must leave both the selector and t_corporal at
    // 377. The following recalculation then runs with T0 above T1 and must not throw.
    Loaded t;
    t.form.t_corporal_scroll.page_step(ScaleEnd::Min);  // rectal, 377
    t.form.t_corporal_scroll.thumb_press();
    t.form.t_corporal_scroll.thumb_move(123);
    t.form.t_corporal_scroll.thumb_move(206);
    t.form.t_corporal_scroll.thumb_release(377);
    EXPECT_EQ(t.form.t_corporal_scroll.value(), 377);
    EXPECT_EQ(t.form.t_corporal, "377");
    EXPECT_EQ(t.form.temp_local, "37.7 º C");
    EXPECT_NO_THROW(t.form.t_ambiente.arrow_step(ScaleEnd::Min));
}

// In the axillary site T1 must stay below 367. Raising Ta to 374 first pushes T2 and T1 up, then
// T1 is pulled back to 366, T2 to 365 and Ta to 364. All six recalculations run only after the
// nested Scrolls have settled, so each one sees the final 36.4 caption.
TEST(MainWindowModel, AmbientRaisedTo374InTheAxillarySite) {
    Loaded t;
    std::vector<std::string> shown;  // the ambient caption at each recalculation
    t.form.set_trace([&](std::string_view h) {
        t.all.emplace_back(h);
        if (h == "Calcular_Click") shown.push_back(t.form.t_ambientedisplay);
    });
    t.form.t_ambiente.thumb_press();
    t.form.t_ambiente.thumb_move(374);
    EXPECT_EQ(t.cascade(), (Names{"t_ambiente_Scroll", "t_secundaria_Scroll", "t_primaria_Scroll",
                                  "t_primaria_Scroll", "t_secundaria_Scroll", "t_ambiente_Scroll",
                                  "Calcular_Click", "Calcular_Click", "Calcular_Click",
                                  "Calcular_Click", "Calcular_Click", "Calcular_Click"}));
    EXPECT_EQ(t.readings(), (std::vector<int>{364, 365, 366}));
    EXPECT_EQ(t.form.t_ambientedisplay, "36.4 ºC");
    EXPECT_EQ(t.form.t_secundariadisplay, "36.5 ºC");
    EXPECT_EQ(t.form.t_primariadisplay, "36.6 ºC");
    EXPECT_EQ(shown, std::vector<std::string>(6, "36.4 ºC"));

    t.form.t_ambiente.thumb_release(374);  // the thumb still stands at 374: the rules run again
    EXPECT_EQ(t.readings(), (std::vector<int>{364, 365, 366}));
}

// In the rectal site the limit is 377, so 374, 375 and 376 all fit and nothing is pulled back:
// three Scrolls, then three recalculations.
TEST(MainWindowModel, AmbientRaisedTo374InTheRectalSite) {
    Loaded t;
    t.form.t_corporal_scroll.page_step(ScaleEnd::Min);
    t.clear();
    t.form.t_ambiente.set_value(374);
    EXPECT_EQ(t.cascade(), (Names{"t_ambiente_Scroll", "t_secundaria_Scroll", "t_primaria_Scroll",
                                  "Calcular_Click", "Calcular_Click", "Calcular_Click"}));
    EXPECT_EQ(t.readings(), (std::vector<int>{374, 375, 376}));
}

// Switching to axillary pulls T1 from 370 down to 366. With T2 at 300 only T1 moves, giving two
// recalculations. With T2 at 369 and Ta at 368, both are pulled down below it in a chain, giving
// four recalculations.
TEST(MainWindowModel, SiteSwitchedToAxillaryPullsTheFirstReadingDown) {
    struct Case {
        std::int16_t T2, Ta;
        std::vector<int> final_readings;
        Names cascade;
    };
    const Case cases[] = {
        {300,
         22,
         {22, 300, 366},
         {"t_corporal_scroll_Change", "t_primaria_Scroll", "Calcular_Click", "Calcular_Click"}},
        {369,
         368,
         {364, 365, 366},
         {"t_corporal_scroll_Change", "t_primaria_Scroll", "t_secundaria_Scroll",
          "t_ambiente_Scroll", "Calcular_Click", "Calcular_Click", "Calcular_Click",
          "Calcular_Click"}},
    };
    for (const auto& c : cases) {
        Loaded t;
        t.form.t_corporal_scroll.page_step(ScaleEnd::Min);  // 367 -> 377
        t.form.t_primaria.set_value(370);
        t.form.t_secundaria.set_value(c.T2);
        t.form.t_ambiente.set_value(c.Ta);
        t.clear();
        t.form.t_corporal_scroll.page_step(ScaleEnd::Max);  // 377 -> 367
        EXPECT_EQ(t.form.t_corporal_scroll.value(), 367);
        EXPECT_EQ(t.form.t_corporal, "367");
        EXPECT_EQ(t.form.t_corporal_local, "Temperatura axilar");
        EXPECT_EQ(t.form.temp_local, "36.7 º C");
        EXPECT_EQ(t.readings(), c.final_readings);
        EXPECT_EQ(t.cascade(), c.cascade);
    }
}

// The Min end holds the larger site values, as the 367 to 377 page step shows. A step away from a
// rest position is snapped back; that snap runs Change again, nested, so two Change runs and two
// recalculations occur. A step toward a bound the selector already stands at runs nothing.
TEST(MainWindowModel, SiteSelectorSnapsToItsRestPositions) {
    struct Case {
        bool start_rectal;
        bool page;
        ScaleEnd toward;
        std::int16_t rest;
        int site_runs;  // the snapping run and, when it moved the selector, the nested one
    };
    const Case cases[] = {
        {true, false, ScaleEnd::Max, 377, 2},   // 377 -> 376 -> 377
        {false, false, ScaleEnd::Min, 367, 2},  // 367 -> 368 -> 367
        {false, true, ScaleEnd::Max, 367, 2},   // 367 -> 357 -> 367
        {true, false, ScaleEnd::Min, 377, 0},   // already at the top: nothing
    };
    for (const auto& c : cases) {
        Loaded t;
        if (c.start_rectal) t.form.t_corporal_scroll.page_step(ScaleEnd::Min);
        t.clear();
        c.page ? t.form.t_corporal_scroll.page_step(c.toward)
               : t.form.t_corporal_scroll.arrow_step(c.toward);
        EXPECT_EQ(t.form.t_corporal_scroll.value(), c.rest);
        EXPECT_EQ(std::count(t.all.begin(), t.all.end(), "t_corporal_scroll_Change"), c.site_runs);
        EXPECT_EQ(t.recalculations(), c.site_runs);
        EXPECT_EQ(t.form.t_corporal, std::to_string(c.rest));
        EXPECT_EQ(t.form.t_corporal_local,
                  c.rest == 377 ? "Temperatura retal" : "Temperatura axilar");
    }
}

// Throughout the drag the label stays rectal while the number follows the thumb. The release at
// 370 snaps to the axillary 367, which pulls T1 from 370 down to 366.
TEST(MainWindowModel, SiteDragFromRectalTo370SwitchesToAxillaryOnRelease) {
    Loaded t;
    t.form.t_corporal_scroll.page_step(ScaleEnd::Min);
    t.form.t_primaria.set_value(370);
    t.clear();
    t.form.t_corporal_scroll.thumb_press();
    for (std::int16_t p = 376; p >= 370; --p) t.form.t_corporal_scroll.thumb_move(p);
    EXPECT_EQ(t.form.t_corporal, "370");
    EXPECT_EQ(t.form.temp_local, "37 º C");
    EXPECT_EQ(t.form.t_corporal_local, "Temperatura retal");
    EXPECT_EQ(t.recalculations(), 0);
    t.form.t_corporal_scroll.thumb_release(370);
    EXPECT_EQ(t.form.t_corporal, "367");
    EXPECT_EQ(t.form.t_corporal_local, "Temperatura axilar");
    EXPECT_EQ(t.readings(), (std::vector<int>{22, 240, 366}));
}

// T2 at 366 meets T1 at 366, and T1 may not rise to 367 in the axillary site, so T2 ends at 365
// instead. Dragging T1 to 370 leaves it at 366, but the trace shows "37 ºC" was written to the
// caption at some point before the pull back.
TEST(MainWindowModel, FirstReadingCannotReachTheAxillaryReference) {
    Loaded t;
    t.form.t_primaria.set_value(366);
    t.form.t_secundaria.set_value(366);
    EXPECT_EQ(t.readings(), (std::vector<int>{22, 365, 366}));

    std::vector<std::string> shown;
    t.form.set_trace([&](std::string_view h) {
        if (h == "t_primaria_Scroll" || h == "Calcular_Click")
            shown.push_back(t.form.t_primariadisplay);
    });
    t.form.t_primaria.thumb_press();
    t.form.t_primaria.thumb_move(370);
    EXPECT_EQ(t.form.t_primaria.value(), 366);
    EXPECT_EQ(t.form.t_primariadisplay, "36.6 ºC");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "37 ºC"), shown.end())
        << "37 ºC shows on the way";
}

// Each case moves one scale from the loaded state; a null inicio means the time captions go
// unchecked. Pushes keep strict order: T1 at 3 forces T2 to 2 and Ta to 1, and t1 at 1560 moves t2
// one minute later, to 1561. Times count minutes from the first day's midnight: 1560 - 1440 = 120
// gives "2:0 - do 2º dia", and 2879 gives "23:59" of the second day.
TEST(MainWindowModel, PushRules) {
    struct Case {
        const char* name;
        tepidex::Scale MainWindowModel::*scale;
        std::int16_t value;
        std::vector<int> readings;
        int t1, t2;
        const char* inicio;
        const char* fim;
    };
    const Case cases[] = {
        {"T1 onto T2 pushes T2 down",
         &MainWindowModel::t_primaria,
         240,
         {22, 239, 240},
         1260,
         1560,
         nullptr,
         nullptr},
        {"T1 to the bottom pushes everything down",
         &MainWindowModel::t_primaria,
         3,
         {1, 2, 3},
         1260,
         1560,
         nullptr,
         nullptr},
        {"T2 onto T1 pushes T1 up",
         &MainWindowModel::t_secundaria,
         300,
         {22, 300, 301},
         1260,
         1560,
         nullptr,
         nullptr},
        {"Ta onto T2 pushes T2 up",
         &MainWindowModel::t_ambiente,
         240,
         {240, 241, 300},
         1260,
         1560,
         nullptr,
         nullptr},
        {"T2 onto Ta pushes Ta down",
         &MainWindowModel::t_secundaria,
         22,
         {21, 22, 300},
         1260,
         1560,
         nullptr,
         nullptr},
        {"t1 to the end pushes t2 to the end",
         &MainWindowModel::horaminuto1,
         2879,
         {22, 240, 300},
         2879,
         2880,
         "23:59 - do 2º dia",
         "24:0 - do 2º dia"},
        {"t2 to the start pushes t1 to the start",
         &MainWindowModel::horaminuto2,
         1,
         {22, 240, 300},
         0,
         1,
         "0:0 - do 1º dia",
         "0:1 - do 1º dia"},
        {"t1 onto t2 pushes t2 one minute on",
         &MainWindowModel::horaminuto1,
         1560,
         {22, 240, 300},
         1560,
         1561,
         "2:0 - do 2º dia",
         "2:1 - do 2º dia"},
    };
    for (const auto& c : cases) {
        Loaded t;
        (t.form.*c.scale).set_value(c.value);
        EXPECT_EQ(t.readings(), c.readings) << c.name;
        EXPECT_EQ(t.form.horaminuto1.value(), c.t1) << c.name;
        EXPECT_EQ(t.form.horaminuto2.value(), c.t2) << c.name;
        if (c.inicio) {
            EXPECT_EQ(t.form.inicio, c.inicio) << c.name;
            EXPECT_EQ(t.form.fim, c.fim) << c.name;
        }
    }
}

// dragging_scale names the scale whose thumb is held between press and release, and is null
// otherwise.
TEST(MainWindowModel, DraggingScaleIsReported) {
    Loaded t;
    EXPECT_EQ(t.form.dragging_scale(), nullptr);
    t.form.horaminuto2.thumb_press();
    EXPECT_EQ(t.form.dragging_scale(), &t.form.horaminuto2);
    t.form.horaminuto2.thumb_release(t.form.horaminuto2.value());
    EXPECT_EQ(t.form.dragging_scale(), nullptr);
}

}  // namespace

// A whole state set at once (a saved case brought back) lands exactly where asked, through
// the handlers, whatever the state before: captions and bars then depend on the six inputs
// only, not on the way there.
TEST(MainWindowModel, SetInputsLandsExactlyFromAnyState) {
    // A fixed seed repeats the same 2000 cases on every run.
    std::mt19937_64 rng(20251213);
    const auto pick = [&](int lo, int hi) {
        return static_cast<std::int16_t>(std::uniform_int_distribution<int>(lo, hi)(rng));
    };
    // Builds strictly ordered inputs: ambient < second < first < site, with the site at either
    // rest and minute1 < minute2 inside 0..2880. For example, site 367 caps first at 366.
    const auto random_inputs = [&] {
        MainReadings in;
        in.site = pick(0, 1) ? 377 : 367;
        in.first = pick(3, in.site - 1);
        in.second = pick(2, in.first - 1);
        in.ambient = pick(1, in.second - 1);
        in.minute1 = pick(0, 2879);
        in.minute2 = pick(in.minute1 + 1, 2880);
        return in;
    };
    const auto shown = [](const MainWindowModel& f) {
        return std::vector<std::string>{f.morte,
                                        f.mortemais,
                                        f.mortemenos,
                                        f.inicio,
                                        f.fim,
                                        f.t_ambientedisplay,
                                        f.t_primariadisplay,
                                        f.t_secundariadisplay,
                                        f.temp_local,
                                        f.t_corporal_local,
                                        f.t_corporal,
                                        std::to_string(f.horaminutomorte.value()),
                                        std::to_string(f.horaminutomortemais.value()),
                                        std::to_string(f.horaminutomortemenos.value())};
    };
    for (int i = 0; i < 2000; ++i) {
        MainWindowModel a, b;
        a.Form_Load();
        b.Form_Load();
        // b is first moved to some other valid state, so the comparison shows that the path taken
        // leaves no trace in the result.
        ASSERT_TRUE(b.set_inputs(random_inputs()));  // somewhere else first
        const MainReadings target = random_inputs();
        ASSERT_TRUE(a.set_inputs(target));
        ASSERT_TRUE(b.set_inputs(target));
        ASSERT_EQ(a.inputs(), target) << "case " << i;
        ASSERT_EQ(b.inputs(), target) << "case " << i;
        ASSERT_EQ(shown(a), shown(b)) << "case " << i;
    }
}

// By the case labels, the fields run site, ambient, T1, T2, t1, t2. Each bad input must fail
// settable() and set_inputs, leaving the inputs and the morte caption unchanged and running no
// handler at all.
TEST(MainWindowModel, SetInputsRefusesWhatTheRulesWouldMoveAndChangesNothing) {
    const MainReadings good{377, 200, 300, 250, 100, 200};
    const struct {
        const char* what;
        MainReadings in;
    } bad[] = {
        {"site between rests", {372, 200, 300, 250, 100, 200}},
        {"ambient not below T2", {377, 250, 300, 250, 100, 200}},
        {"T2 not below T1", {377, 200, 300, 300, 100, 200}},
        {"T1 not below the axillary T0", {367, 200, 367, 250, 100, 200}},
        {"t1 not before t2", {377, 200, 300, 250, 200, 200}},
        {"t2 off its scale", {377, 200, 300, 250, 100, 2881}},
        {"ambient off its scale", {377, 0, 300, 250, 100, 200}},
    };
    for (const auto& [what, in] : bad) {
        Loaded l;
        const MainReadings before = l.form.inputs();
        const std::string caption = l.form.morte;
        EXPECT_FALSE(in.settable()) << what;
        EXPECT_FALSE(l.form.set_inputs(in)) << what;
        EXPECT_EQ(l.form.inputs(), before) << what;
        EXPECT_EQ(l.form.morte, caption) << what;
        EXPECT_TRUE(l.all.empty()) << what;
    }
    EXPECT_TRUE(good.settable());
}
