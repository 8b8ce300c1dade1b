// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/exact_log.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace tepidex {
namespace {

// An unevaluated sum hi + lo with |lo| <= ulp(hi) / 2: about 106 bits of precision.
struct DD {
    double hi;
    double lo;
};

DD two_sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

DD quick_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Dekker's exact product; no fused multiply-add needed, so no library routine either.
DD two_prod(double a, double b) {
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const auto split = [](double v) {
        const double t = kSplit * v;
        const double hi = t - (t - v);
        return DD{hi, v - hi};
    };
    const double p = a * b;
    const DD sa = split(a);
    const DD sb = split(b);
    const double err = ((sa.hi * sb.hi - p) + sa.hi * sb.lo + sa.lo * sb.hi) + sa.lo * sb.lo;
    return {p, err};
}

DD add(DD a, DD b) {
    DD s = two_sum(a.hi, b.hi);
    DD t = two_sum(a.lo, b.lo);
    s.lo += t.hi;
    s = quick_two_sum(s.hi, s.lo);
    s.lo += t.lo;
    return quick_two_sum(s.hi, s.lo);
}

DD mul(DD a, DD b) {
    DD p = two_prod(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return quick_two_sum(p.hi, p.lo);
}

DD div_small(DD a, double n) {  // a / n for a small whole n
    const double q1 = a.hi / n;
    const DD back = two_prod(q1, n);
    const double r = ((a.hi - back.hi) - back.lo) + a.lo;
    return quick_two_sum(q1, r / n);
}

// e^y for |y| below about 700, in double-double.
DD exp_dd(double y) {
    const DD ln2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
    const double k = std::nearbyint(y / ln2.hi);
    // t = y - k ln2, small enough for a short series after halving it 2^8 times.
    DD t = add(DD{y, 0.0}, mul(DD{-k, 0.0}, ln2));
    t = {std::ldexp(t.hi, -8), std::ldexp(t.lo, -8)};
    DD sum{1.0, 0.0};
    DD term{1.0, 0.0};
    for (int n = 1; n <= 14; ++n) {
        term = div_small(mul(term, t), n);
        sum = add(sum, term);
    }
    for (int i = 0; i < 8; ++i) sum = mul(sum, sum);
    const int e = static_cast<int>(k);
    return {std::ldexp(sum.hi, e), std::ldexp(sum.lo, e)};
}

DD sub(DD a, DD b) {
    return add(a, DD{-b.hi, -b.lo});
}

// log(x) to about 100 bits, for x > 0: the library's value plus log1p of the residual.
DD log_dd(double x) {
    const double y = std::log(x);
    const DD e = exp_dd(y);
    const double d = ((x - e.hi) - e.lo) / e.hi;  // x - e.hi is exact: they are close
    return two_sum(y, d - 0.5 * d * d);
}

// Whole numbers up to here cover every temperature difference of the scales.
constexpr int kTableSize = 512;

const std::array<DD, kTableSize + 1>& log_table() {
    static const std::array<DD, kTableSize + 1> table = [] {
        std::array<DD, kTableSize + 1> t{};
        for (int n = 1; n <= kTableSize; ++n) t[static_cast<std::size_t>(n)] = log_dd(n);
        return t;
    }();
    return table;
}

bool in_table(double v) {
    return v >= 1.0 && v <= kTableSize && v == std::floor(v);
}

}  // namespace

double exact_log_of_quotient(double p, double q) {
    const double x = p / q;
    if (!in_table(p) || !in_table(q)) return exact_log(x);
    // x = (p / q)(1 + delta), with x q - p exact as a double-double.
    const DD xq = two_prod(x, q);
    const double delta = ((xq.hi - p) + xq.lo) / p;  // xq.hi - p is exact: they are close
    const auto& table = log_table();
    const DD l = add(sub(table[static_cast<std::size_t>(p)], table[static_cast<std::size_t>(q)]),
                     DD{delta - 0.5 * delta * delta, 0.0});
    return l.hi;  // normalised, so hi is hi + lo rounded to nearest
}

double exact_log(double x) {
    if (!(x > 0.0) || !std::isfinite(x)) throw std::domain_error("exact_log: needs finite x > 0");
    // The library's value is within an ulp or so; log(x) = y + log(x / e^y), and
    // x / e^y - 1 is tiny, so log1p of it is that quotient less half its square.
    return log_dd(x).hi;
}

}  // namespace tepidex
