// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/case_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "tepidex/case_text.h"
#include "tepidex/main_window_view.h"
#include "tepidex/nomogram_window.h"

namespace tepidex::report {

QString with_suffix(const QString& path, const QString& suffix) {
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

QString window_title(const nomogram::Identification& id, const QString& case_path) {
    QString title = QStringLiteral("Nomograma de Henssge");
    if (!id.case_number.empty()) title += QStringLiteral(" — laudo ") + QString::fromStdString(id.case_number);
    // A new case keeps the window's plain name, which the end-to-end runs find it by.
    if (!case_path.isEmpty()) title += QStringLiteral(" — ") + QFileInfo(case_path).fileName();
    return title + QStringLiteral("[*]");
}

// A command's dialogs and messages belong to the window that issued it: parented to it, they
// open over it and block it. Once they close, the window manager hands the focus to a window
// of its own choosing, often the main window, where the next Enter would press a button the
// user never saw; so the issuing window is brought back to the front with the focus where the
// user left it.
class CaseCommands::Asking {
public:
    Asking(CaseCommands& commands, QWidget* asker)
        : commands_(commands),
          outer_(commands.asker_),
          asker_(asker),
          focus_(asker != nullptr ? asker->focusWidget() : nullptr) {
        commands_.asker_ = asker;
    }
    ~Asking() {
        commands_.asker_ = outer_;
        if (!asker_ || !asker_->isVisible()) return;
        asker_->raise();
        asker_->activateWindow();
        if (focus_ && focus_->isVisible() && focus_->isEnabled()) {
            focus_->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

private:
    CaseCommands& commands_;
    QPointer<QWidget> outer_;
    QPointer<QWidget> asker_;
    QPointer<QWidget> focus_;
};

CaseCommands::CaseCommands(MainWindowView* main, QString separator, QObject* parent)
    : QObject(parent), main_(main), separator_(std::move(separator)), folder_(QDir::homePath()) {
    messenger_ = [](QWidget* parent, const QString& message) {
        QMessageBox::warning(parent, QStringLiteral("Tepidex"), message);
    };
    confirmer_ = [](QWidget* parent, const QString& question) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Tepidex"), question,
                        QMessageBox::Cancel, parent);
        QPushButton* discard =
            box.addButton(QStringLiteral("&Descartar e abrir"), QMessageBox::DestructiveRole);
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
        box.setDefaultButton(QMessageBox::Cancel);
        box.exec();
        return box.clickedButton() == discard;
    };
}

void CaseCommands::attach(nomogram::NomogramWindow* window) {
    if (window == nullptr || window_ == window) return;
    window_ = window;
    using W = nomogram::NomogramWindow;
    connect(window, &W::saveCaseRequested, this, &CaseCommands::ask_save_case);
    connect(window, &W::openCaseRequested, this, &CaseCommands::ask_open_case);
    connect(window, &W::reportRequested, this, &CaseCommands::ask_window_report);
    connect(window, &W::inputsChanged, this, &CaseCommands::update_title);
    // What the window starts with is not a change to warn about.
    saved_ = current_case();
    update_title();
}

bool CaseCommands::has_unsaved_changes() const {
    return !saved_ || !(current_case() == *saved_);
}

bool CaseCommands::may_replace_case() {
    return !has_unsaved_changes() ||
           confirmer_(parent_widget(),
                      QStringLiteral("O caso atual tem alterações que não foram salvas. Abrir "
                                     "outro caso e descartá-las?"));
}

QString CaseCommands::proposed_case_path() const {
    const casefile::Case c = current_case();
    const std::string stem = casetext::case_file_stem(c.henssge.identification, c.henssge.first.when);
    return QDir(folder_).filePath(QString::fromStdString(stem) +
                                  QLatin1String(casefile::kSuffix));
}

void CaseCommands::update_title() {
    if (!window_) return;
    window_->setWindowTitle(window_title(window_->inputs().identification, case_path_));
    window_->setWindowModified(has_unsaved_changes());
}

void CaseCommands::mark_saved(const QString& path) {
    case_path_ = path;
    saved_ = current_case();
    update_title();
}

casefile::Case CaseCommands::current_case() const {
    casefile::Case c;
    if (window_) c.henssge = window_->inputs();
    c.main = main_->form().inputs();
    return c;
}

void CaseCommands::say(const QString& message) {
    messenger_(parent_widget(), message);
}

QWidget* CaseCommands::parent_widget() const {
    // Not whichever window is active when the message comes: after a file dialog closes,
    // the window that opened it is not active again yet.
    if (asker_) return asker_;
    if (window_ && window_->isActiveWindow()) return window_;
    return main_;
}

bool CaseCommands::save_case(const QString& path) {
    if (const std::optional<QString> why = casefile::save(path, current_case())) {
        say(*why);
        return false;
    }
    mark_saved(path);
    return true;
}

bool CaseCommands::open_case(const QString& path) {
    const casefile::Loaded loaded = casefile::load(path);
    if (!loaded.value) {
        say(loaded.problem.message());
        return false;
    }
    // Checked whole before this point: both windows change, or neither.
    main_->set_inputs(loaded.value->main);
    if (window_) window_->set_inputs(loaded.value->henssge);
    mark_saved(path);
    return true;
}

Content CaseCommands::window_report() const {
    Content c;
    c.made = QDateTime::currentDateTime();
    c.separator = separator_;
    if (window_) {
        c.henssge = window_->result();
        // The bytes "Salvar caso" would write now: the report's verification line.
        c.case_file = casefile::to_json(current_case());
    }
    return c;
}

Content CaseCommands::main_report() const {
    Content c;
    c.made = QDateTime::currentDateTime();
    c.separator = separator_;
    if (window_ && window_->isVisible()) {
        c.henssge = window_->result();
        c.case_file = casefile::to_json(current_case());
    }
    // The main window's estimate applies once it has computed one.
    if (main_->form().resultado) c.newton = main_estimate(main_->form(), separator_);
    return c;
}

bool CaseCommands::save_report(const QString& path, const Content& content) {
    if (const std::optional<QString> why = write_pdf(path, content)) {
        say(*why);
        return false;
    }
    return true;
}

void CaseCommands::ask_save_case() {
    const Asking asking(*this, window_);
    const QString chosen = QFileDialog::getSaveFileName(
        parent_widget(), QStringLiteral("Salvar caso"),
        proposed_case_path(),
        QStringLiteral("Casos do Tepidex (*%1)").arg(QLatin1String(casefile::kSuffix)));
    if (chosen.isEmpty()) return;
    const QString path = with_suffix(chosen, QLatin1String(casefile::kSuffix));
    folder_ = QFileInfo(path).absolutePath();
    save_case(path);
}

void CaseCommands::ask_open_case() {
    const Asking asking(*this, window_);
    if (!may_replace_case()) return;
    const QString path =
        QFileDialog::getOpenFileName(parent_widget(), QStringLiteral("Abrir caso"), folder_,
                                     QStringLiteral("Casos do Tepidex (*%1);;Todos os arquivos (*)")
                                         .arg(QLatin1String(casefile::kSuffix)));
    if (path.isEmpty()) return;
    folder_ = QFileInfo(path).absolutePath();
    open_case(path);
}

void CaseCommands::ask_window_report() {
    const Asking asking(*this, window_);
    ask_report(window_, window_report());
}

void CaseCommands::ask_main_report() {
    const Asking asking(*this, main_);
    ask_report(main_, main_report());
}

void CaseCommands::ask_report(QWidget* parent, const Content& content) {
    QMessageBox choice(QMessageBox::Question, QStringLiteral("Relatório"),
                       QStringLiteral("Salvar o relatório do caso em PDF ou imprimi-lo?"),
                       QMessageBox::Cancel, parent);
    choice.setObjectName(QStringLiteral("report_choice"));
    QPushButton* pdf = choice.addButton(QStringLiteral("Salvar em &PDF…"), QMessageBox::AcceptRole);
    QPushButton* print = choice.addButton(QStringLiteral("&Imprimir…"), QMessageBox::AcceptRole);
    choice.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    choice.setDefaultButton(pdf);
    choice.exec();
    if (choice.clickedButton() == pdf) {
        const QString chosen =
            QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar relatório em PDF"), folder_,
                                         QStringLiteral("Documentos PDF (*.pdf)"));
        if (chosen.isEmpty()) return;
        const QString path = with_suffix(chosen, QStringLiteral(".pdf"));
        folder_ = QFileInfo(path).absolutePath();
        save_report(path, content);
    } else if (choice.clickedButton() == print) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Relatório Tepidex"));
        // The report's own margins, which the dialog shows and the user may change.
        set_report_margins(printer);
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Imprimir relatório"));
        if (dialog.exec() != QDialog::Accepted) return;
        Document(content).paint(printer);
        if (printer.printerState() == QPrinter::Error) {
            say(QStringLiteral("O relatório não foi impresso: a impressora informou um erro."));
        }
    }
}

}  // namespace tepidex::report
