// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include "tepidex/moment.h"

// The one crossing between the Qt-free wall-clock Moment and Qt's date and time, for the
// windows' date fields and the case file.
namespace tepidex {

// The same wall-clock minute as a QDateTime in local time, for a QDateTimeEdit. Local time
// consults the computer's time zone: a minute its clock skips (a daylight-saving gap) comes
// back as another one. Moment fields (MomentField) take the Moment itself and need neither
// this nor to_moment(QDateTime).
QDateTime to_qdatetime(Moment m);
// The minute `dt` shows on the wall clock; seconds are dropped.
Moment to_moment(const QDateTime& dt);

// The same without QDateTime, for what only reads and writes minutes (the case file): a
// QDateTime in local time consults the computer's time zone, which is slow on Windows and
// moves a minute that the local clock skips.
QDate to_qdate(Moment m);
QTime to_qtime(Moment m);
Moment to_moment(QDate d, QTime t);

}  // namespace tepidex
