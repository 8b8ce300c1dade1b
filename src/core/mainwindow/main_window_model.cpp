// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/main_window_model.h"

#include "tepidex/estimate.h"
#include "tepidex/main_scales.h"
#include "tepidex/number_text.h"
#include "tepidex/readouts.h"

namespace tepidex {
namespace {

using O = Orientation;
using scales::kAxillary;
using scales::kLastAxillarySnap;
using scales::kRectal;

// Gives the neighbour one step away that the ordering rules move a scale to. The sum is taken in
// int and narrowed back to the scales' type.
std::int16_t plus(std::int16_t v, int d) {
    return static_cast<std::int16_t>(v + d);
}

}  // namespace

// Each scale shares drag_lock_, so a held thumb anywhere blocks user input on all nine. The
// creation values (Ta 1, T2 2, T1 3, t1 0, t2 1) already keep Ta < T2 < T1 and t1 < t2 without
// running a handler. Only horaminutomorte has a Change handler. The two bound bars run nothing
// when moved, and their captions are rewritten only by horaminutomorte_Change.
MainWindowModel::MainWindowModel()
    : t_ambiente(
          {"t_ambiente", O::Vertical, scales::kAmbient.min, scales::kAmbient.max, 10, 1},
          [this] { t_ambiente_Change(); }, [this] { t_ambiente_Scroll(); }, &drag_lock_),
      t_primaria(
          {"t_primaria", O::Vertical, scales::kFirstReading.min, scales::kFirstReading.max, 10, 3},
          [this] { t_primaria_Change(); }, [this] { t_primaria_Scroll(); }, &drag_lock_),
      t_secundaria(
          {"t_secundaria", O::Vertical, scales::kSecondReading.min, scales::kSecondReading.max, 10,
           2},
          [this] { t_secundaria_Change(); }, [this] { t_secundaria_Scroll(); }, &drag_lock_),
      t_corporal_scroll(
          {"t_corporal_scroll", O::Vertical, scales::kSiteSelector.min, scales::kSiteSelector.max,
           10, 1},
          [this] { t_corporal_scroll_Change(); }, [this] { t_corporal_scroll_Scroll(); },
          &drag_lock_),
      horaminuto1(
          {"horaminuto1", O::Horizontal, scales::kFirstMinute.min, scales::kFirstMinute.max, 60, 0},
          [this] { horaminuto1_Change(); }, [this] { horaminuto1_Scroll(); }, &drag_lock_),
      horaminuto2(
          {"horaminuto2", O::Horizontal, scales::kSecondMinute.min, scales::kSecondMinute.max, 60,
           1},
          [this] { horaminuto2_Change(); }, [this] { horaminuto2_Scroll(); }, &drag_lock_),
      horaminutomorte(
          {"horaminutomorte", O::Horizontal, 0, kDeathScaleMax, 60, 1},
          [this] { horaminutomorte_Change(); }, nullptr, &drag_lock_),
      horaminutomortemais({"horaminutomortemais", O::Horizontal, 0, kDeathScaleMax, 60, 1}, nullptr,
                          nullptr, &drag_lock_),
      horaminutomortemenos({"horaminutomortemenos", O::Horizontal, 0, kDeathScaleMax, 60, 1},
                           nullptr, nullptr, &drag_lock_),
      all_{&t_ambiente,  &t_primaria,      &t_secundaria,        &t_corporal_scroll,   &horaminuto1,
           &horaminuto2, &horaminutomorte, &horaminutomortemais, &horaminutomortemenos} {}

// Every set cascades. Ta 22 is above T2 (2), so T2 is pushed to 23, and that pushes T1 to 24. The
// later sets of T1 300 and T2 240 push nothing. Setting t1 to 1260 pushes t2 from 1 to 1261 before
// t2 gets 1560.
void MainWindowModel::Form_Load() {
    trace("Form_Load");
    t_ambiente.set_value(22);
    t_primaria.set_value(300);
    t_secundaria.set_value(240);
    t_corporal_scroll.set_value(kAxillary);
    horaminuto1.set_value(1260);
    horaminuto2.set_value(1560);
}

MainReadings MainWindowModel::inputs() const {
    return {t_corporal_scroll.value(), t_ambiente.value(),  t_primaria.value(),
            t_secundaria.value(),      horaminuto1.value(), horaminuto2.value()};
}

bool MainWindowModel::set_inputs(const MainReadings& in) {
    // The check comes before the first set, so a refused reading leaves every scale as it was.
    if (!in.settable()) return false;
    // The site first: its rule may lower T1, which is set next. Lowering T1 pushes T2 and Ta
    // down, raising it pushes nothing; then T2 pushes only Ta, and Ta, set last, nothing.
    // Likewise t1 may push t2, which is set after it.
    t_corporal_scroll.set_value(in.site);
    t_primaria.set_value(in.first);
    t_secundaria.set_value(in.second);
    t_ambiente.set_value(in.ambient);
    horaminuto1.set_value(in.minute1);
    horaminuto2.set_value(in.minute2);
    return true;
}

// The estimate reads T0 back from its text, not from the selector. While the thumb is held, that
// text holds the passing place.
double MainWindowModel::reference_temperature() const {
    return parse_number_text(t_corporal, ".");
}

void MainWindowModel::Calcular_Click() {
    trace("Calcular_Click");
    const Estimate e =
        cooling_estimate(reference_temperature(), t_ambiente.value(), t_primaria.value(),
                         t_secundaria.value(), horaminuto1.value(), horaminuto2.value());
    Tempo_medidas = e.interval_hours;
    k = e.k;
    resultado = e.hours;
    // If the central bar moves, its Change rewrites the captions here, before the two bounds are
    // set. The captions it writes for the bounds are then stale.
    horaminutomorte.set_value(e.central);
    horaminutomortemais.set_value(e.plus30);
    horaminutomortemenos.set_value(e.minus30);
    // Run explicitly because a set to an unchanged value runs nothing. This call also refreshes
    // the bound captions left stale above.
    horaminutomorte_Change();
    // Must follow the rewrite at 627, which would otherwise replace these. A bar at 0 stands for
    // an estimate off the scale.
    if (horaminutomorte.value() == 0) morte = out_of_scale_caption();
    if (horaminutomortemais.value() == 0) mortemais = out_of_scale_caption();
    if (horaminutomortemenos.value() == 0) mortemenos = out_of_scale_caption();
}

void MainWindowModel::horaminutomorte_Change() {
    trace("horaminutomorte_Change");
    morte = death_clock_caption(horaminutomorte.value());
    mortemais = death_clock_caption(horaminutomortemais.value());
    mortemenos = death_clock_caption(horaminutomortemenos.value());
}

void MainWindowModel::t_ambiente_Change() {
    trace("t_ambiente_Change");
    // A step or set from code goes through the same rule as a drag.
    t_ambiente_Scroll();
}

void MainWindowModel::t_ambiente_Scroll() {
    trace("t_ambiente_Scroll");
    // Equal counts as a clash. Ta 240 with T2 240 moves T2 to 241, whose handler runs nested, may
    // push T1 and recalculates before this run goes on.
    if (t_ambiente.value() >= t_secundaria.value()) {
        t_secundaria.set_value(plus(t_ambiente.value(), 1));
    }
    t_ambientedisplay = temperature_caption(t_ambiente.value());
    Calcular_Click();
}

void MainWindowModel::t_secundaria_Change() {
    trace("t_secundaria_Change");
    t_secundaria_Scroll();
}

void MainWindowModel::t_secundaria_Scroll() {
    trace("t_secundaria_Scroll");
    // T1 is pushed up before Ta is pulled down. Each move runs its own handler nested.
    if (t_secundaria.value() >= t_primaria.value()) {
        t_primaria.set_value(plus(t_secundaria.value(), 1));
    }
    if (t_ambiente.value() >= t_secundaria.value()) {
        t_ambiente.set_value(plus(t_secundaria.value(), -1));
    }
    t_secundariadisplay = temperature_caption(t_secundaria.value());
    Calcular_Click();
}

void MainWindowModel::t_primaria_Change() {
    trace("t_primaria_Change");
    t_primaria_Scroll();
}

void MainWindowModel::t_primaria_Scroll() {
    trace("t_primaria_Scroll");
    if (t_secundaria.value() >= t_primaria.value()) {
        t_secundaria.set_value(plus(t_primaria.value(), -1));
    }
    t_primariadisplay = temperature_caption(t_primaria.value());
    // This comes after T2 is pushed down, so the nested rerun started by the rule sees a T2
    // already below the old T1.
    reference_rule();
    Calcular_Click();
}

// The first reading must stay below the body temperature at death: it gives way to the
// reference, one tenth below it. Moving it re-runs its own handler, nested.
void MainWindowModel::reference_rule() {
    // With a reference of 367, a T1 of 370 is set to 366. Equality gives way too.
    if (!(reference_temperature() > static_cast<double>(t_primaria.value()))) {
        t_primaria.set_value(to_int16(reference_temperature() - 1.0));
    }
}

void MainWindowModel::t_corporal_scroll_Change() {
    trace("t_corporal_scroll_Change");
    // Snap to the nearer rest position: up to kLastAxillarySnap axillary, above it rectal.
    if (t_corporal_scroll.value() >= kRectal) t_corporal_scroll.set_value(kRectal);
    // Each snap runs this handler again, nested. The inner run finds the selector at rest and does
    // the captions and recalculation. The outer run then finds none of the later conditions true
    // and does them once more.
    if (t_corporal_scroll.value() <= kAxillary) t_corporal_scroll.set_value(kAxillary);
    if (t_corporal_scroll.value() > kAxillary && t_corporal_scroll.value() <= kLastAxillarySnap) {
        t_corporal_scroll.set_value(kAxillary);
    }
    if (t_corporal_scroll.value() > kLastAxillarySnap && t_corporal_scroll.value() < kRectal) {
        t_corporal_scroll.set_value(kRectal);
    }
    t_corporal = number_text(t_corporal_scroll.value());
    // The site caption is replaced only when site_caption gives one.
    if (auto site = site_caption(t_corporal_scroll.value())) t_corporal_local = *site;
    temp_local = reference_caption(t_corporal_scroll.value());
    reference_rule();
    Calcular_Click();
}

// While the thumb is held the reference follows it, but nothing is recalculated until the
// release snaps the selector to a site.
void MainWindowModel::t_corporal_scroll_Scroll() {
    trace("t_corporal_scroll_Scroll");
    // No ordering rule or recalculation runs here. T0 can sit above a place where T1 is not below
    // it until the release.
    t_corporal = number_text(t_corporal_scroll.value());
    temp_local = reference_caption(t_corporal_scroll.value());
}

void MainWindowModel::horaminuto1_Change() {
    trace("horaminuto1_Change");
    horaminuto1_Scroll();
}

void MainWindowModel::horaminuto1_Scroll() {
    trace("horaminuto1_Scroll");
    // Equal counts as a clash, so t1 1260 with t2 1260 pushes t2 to 1261.
    if (horaminuto1.value() >= horaminuto2.value()) {
        horaminuto2.set_value(plus(horaminuto1.value(), 1));
    }
    inicio = reading_clock_caption(horaminuto1.value());
    Calcular_Click();
}

void MainWindowModel::horaminuto2_Change() {
    trace("horaminuto2_Change");
    horaminuto2_Scroll();
}

void MainWindowModel::horaminuto2_Scroll() {
    trace("horaminuto2_Scroll");
    // Here the earlier reading gives way instead: t1 is pulled to one minute before t2.
    if (horaminuto1.value() >= horaminuto2.value()) {
        horaminuto1.set_value(plus(horaminuto2.value(), -1));
    }
    fim = reading_clock_caption(horaminuto2.value());
    Calcular_Click();
}

}  // namespace tepidex
