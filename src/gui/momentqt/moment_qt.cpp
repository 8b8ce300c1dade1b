// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/moment_qt.h"

namespace tepidex {

QDate to_qdate(Moment m) {
    using namespace std::chrono;
    const year_month_day ymd{floor<days>(m)};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

QTime to_qtime(Moment m) {
    using namespace std::chrono;
    const hh_mm_ss<minutes> clock{m - floor<days>(m)};
    return {int(clock.hours().count()), int(clock.minutes().count())};
}

Moment to_moment(QDate d, QTime t) {
    using namespace std::chrono;
    return local_days{year(d.year()) / d.month() / d.day()} + hours(t.hour()) + minutes(t.minute());
}

QDateTime to_qdatetime(Moment m) {
    return {to_qdate(m), to_qtime(m)};
}

Moment to_moment(const QDateTime& dt) {
    return to_moment(dt.date(), dt.time());
}

}  // namespace tepidex
