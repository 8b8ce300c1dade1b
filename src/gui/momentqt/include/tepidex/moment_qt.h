// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include "tepidex/moment.h"

// The one crossing between the Qt-free wall-clock Moment and Qt's date and time, for the
// windows' date fields and the case file.
namespace tepidex {

// The same wall-clock minute as a QDateTime (no time zone attached).
QDateTime to_qdatetime(Moment m);
// The minute `dt` shows on the wall clock; seconds are dropped.
Moment to_moment(const QDateTime& dt);

}  // namespace tepidex
