// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLocale>

#include "tepidex/case_commands.h"
#include "tepidex/companions.h"
#include "tepidex/look.h"
#include "tepidex/main_window_view.h"
#include "tepidex/nomogram_window.h"
#include "tepidex/resources.h"
#include "tepidex/scale_bar.h"
#include "tepidex/version.h"

int main(int argc, char* argv[]) {
    // The program takes no command line, and Qt gets none of the user's arguments: its own
    // options (-reverse, -style, -platform…) would change what the window shows, and a
    // mirrored layout puts the death bars over the wrong day.
    int qt_argc = argc > 0 ? 1 : 0;
    char* qt_argv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication app(qt_argc, qt_argv);
    QApplication::setApplicationName("Tepidex");
    QApplication::setApplicationVersion(tepidex::kVersion);
    QGuiApplication::setDesktopFileName(tepidex::kAppId);
    // The scales read left to right (earlier to later) in every locale.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    tepidex::resources::load_qt_translations();
    // The windows ask for their faces by name; free systems have metric twins of them.
    tepidex::look::install_font_substitutions();
    tepidex::install_scale_bar_accessibility();
    tepidex::companions::install_accessibility();

    // Every number on screen uses the user's decimal separator.
    tepidex::MainWindowView window(QLocale::system().decimalPoint());
    using tepidex::MainWindowView;
    QObject::connect(&window, &MainWindowView::helpRequested,
                     [] { tepidex::companions::show_help(); });
    QObject::connect(&window, &MainWindowView::authorRequested,
                     [] { tepidex::companions::show_author(); });
    QObject::connect(&window, &MainWindowView::aboutRequested,
                     [] { tepidex::companions::show_about(); });
    // Saving, opening and reporting a case involve both windows.
    tepidex::casecommands::CaseCommands cases(&window, QLocale::system().decimalPoint());
    // Unsaved changes are asked about first ("Salvar / Descartar / Cancelar"); then the
    // program ends at once, companion windows with it, visible or hidden.
    window.set_quit_guard([&cases] { return cases.may_quit(); });
    QObject::connect(&window, &MainWindowView::quitRequested, [] { QCoreApplication::exit(0); });
    QObject::connect(&window, &MainWindowView::henssgeRequested, [&window, &cases] {
        cases.attach(
            tepidex::nomogram::show_nomogram([&window] { return window.form().inputs(); }));
    });
    QObject::connect(&window, &MainWindowView::reportRequested, &cases,
                     &tepidex::casecommands::CaseCommands::ask_main_report);
    window.load();
    window.showMaximized();
    return QApplication::exec();
}
