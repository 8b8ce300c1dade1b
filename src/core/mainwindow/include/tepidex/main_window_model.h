// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tepidex/main_readings.h"
#include "tepidex/main_scales.h"
#include "tepidex/scale.h"

namespace tepidex {

// The main window's state and behaviour, without any window system: the nine scales, the
// captions the handlers write, the hidden fields that carry the estimate, and the
// handlers. Every handler reads what it needs from the controls when it runs and keeps
// nothing of its own, so a nested run always sees what the runs inside it left.
//
// Temperatures are tenths of a degree. Invariant whenever no handler is running and the
// site selector's thumb is not held: Ta < T2 < T1 < T0, t1 < t2, and `t_corporal` holds
// the selector's value, "367" (axillary) or "377" (rectal).
class MainWindowModel {
    // Declared before the scales, which share it from their construction on.
    DragLock drag_lock_;

public:
    MainWindowModel();
    MainWindowModel(const MainWindowModel&) = delete;
    MainWindowModel& operator=(const MainWindowModel&) = delete;

    // Scales (input first, then the three death-scale bars).
    Scale t_ambiente;            // Ta, ambient
    Scale t_primaria;            // T1, first body reading
    Scale t_secundaria;          // T2, second body reading
    Scale t_corporal_scroll;     // site selector: rests at 367 (axillary) or 377 (rectal)
    Scale horaminuto1;           // t1, reading-scale minutes
    Scale horaminuto2;           // t2
    Scale horaminutomorte;       // estimated moment of death, death-scale minutes
    Scale horaminutomortemais;   // +30 % (earlier bound)
    Scale horaminutomortemenos;  // -30 % (later bound)

    // Captions, with the texts they carry before the load replaces them. Numbers in them
    // have "." before their fraction, and no caption has a "." anywhere else: the view puts
    // the user's decimal separator there.
    std::string morte = "Horas";
    std::string mortemais = "mortemais";
    std::string mortemenos = "mortemenos";
    std::string inicio = "inicio";
    std::string fim = "fim";
    std::string t_ambientedisplay = "temp";
    std::string t_primariadisplay = "temp";
    std::string t_secundariadisplay = "temp";
    std::string temp_local = "temp_local";
    std::string t_corporal_local = "t_corporal_local";

    // Hidden fields. T0 passes through as text and is used only as read back; the others
    // hold the last estimate's numbers, rounded as the estimate went on with them (none
    // before the first recalculation).
    std::string t_corporal =
        std::to_string(scales::kRectal);  // T0; in use from the first recalculation on
    std::optional<double> Tempo_medidas;  // hours between the readings
    std::optional<double> k;              // cooling constant per hour
    std::optional<double> resultado;      // hours from death to the first reading

    const std::array<Scale*, 9>& scales() { return all_; }

    // The scale whose thumb is held, if any. While one is, no scale takes user input but
    // that drag (see DragLock): a held site selector leaves T0 outside the estimate's domain.
    const Scale* dragging_scale() const { return drag_lock_.holder(); }

    // Observes every handler run, in order, by its name ("t_ambiente_Scroll",
    // "Calcular_Click", ...). For tests and diagnostics; unset costs one test per run.
    void set_trace(std::function<void(std::string_view)> trace) { trace_ = std::move(trace); }

    // Load: sets the six start values in order, each running its handlers.
    void Form_Load();

    // The six readings the user sets; the death bars follow from them.
    MainReadings inputs() const;
    // Sets the inputs through the handlers, as the user's own moves would, in an order in
    // which no rule moves a value already set: the site, T1, T2, Ta, t1, t2. Captions and
    // bars follow. Refuses (false, nothing changes) what MainReadings::settable() refuses.
    bool set_inputs(const MainReadings& in);
    // Recalculation: the estimate of the current inputs into the hidden fields, the bars
    // and their captions.
    void Calcular_Click();
    // Rewrites the three death captions from the bars' positions.
    void horaminutomorte_Change();

    void t_ambiente_Change();
    void t_ambiente_Scroll();
    void t_secundaria_Change();
    void t_secundaria_Scroll();
    void t_primaria_Change();
    void t_primaria_Scroll();
    void t_corporal_scroll_Change();
    void t_corporal_scroll_Scroll();
    void horaminuto1_Change();
    void horaminuto1_Scroll();
    void horaminuto2_Change();
    void horaminuto2_Scroll();

private:
    void trace(std::string_view handler) const {
        if (trace_) trace_(handler);
    }
    double reference_temperature() const;
    void reference_rule();

    std::function<void(std::string_view)> trace_;
    std::array<Scale*, 9> all_;
};

// The captions write "." only before a number's fraction: the view and the report show them
// through with_separator (tepidex/text.h), which makes it the user's decimal separator.

}  // namespace tepidex
