// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tepidex {

// A field of a scrolling page (a list, a date) that the user has not put the focus in lets
// the mouse wheel scroll the page instead of changing its value: turning the wheel to read
// further down must never change a choice on the way, as a table's condition would change
// the corrective factor. Once the field has the focus (a click, Tab) the wheel is its own.
// The field takes the focus by click or Tab only, no longer by the wheel.
void wheel_scrolls_page(QWidget* field);

}  // namespace tepidex
