// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "fixtures/exact_case.h"
#include "tepidex/nomogram_case.h"

// The plot's data are built by detail::add_plot, which these tests call on their own: it must
// be safe whatever the rest of build_result lets through.
#include "case_detail.h"

using namespace tepidex;
using namespace std::chrono;

namespace {

using tepidex::fixtures::exact_case;

}  // namespace

// A moment at the type's ends, or past the years the program takes, gives no plot and says
// why; it neither divides by zero (the ticks' step, with "last seen alive" at Moment::max())
// nor overflows. Moments at the years' own ends still give an axis whose ticks lie on it.
TEST(PlotData, MomentsOutsideTheYearsTakenGiveNoPlot) {
    const Moment beyond = kLatestMoment + minutes(1), before_them = kEarliestMoment - minutes(1);
    const struct {
        const char* name;
        void (*edit)(nomogram::Inputs&, Moment);
        Moment at;
    } rows[] = {
        {"last seen alive at the type's end",
         [](nomogram::Inputs& in, Moment m) { in.last_seen_alive = m; }, Moment::max()},
        {"found dead at the type's start",
         [](nomogram::Inputs& in, Moment m) { in.found_dead = m; }, Moment::min()},
        {"found dead after 9999", [](nomogram::Inputs& in, Moment m) { in.found_dead = m; },
         beyond},
        {"a second reading before 1900",
         [](nomogram::Inputs& in, Moment m) {
             in.second = nomogram::Reading{m, 30.0};
         },
         before_them},
        {"a sign examined at the type's end",
         [](nomogram::Inputs& in, Moment m) {
             in.signs = {{"rigor_beginning", "positive", m}};
         },
         Moment::max()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        nomogram::Inputs in = exact_case();
        row.edit(in, row.at);
        // As for a case with a result: the moments given are then marked on the axis.
        nomogram::Result r;
        r.conclusion.kind = nomogram::Conclusion::Kind::Interval;
        nomogram::detail::add_plot(r, in, ",");
        EXPECT_TRUE(r.plot.ticks.empty());
        EXPECT_TRUE(r.plot.model_curves.empty());
        EXPECT_NE(r.plot_summary.find("fora dos anos 1900 a 9999"), std::string::npos)
            << r.plot_summary;
    }
    for (const Moment when : {kEarliestMoment + hours(20), kLatestMoment - hours(1)}) {
        nomogram::Inputs in = exact_case();
        in.first.when = when;
        in.found_dead = when - hours(1);
        const nomogram::Result r = nomogram::build_result(in, ",");
        ASSERT_FALSE(r.plot.ticks.empty());
        for (const nomogram::Plot::Tick& t : r.plot.ticks) {
            EXPECT_TRUE(t.at >= r.plot.from && t.at <= r.plot.to);
        }
    }
}
