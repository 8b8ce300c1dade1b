// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTimeEdit>

namespace tepidex {

// A date and time to the minute, "dd/MM/yyyy HH:mm", with a calendar to pick the day from.
// A click on a section (day, month, year, hour, minute) selects it, so that the digits typed
// next replace it, as in any desktop date field; QDateTimeEdit alone selects a section only
// when the keyboard brings the focus to it.
class DateTimeField : public QDateTimeEdit {
public:
    explicit DateTimeField(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tepidex
