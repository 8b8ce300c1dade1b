// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "tepidex/case_file.h"
#include "tepidex/main_window_model.h"
#include "tepidex/report.h"

class QWidget;

namespace tepidex {

class MainWindowView;

namespace nomogram {
class NomogramWindow;
}

namespace casecommands {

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
    // Writes the current case; false, after saying why, when it could not. The bytes written
    // are read back: the report's digest is of the file as it is on disk.
    bool save_case(const QString& path);
    // Brings both windows back to the case at `path`; changes nothing, and says why, when
    // the file is not a case this program can open.
    bool open_case(const QString& path);

    // The report from the nomogram window: its case and result, with the bytes of the case
    // file when the case is saved (`case_unsaved` when it is not).
    report::Content window_report() const;
    // The report from the main window: the nomogram case whenever there is one (its window
    // open, or closed holding a case), and the main window's Newton estimate.
    report::Content main_report() const;
    // Whether the nomogram window holds a case: open, or with anything entered or opened.
    bool holds_nomogram_case() const;
    bool save_report(const QString& path, const report::Content& content);

    // How messages reach the user (a warning box by default; tests record them).
    using Messenger = std::function<void(QWidget* parent, const QString& message)>;
    void set_messenger(Messenger m) { messenger_ = std::move(m); }
    // What to do with unsaved changes before the case goes: the user's answer to "Salvar /
    // Descartar / Cancelar" (a question box by default, its text plain; tests answer).
    enum class Unsaved { Save, Discard, Cancel };
    using Confirmer = std::function<Unsaved(QWidget* parent, const QString& question)>;
    void set_confirmer(Confirmer c) { confirmer_ = std::move(c); }
    // How a yes-or-no question reaches the user (a question box by default; tests answer).
    using Asker = std::function<bool(QWidget* parent, const QString& question)>;
    void set_asker(Asker a) { asker_fn_ = std::move(a); }
    // Where "Salvar caso como…" writes (a file dialog by default; tests choose); empty: the
    // user cancelled.
    using PathChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
    void set_save_path_chooser(PathChooser c) { choose_save_path_ = std::move(c); }

    // The case differs from the one last saved or opened (or, before either, from the one
    // the window started with).
    bool has_unsaved_changes() const;
    // True when the case may be replaced: nothing unsaved, or the user had it saved or
    // agreed to lose it.
    bool may_replace_case();
    // The same before the program ends.
    bool may_quit();
    // Where "Salvar caso…" proposes to save: the last folder used, a name from the case
    // number and the reading's date ("laudo-1234-2025-03-13.tepidex.json").
    QString proposed_case_path() const;
    // The case file last saved or opened, empty before either.
    QString case_path() const;

public slots:
    // "Salvar caso": to the case's own file once it has one, else as "Salvar caso como…".
    void ask_save_case();
    // "Salvar caso como…": a name asked for, starting in the case's folder.
    bool ask_save_case_as();
    void ask_open_case();
    void ask_window_report();
    void ask_main_report();

private:
    // For the length of one command: the window that issued it (see Asking in the source).
    class Asking;
    void say(const QString& message);
    // The window the dialogs and messages belong to: the one whose command is being
    // answered; outside a command, the nomogram window when it is in front.
    QWidget* parent_widget() const;
    void ask_report(QWidget* parent, const report::Content& content);
    // The window's title: the case number, the file and the modified marker.
    void update_title();
    void mark_saved(const QString& path);
    bool settle_unsaved(const QString& question);
    // Before a report: unsaved changes saved if the user wants; a file not in the form this
    // program writes said so, with the offer to save it anew. False: the user cancelled.
    bool settle_before_report();
    void fill_case(report::Content& c) const;

    MainWindowView* main_;
    QString separator_;
    QPointer<nomogram::NomogramWindow> window_;
    QPointer<QWidget> asker_;  // the window whose command is being answered, if any
    Messenger messenger_;
    Confirmer confirmer_;
    Asker asker_fn_;
    PathChooser choose_save_path_;
    QString folder_;  // where the last file was chosen
    // Without the nomogram window, the case file is the main window's alone.
    QString case_path_;
    std::optional<MainReadings> saved_main_;  // as last saved or opened
    QByteArray case_bytes_;  // the case file as on disk after the last save or open
};

// ".pdf" or the case files' suffix added to a chosen name without it.
QString with_suffix(const QString& path, const QString& suffix);

// The nomogram window's title: "Nomograma de Henssge — laudo 1234 — caso.tepidex.json[*]"
// (Qt shows "[*]" as "*" while the window is marked modified); no file part before the case
// is saved or opened.
QString window_title(const nomogram::Identification& id, const QString& case_path);

}  // namespace casecommands
}  // namespace tepidex
