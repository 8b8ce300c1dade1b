// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/companions.h"

#include "controls.h"
#include "tepidex/companion_windows.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace tepidex::companions {
namespace {

QPointer<HelpWindow> helpWindow;
QPointer<AuthorWindow> authorWindow;
QPointer<AboutWindow> aboutWindow;

// A closed window clears WA_DeleteOnClose and waits for its deferred deletion; a show in
// between must not bring it back.
bool alive(const QWidget* window) {
    return window != nullptr && window->testAttribute(Qt::WA_DeleteOnClose);
}

// Plain top-level widgets are announced as a filler, not as a window; screen readers then
// do not say that the help or author window opened.
QAccessibleInterface* window_role(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->isWindow() &&
        (qobject_cast<AuthorWindow*>(object) != nullptr ||
         qobject_cast<HelpWindow*>(object) != nullptr)) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

QWidget* bring_to_front(QWidget* window) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    detail::restore_place(window);
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace

void install_accessibility() {
    QAccessible::installFactory(window_role);
}

QWidget* show_help() {
    if (!alive(helpWindow)) {
        helpWindow = new HelpWindow;
        helpWindow->setWindowState(Qt::WindowMaximized);  // maximised when created
    }
    return bring_to_front(helpWindow);
}

QWidget* show_author() {
    if (!alive(authorWindow)) authorWindow = new AuthorWindow;
    return bring_to_front(authorWindow);
}

QWidget* show_about() {
    if (!alive(aboutWindow)) aboutWindow = new AboutWindow;
    return bring_to_front(aboutWindow);
}

}  // namespace tepidex::companions
