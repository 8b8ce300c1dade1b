#include "tepidex/companions.h"

#include "tepidex/companion_windows.h"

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

QWidget* bringToFront(QWidget* window) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace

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
