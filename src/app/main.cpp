// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLocale>

#include "tepidex/companions.h"
#include "tepidex/form1_view.h"
#include "tepidex/main_readings.h"
#include "tepidex/nomogram_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tepidex");
    QApplication::setApplicationVersion("3.2");
    QGuiApplication::setDesktopFileName("org.tepidex.Tepidex");
    // Arial has a metric twin on free systems; the companion windows ask for it by name.
    QFont::insertSubstitution("Arial", "Liberation Sans");

    // Every number on screen uses the user's decimal separator.
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    tepidex::Form1View window(separator,
                              {
                                  .show_help = [] { tepidex::companions::showHelp(); },
                                  .show_author = [] { tepidex::companions::showAuthor(); },
                                  .show_about = [] { tepidex::companions::showAbout(); },
                                  // Ends at once, companion windows with it, visible or hidden.
                                  .end_program = [] { QCoreApplication::exit(0); },
                              });
    QObject::connect(&window, &tepidex::Form1View::henssgeRequested, [&window] {
        tepidex::nomogram::showNomogram(
            [&window] { return tepidex::nomogram::main_readings(window.form()); });
    });
    window.load();
    window.showMaximized();
    return QApplication::exec();
}
