// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/date_time_field.h"

#include <QLineEdit>
#include <QMouseEvent>

namespace tepidex {

DateTimeField::DateTimeField(QWidget* parent) : QDateTimeEdit(parent) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    setCalendarPopup(true);
    // The clicks on the text reach the line edit inside, not this widget.
    lineEdit()->installEventFilter(this);
}

// A click leaves only a text cursor inside the section: a digit typed there is inserted
// beside the section's digits ("1" into "12" gives "112"), which no day or hour can be, so
// the field refuses every key until Tab selects the section. The press has placed the cursor,
// and with it chosen the current section, by the time the button is released; the section is
// selected then, unless the user dragged over text to select it.
bool DateTimeField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        !lineEdit()->hasSelectedText() && currentSection() != NoSection) {
        setSelectedSection(currentSection());
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

}  // namespace tepidex
