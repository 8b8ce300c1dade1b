// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/companions.h"

#include "controls.h"
#include "tepidex/companion_windows.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace tepidex::companions {
namespace {

QPointer<Form3> helpWindow;
QPointer<Form2> authorWindow;
QPointer<frmAbout> aboutWindow;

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
        (qobject_cast<Form2*>(object) != nullptr || qobject_cast<Form3*>(object) != nullptr)) {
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
        helpWindow = new Form3;
        helpWindow->setWindowState(Qt::WindowMaximized);  // maximised when created
    }
    return bringToFront(helpWindow);
}

QWidget* showAuthor() {
    if (!alive(authorWindow)) authorWindow = new Form2;
    return bringToFront(authorWindow);
}

QWidget* showAbout() {
    if (!alive(aboutWindow)) aboutWindow = new frmAbout;
    return bringToFront(aboutWindow);
}

}  // namespace tepidex::companions
