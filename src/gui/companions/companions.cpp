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
QAccessibleInterface* windowRole(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->isWindow() &&
        (qobject_cast<AuthorWindow*>(object) != nullptr || qobject_cast<HelpWindow*>(object) != nullptr)) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

QWidget* bringToFront(QWidget* window) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    detail::restorePlace(window);
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace

void installAccessibility() {
    QAccessible::installFactory(windowRole);
}

QWidget* showHelp() {
    if (!alive(helpWindow)) {
        helpWindow = new HelpWindow;
        helpWindow->setWindowState(Qt::WindowMaximized);  // maximised when created
    }
    return bringToFront(helpWindow);
}

QWidget* showAuthor() {
    if (!alive(authorWindow)) authorWindow = new AuthorWindow;
    return bringToFront(authorWindow);
}

QWidget* showAbout() {
    if (!alive(aboutWindow)) aboutWindow = new AboutWindow;
    return bringToFront(aboutWindow);
}

}  // namespace tepidex::companions
