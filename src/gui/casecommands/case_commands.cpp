// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/case_commands.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <cstring>

#include "tepidex/atomic_file.h"
#include "tepidex/case_text.h"
#include "tepidex/main_window_view.h"
#include "tepidex/nomogram_window.h"

namespace tepidex::casecommands {

// The commands make and write the report; these are its parts they use.
using report::Content;
using report::Document;
using report::main_estimate;
using report::set_report_margins;
using report::write_pdf;

QString with_suffix(const QString& path, const QString& suffix) {
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

QString window_title(const nomogram::Identification& id, const QString& case_path) {
    QString title = nomogram::window_title();
    // The case number as typed, less the controls that would reorder the title around it.
    if (!id.case_number.empty()) {
        title += QStringLiteral(" — laudo ") +
                 QString::fromStdString(casetext::without_bidi_controls(id.case_number));
    }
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
    // Messages may quote a file or what the user typed: plain text, never markup.
    messenger_ = [](QWidget* parent, const QString& message) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Tepidex"), message, QMessageBox::Ok,
                        parent);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    confirmer_ = [](QWidget* parent, const QString& question) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Tepidex"), question,
                        QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("unsaved_question"));
        box.setTextFormat(Qt::PlainText);
        QPushButton* save = box.addButton(QStringLiteral("&Salvar"), QMessageBox::AcceptRole);
        QPushButton* discard =
            box.addButton(QStringLiteral("&Descartar"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == save) return Unsaved::Save;
        if (box.clickedButton() == discard) return Unsaved::Discard;
        return Unsaved::Cancel;
    };
    asker_fn_ = [](QWidget* parent, const QString& question) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Tepidex"), question,
                        QMessageBox::NoButton, parent);
        box.setTextFormat(Qt::PlainText);
        QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        return box.clickedButton() == yes;
    };
    choose_save_path_ = [](QWidget* parent, const QString& proposed) {
        return QFileDialog::getSaveFileName(
            parent, QStringLiteral("Salvar caso como"), proposed,
            QStringLiteral("Casos do Tepidex (*%1)").arg(QLatin1String(casefile::kSuffix)));
    };
}

void CaseCommands::attach(nomogram::NomogramWindow* window) {
    if (window == nullptr || window_ == window) return;
    window_ = window;
    using W = nomogram::NomogramWindow;
    connect(window, &W::saveCaseRequested, this, &CaseCommands::ask_save_case);
    connect(window, &W::saveCaseAsRequested, this, &CaseCommands::ask_save_case_as);
    connect(window, &W::openCaseRequested, this, &CaseCommands::ask_open_case);
    connect(window, &W::reportRequested, this, &CaseCommands::ask_window_report);
    connect(window, &W::inputsChanged, this, &CaseCommands::update_title);
    // What the window starts with is not a change to warn about; a case already saved or
    // opened from the main window is the window's too.
    if (!saved_main_) saved_main_ = main_->form().inputs();
    window->model().mark_saved(case_path_.toStdString());
    update_title();
}

bool CaseCommands::has_unsaved_changes() const {
    const bool main_changed = !saved_main_ || !(main_->form().inputs() == *saved_main_);
    return main_changed || (window_ && window_->model().modified());
}

bool CaseCommands::settle_unsaved(const QString& question) {
    if (!has_unsaved_changes()) return true;
    switch (confirmer_(parent_widget(), question)) {
        case Unsaved::Save:
            // A save the user cancels or that fails keeps the case: nothing is lost.
            if (!case_path().isEmpty()) return save_case(case_path());
            return ask_save_case_as();
        case Unsaved::Discard:
            return true;
        case Unsaved::Cancel:
            break;
    }
    return false;
}

bool CaseCommands::may_replace_case() {
    return settle_unsaved(QStringLiteral(
        "O caso atual tem alterações que não foram salvas. Salvá-las antes de abrir outro caso?"));
}

bool CaseCommands::may_quit() {
    const Asking asking(*this, window_ && window_->isVisible() && window_->isActiveWindow()
                                   ? static_cast<QWidget*>(window_)
                                   : static_cast<QWidget*>(main_));
    // Without a nomogram case (nothing entered, no file) the main window's scales are all
    // there is, and they are kept between runs: nothing is lost.
    const bool has_case = window_ && (!window_->model().blank() || !case_path_.isEmpty());
    return !has_case ||
           settle_unsaved(QStringLiteral(
               "O caso atual tem alterações que não foram salvas. Salvá-las antes de sair?"));
}

QString CaseCommands::case_path() const {
    return case_path_;
}

QString CaseCommands::proposed_case_path() const {
    // An own file is proposed as it is; a new case gets a name in the last folder used.
    if (!case_path_.isEmpty()) return case_path_;
    const casefile::Case c = current_case();
    // Room for the suffix, and for what the atomic writer's temporary file adds to the name.
    const std::string stem =
        casetext::case_file_stem(c.henssge.identification, c.henssge.first.when,
                                 casetext::kLongestFileNameBytes - std::strlen(casefile::kSuffix) -
                                     atomicfile::kTemporaryNameBytes);
    return QDir(folder_).filePath(QString::fromStdString(stem) + QLatin1String(casefile::kSuffix));
}

void CaseCommands::update_title() {
    if (!window_) return;
    window_->setWindowTitle(window_title(window_->model().identification(), case_path_));
    window_->setWindowModified(has_unsaved_changes());
}

void CaseCommands::mark_saved(const QString& path) {
    case_path_ = path;
    saved_main_ = main_->form().inputs();
    QFile file(path);
    case_bytes_ = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (window_) window_->model().mark_saved(path.toStdString());
    update_title();
}

casefile::Case CaseCommands::current_case() const {
    casefile::Case c;
    if (window_) {
        c.henssge = window_->model().inputs();
        // Where the factor came from is the editor's knowledge, not the file's.
        c.henssge.factor_typed.reset();
    }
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
    // A case file holds numbers only: a field empty or in error has none to write, and a
    // file written without it could not be opened again.
    if (window_ && !window_->model().errors().empty()) {
        QString why = QStringLiteral("O caso não foi salvo: preencha ou corrija antes");
        for (const std::string& e : window_->model().errors()) {
            why += QStringLiteral("\n• ") + QString::fromStdString(e);
        }
        say(why);
        return false;
    }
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
    if (window_) window_->model().open(loaded.value->henssge, path.toStdString());
    mark_saved(path);
    return true;
}

// The verification line is the digest of the file on disk: only a case with no change since
// it was saved or opened has one; otherwise the report says the case was not saved.
void CaseCommands::fill_case(Content& c) const {
    c.henssge = window_->result();
    // The same warnings the window shows beside the result.
    for (const std::string& w : window_->model().warnings())
        c.warnings << QString::fromStdString(w);
    if (has_unsaved_changes() || case_bytes_.isEmpty()) {
        c.case_unsaved = true;
    } else {
        c.case_file = case_bytes_;
    }
}

bool CaseCommands::holds_nomogram_case() const {
    return window_ && (window_->isVisible() || !case_path_.isEmpty() ||
                       window_->model().modified() || !window_->model().blank());
}

Content CaseCommands::window_report() const {
    Content c;
    c.made = QDateTime::currentDateTime();
    c.separator = separator_;
    if (window_) fill_case(c);
    return c;
}

Content CaseCommands::main_report() const {
    Content c;
    c.made = QDateTime::currentDateTime();
    c.separator = separator_;
    if (holds_nomogram_case()) fill_case(c);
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
    if (case_path_.isEmpty()) {
        ask_save_case_as();
    } else {
        save_case(case_path_);
    }
}

bool CaseCommands::ask_save_case_as() {
    const Asking asking(*this, asker_ ? asker_.data() : window_.data());
    const QString chosen = choose_save_path_(parent_widget(), proposed_case_path());
    if (chosen.isEmpty()) return false;
    const QString path = with_suffix(chosen, QLatin1String(casefile::kSuffix));
    folder_ = QFileInfo(path).absolutePath();
    return save_case(path);
}

bool CaseCommands::settle_before_report() {
    if (has_unsaved_changes()) {
        switch (
            confirmer_(parent_widget(),
                       QStringLiteral("O caso tem alterações que não foram salvas. Salvá-lo "
                                      "antes do relatório? Sem salvar, o relatório dirá que "
                                      "o caso não foi salvo e não terá o SHA-256 do arquivo."))) {
            case Unsaved::Save:
                if (!(case_path_.isEmpty() ? ask_save_case_as() : save_case(case_path_))) {
                    return false;
                }
                break;
            case Unsaved::Discard:
                return true;  // the report says the case was not saved
            case Unsaved::Cancel:
                return false;
        }
    }
    // The digest is of the bytes as they are; a file written elsewhere or by hand is said
    // so, since its digest will not match a copy this program writes of the same case.
    if (!case_bytes_.isEmpty() && case_bytes_ != casefile::to_json(current_case()) &&
        asker_fn_(parent_widget(),
                  QStringLiteral("O arquivo do caso (%1) não está na forma que este programa "
                                 "grava (quebras de linha, codificação, espaços, versão do "
                                 "formato ou números escritos de outro modo). O relatório levará "
                                 "o SHA-256 do arquivo como está. Salvá-lo de novo na forma deste "
                                 "programa antes do relatório?")
                      .arg(QFileInfo(case_path_).fileName()))) {
        return save_case(case_path_);
    }
    return true;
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
    if (!settle_before_report()) return;
    ask_report(window_, window_report());
}

void CaseCommands::ask_main_report() {
    const Asking asking(*this, main_);
    if (holds_nomogram_case() && !settle_before_report()) return;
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

}  // namespace tepidex::casecommands
