// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/moment_qt.h"

namespace tepidex {

QDateTime to_qdatetime(Moment m) {
    using namespace std::chrono;
    const auto day = floor<days>(m);
    const year_month_day ymd{day};
    const hh_mm_ss<minutes> clock{m - day};
    return {QDate(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))),
            QTime(int(clock.hours().count()), int(clock.minutes().count()))};
}

Moment to_moment(const QDateTime& dt) {
    using namespace std::chrono;
    const QDate d = dt.date();
    const QTime t = dt.time();
    return local_days{year(d.year()) / d.month() / d.day()} + hours(t.hour()) + minutes(t.minute());
}

}  // namespace tepidex
