// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/case_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "tepidex/main_window_view.h"
#include "tepidex/nomogram_window.h"

namespace tepidex::report {

QString with_suffix(const QString& path, const QString& suffix) {
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

CaseCommands::CaseCommands(MainWindowView* main, QString separator, QObject* parent)
    : QObject(parent), main_(main), separator_(std::move(separator)), folder_(QDir::homePath()) {
    messenger_ = [](QWidget* parent, const QString& message) {
        QMessageBox::warning(parent, QStringLiteral("Tepidex"), message);
    };
}

void CaseCommands::attach(nomogram::NomogramWindow* window) {
    if (window == nullptr || window_ == window) return;
    window_ = window;
    using W = nomogram::NomogramWindow;
    connect(window, &W::saveCaseRequested, this, &CaseCommands::ask_save_case);
    connect(window, &W::openCaseRequested, this, &CaseCommands::ask_open_case);
    connect(window, &W::reportRequested, this, &CaseCommands::ask_window_report);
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
    if (window_ && window_->isActiveWindow()) return window_;
    return main_;
}

bool CaseCommands::save_case(const QString& path) {
    if (const std::optional<QString> why = casefile::save(path, current_case())) {
        say(*why);
        return false;
    }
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
    return true;
}

Content CaseCommands::window_report() const {
    Content c;
    c.made = QDateTime::currentDateTime();
    if (window_) c.henssge = window_->result();
    return c;
}

Content CaseCommands::main_report() const {
    Content c;
    c.made = QDateTime::currentDateTime();
    if (window_ && window_->isVisible()) c.henssge = window_->result();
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
    const QString chosen = QFileDialog::getSaveFileName(
        parent_widget(), QStringLiteral("Salvar caso"), folder_,
        QStringLiteral("Casos do Tepidex (*%1)").arg(QLatin1String(casefile::kSuffix)));
    if (chosen.isEmpty()) return;
    const QString path = with_suffix(chosen, QLatin1String(casefile::kSuffix));
    folder_ = QFileInfo(path).absolutePath();
    save_case(path);
}

void CaseCommands::ask_open_case() {
    const QString path =
        QFileDialog::getOpenFileName(parent_widget(), QStringLiteral("Abrir caso"), folder_,
                                     QStringLiteral("Casos do Tepidex (*%1);;Todos os arquivos (*)")
                                         .arg(QLatin1String(casefile::kSuffix)));
    if (path.isEmpty()) return;
    folder_ = QFileInfo(path).absolutePath();
    open_case(path);
}

void CaseCommands::ask_window_report() {
    ask_report(window_, window_report());
}

void CaseCommands::ask_main_report() {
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
