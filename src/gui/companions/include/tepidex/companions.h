// SPDX-License-Identifier: GPL-3.0-or-later
// The companion windows, as the main window shows them.
#pragma once

class QWidget;

namespace tepidex::companions {

// Each creates its window if it does not exist (top-level, no owner, destroyed by its
// title-bar close), shows it without blocking, brings it to the front and returns it.
// Screen readers announce the help and author windows as windows; once per process.
void install_accessibility();

QWidget* show_help();    // HelpWindow, maximised when created
QWidget* show_author();  // AuthorWindow
QWidget* show_about();   // AboutWindow

}  // namespace tepidex::companions
