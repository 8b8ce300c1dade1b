// SPDX-License-Identifier: GPL-3.0-or-later
// Every text that names a limit of the method holds the constant the method applies, in the
// user's separator: a limit typed out in prose ("0,3", "Q ≤ 0,2") shows under "." as a
// number the user's locale does not write, and stays behind when the constant changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/nomogram_case.h"
#include "fixtures/prose_check.h"
#include "tepidex/henssge.h"
#include "tepidex/nomogram_case.h"
#include "tepidex/nomogram_fields.h"

namespace tepidex::nomogram {
namespace {

using fixture::at;
using fixture::base;

std::string all_of(const Result& r) {
    std::string t = r.conclusion.headline + "\n" + r.first.hours_text + "\n" + r.plot_summary;
    for (const std::string& d : r.conclusion.details) t += "\n" + d;
    return t;
}

Result refused(void (*change)(Inputs&), std::string_view sep) {
    Inputs in = base();
    in.first.rectal = 31.0;
    change(in);
    return build_result(in, sep);
}

// Near the ambient (Q ≤ 0.2), seen alive the day before so that the hard intersection closes
// and names the nomogram's bound at Q = 0.2.
Result near_ambient(henssge::Range factor, std::string_view sep) {
    Inputs in = base();
    in.first = {at(0, 6), 22.0};
    in.weight = {80.0, 80.0};
    in.factor = factor;
    in.last_seen_alive = at(-2, 6);
    return build_result(in, sep);
}

struct LimitProse {
    const char* name;
    std::function<std::string(std::string_view sep)> prose;
    std::vector<double> constants;
};

TEST(LimitsProse, HoldsTheConstantInTheSeparatorGiven) {
    using namespace henssge;
    const LimitProse cases[] = {
        {"weight refused",
         [](auto sep) {
             return refused([](Inputs& in) { in.weight = {300, 300}; }, sep).conclusion.headline;
         },
         {kMinWeight, kMaxWeight}},
        {"factor refused",
         [](auto sep) {
             return refused([](Inputs& in) { in.factor = {0.1, 0.1}; }, sep).conclusion.headline;
         },
         {kMinFactor, kMaxFactor}},
        {"T0 refused",
         [](auto sep) {
             return refused([](Inputs& in) { in.t0 = 46.0; }, sep).conclusion.headline;
         },
         {kMinT0, kMaxT0}},
        {"ambient refused",
         [](auto sep) {
             return refused([](Inputs& in) { in.ambient = {-40, -40}; }, sep).conclusion.headline;
         },
         {kMinAmbient, kMaxAmbient}},
        {"weight field",
         [](auto sep) { return parse_field(Field::WeightLo, "300", sep).error; },
         {kMinWeight, kMaxWeight}},
        {"factor field",
         [](auto sep) { return field_rule(Field::FactorHi, sep); },
         {kMinFactor, kMaxFactor}},
        {"near the ambient, factor 1",
         [](auto sep) {
             return all_of(near_ambient({1.0, 1.0}, sep));
         },
         {kLowestQ, lowest_band_limit(1.0)}},
        {"near the ambient, another factor",
         [](auto sep) {
             return all_of(near_ambient({1.2, 1.2}, sep));
         },
         {kLowestQ, lowest_band_limit(1.2)}},
        {"near the ambient, a factor range across 1",
         [](auto sep) {
             return all_of(near_ambient({0.9, 1.1}, sep));
         },
         {kLowestQ, lowest_band_limit(1.0), lowest_band_limit(0.9)}},
        {"the span of the 95 % limits",
         [](auto sep) { return limits_span_text(sep); },
         {*permissible_variation(1.0, 1.0), lowest_band_limit(2.0)}},
    };
    for (const LimitProse& c : cases) {
        for (const std::string_view sep : {",", "."}) {
            const std::string text = c.prose(sep);
            SCOPED_TRACE(std::string(c.name) + " with \"" + std::string(sep) + "\": " + text);
            EXPECT_FALSE(prose::has_number_with(text, sep == "," ? '.' : ','));
            for (const double limit : c.constants) {
                const std::string number = fixed_text(limit, 1, 0, sep);
                EXPECT_TRUE(prose::holds_number(text, number, sep)) << number;
            }
        }
    }
}

// Where the method stops, as each text says it, is kLowestQ: never another number after "Q".
TEST(LimitsProse, EveryQOfTheLimitIsTheConstant) {
    for (const std::string_view sep : {",", "."}) {
        const std::string q = fixed_text(henssge::kLowestQ, 1, 0, sep);
        EXPECT_EQ(lowest_q_text(sep), "Q ≤ " + q);
        EXPECT_EQ(at_lowest_q_text(sep), "Q = " + q);
        const std::string text = all_of(near_ambient({1.0, 1.0}, sep));
        for (const std::string_view mark : {"Q ≤ ", "Q = "}) {
            std::size_t n = 0;
            for (std::size_t at = text.find(mark); at != std::string::npos;
                 at = text.find(mark, at + 1), ++n) {
                EXPECT_EQ(text.substr(at + mark.size(), q.size()), q) << text.substr(at, 40);
            }
            EXPECT_GT(n, 0u) << mark;
        }
    }
}

}  // namespace
}  // namespace tepidex::nomogram
