// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "tepidex/case_file.h"
#include "tepidex/report.h"

class QWidget;

namespace tepidex {

class MainWindowView;

namespace nomogram {
class NomogramWindow;
}

namespace report {

// What the windows' case commands do: "Salvar caso", "Abrir caso" and "Relatório…" of the
// nomogram window, and "Relatório…" of the main window's Henssge menu. The dialogs (Qt's
// file dialog, the print dialog) only choose where; the rest is in the path-taking
// functions, which tests call directly.
class CaseCommands : public QObject {
    Q_OBJECT
public:
    // `separator`: the user's decimal separator, as the main window shows numbers.
    CaseCommands(MainWindowView* main, QString separator, QObject* parent = nullptr);

    // Connects the nomogram window's commands; once per window.
    void attach(nomogram::NomogramWindow* window);

    // Both windows' inputs now.
    casefile::Case current_case() const;
    // Writes the current case; false, after saying why, when it could not.
    bool save_case(const QString& path);
    // Brings both windows back to the case at `path`; changes nothing, and says why, when
    // the file is not a case this program can open.
    bool open_case(const QString& path);

    // The report from the nomogram window: its case and result.
    Content window_report() const;
    // The report from the main window: the nomogram case if its window is open, and the
    // main window's Newton estimate.
    Content main_report() const;
    bool save_report(const QString& path, const Content& content);

    // How messages reach the user (a warning box by default; tests record them).
    using Messenger = std::function<void(QWidget* parent, const QString& message)>;
    void set_messenger(Messenger m) { messenger_ = std::move(m); }

public slots:
    void ask_save_case();
    void ask_open_case();
    void ask_window_report();
    void ask_main_report();

private:
    void say(const QString& message);
    QWidget* parent_widget() const;
    void ask_report(QWidget* parent, const Content& content);

    MainWindowView* main_;
    QString separator_;
    QPointer<nomogram::NomogramWindow> window_;
    Messenger messenger_;
    QString folder_;  // where the last file was chosen
};

// ".pdf" or the case files' suffix added to a chosen name without it.
QString with_suffix(const QString& path, const QString& suffix);

}  // namespace report
}  // namespace tepidex
