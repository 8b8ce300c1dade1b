// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tepidex {

// The natural logarithm rounded correctly to the nearest double, for finite x > 0.
//
// std::log is only required to be close: glibc and the MinGW runtime each miss the
// nearest double for a few of the quotients the estimate takes the logarithm of, and
// not for the same ones. The hidden texts carry 15 significant digits, so such a miss
// can change a digit the user's copy on another system would not show. Refining the
// library's value in double-double arithmetic gives the same, exact answer everywhere.
double exact_log(double x);

// exact_log(p / q), the logarithm of the quotient as rounded to a double. For whole p and
// q up to a few hundred, as the estimate's temperature differences are, it works from a
// table of double-double logarithms instead of refining the library's value: several
// times faster, same result.
double exact_log_of_quotient(double p, double q);

}  // namespace tepidex
