// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "fixtures/case_files.h"
#include "tepidex/case_commands.h"
#include "tepidex/main_window_view.h"
#include "tepidex/nomogram_window.h"

using namespace tepidex;
using casefile::Case;
using nomogram::NomogramWindow;

namespace {

const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

class CaseCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowView> view;
    std::unique_ptr<NomogramWindow> window;
    std::unique_ptr<casecommands::CaseCommands> commands;
    QStringList messages;
    QTemporaryDir dir;

    // Everything either window shows of the case, as text.
    QStringList shown() {
        QStringList out;
        for (QLabel* l : view->findChildren<QLabel*>()) out << l->objectName() + "=" + l->text();
        for (QLabel* l : window->findChildren<QLabel*>()) {
            out << l->objectName() + "=" + l->text();
        }
        return out;
    }
    QString path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }

private slots:
    void init() {
        view = std::make_unique<MainWindowView>(QStringLiteral(","));
        view->load();
        window =
            std::make_unique<NomogramWindow>([this] { return view->form().inputs(); }, kBrazil);
        commands = std::make_unique<casecommands::CaseCommands>(view.get(), QStringLiteral(","));
        commands->attach(window.get());
        // Every field filled: a case that can be saved.
        window->set_inputs(nomogram::Inputs{});
        messages.clear();
        commands->set_messenger([this](QWidget*, const QString& m) { messages << m; });
    }
    void cleanup() {
        commands.reset();
        window.reset();
        view.reset();
    }

    // A case opened brings both windows to it, through their own logic (the main window's
    // captions and bars follow), and saving it again writes the very same bytes.
    void opened_case_is_what_both_windows_hold() {
        std::mt19937_64 rng(11);
        for (int i = 0; i < 150; ++i) {
            const Case c = casefile::samples::random_case(rng);
            const QByteArray bytes = casefile::to_json(c);
            QVERIFY(write(path("in.tepidex.json"), bytes));
            QVERIFY(commands->open_case(path("in.tepidex.json")));
            QVERIFY2(commands->current_case() == c, bytes.constData());
            QVERIFY(commands->save_case(path("out.tepidex.json")));
            QCOMPARE(read(path("out.tepidex.json")), bytes);
            // The main window shows what its logic says for these inputs.
            MainWindowModel reference;
            reference.Form_Load();
            QVERIFY(reference.set_inputs(c.main));
            QCOMPARE(view->findChild<QLabel*>("morte")->text(),
                     QString::fromStdString(reference.morte).replace('.', ','));
            QCOMPARE(view->findChild<QLabel*>("t_primariadisplay")->text(),
                     QString::fromStdString(reference.t_primariadisplay).replace('.', ','));
            // The nomogram window shows the result of its inputs.
            QCOMPARE(
                window->findChild<QLabel*>("verdict")->text(),
                QString::fromStdString(nomogram::build_result(c.henssge, ",").conclusion.headline));
        }
        QVERIFY(messages.isEmpty());
    }

    void bad_files_change_nothing_and_say_why_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("said");
        const QByteArray good = casefile::to_json(Case{});
        QTest::newRow("not JSON") << QByteArray("%PDF-1.4\n") << "não é JSON válido";
        QTest::newRow("truncated") << good.left(good.size() - 20) << "incompleto";
        QByteArray later = good;
        later.replace("\"version\": 2", "\"version\": 7");
        QTest::newRow("later version") << later << "\"version\": é 7";
        QByteArray missing = good;
        missing.replace("\"t0_c\"", "\"t0\"");
        QTest::newRow("missing field") << missing << "\"henssge.t0_c\": falta no arquivo";
        QByteArray out = good;
        out.replace("\"t0_c\": 37.2", "\"t0_c\": 47.2");
        QTest::newRow("out of range") << out << "\"henssge.t0_c\": 47.2 está fora do intervalo";
        QTest::newRow("huge") << QByteArray(casefile::kMaxBytes + 10, '{') << "mais de 65536";
    }
    void bad_files_change_nothing_and_say_why() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, said);
        QVERIFY(commands->open_case(path("x.tepidex.json")) == false);  // none there yet
        messages.clear();
        const Case before = commands->current_case();
        const QStringList screen = shown();
        QVERIFY(write(path("bad.tepidex.json"), bytes));
        QVERIFY(!commands->open_case(path("bad.tepidex.json")));
        QVERIFY(commands->current_case() == before);
        QCOMPARE(shown(), screen);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(said), qPrintable(messages[0]));
    }

    // Damaged files through both windows: refused ones leave everything as it was, read ones
    // are exactly what both windows then hold.
    void damaged_files_through_the_windows() {
        std::mt19937_64 rng(5);
        int refused = 0;
        for (int i = 0; i < 600; ++i) {
            const QByteArray bytes = casefile::samples::mutate(
                casefile::to_json(casefile::samples::random_case(rng)), rng);
            QVERIFY(write(path("damaged.tepidex.json"), bytes));
            const Case before = commands->current_case();
            const QString verdict = window->findChild<QLabel*>("verdict")->text();
            const QString death = view->findChild<QLabel*>("morte")->text();
            const casefile::Loaded loaded = casefile::from_json(bytes);
            const bool opened = commands->open_case(path("damaged.tepidex.json"));
            QCOMPARE(opened, loaded.value.has_value());
            if (opened) {
                QVERIFY(commands->current_case() == *loaded.value);
            } else {
                ++refused;
                QVERIFY(commands->current_case() == before);
                QCOMPARE(window->findChild<QLabel*>("verdict")->text(), verdict);
                QCOMPARE(view->findChild<QLabel*>("morte")->text(), death);
            }
        }
        QVERIFY(refused > 100);
    }

    void unwritable_places_say_so_and_leave_nothing() {
        const QString nowhere = path("não-existe/caso.tepidex.json");
        QVERIFY(!commands->save_case(nowhere));
        QVERIFY(
            !commands->save_report(path("não-existe/relatorio.pdf"), commands->window_report()));
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[0].startsWith(QStringLiteral("O caso não foi salvo")));
        QVERIFY(messages[1].startsWith(QStringLiteral("O relatório não foi salvo")));
        QVERIFY(!QFile::exists(nowhere));
    }

    // The main window's report holds the nomogram case whenever there is one: its window
    // open, or closed still holding a case; and the main window's own estimate always.
    void main_report_covers_the_nomogram_case() {
        window->model().reset(nomogram::Moment{});
        report::Content c = commands->main_report();
        QVERIFY(!c.henssge);  // a window never used holds no case
        QVERIFY(c.newton);
        QCOMPARE(c.newton->death, view->findChild<QLabel*>("morte")->text());
        window->show();
        c = commands->main_report();
        QVERIFY(c.henssge);
        QCOMPARE(QString::fromStdString(c.henssge->conclusion.headline),
                 window->findChild<QLabel*>("verdict")->text());
        window->findChild<QLineEdit*>(QStringLiteral("first_rectal"))->setText("27,8");
        window->close();
        QVERIFY(!window->isVisible());
        c = commands->main_report();
        QVERIFY(c.henssge);
        QCOMPARE(c.henssge->inputs.first.rectal, 27.8);
        // From the nomogram window: its case, with its own comparison, not the main window's.
        c = commands->window_report();
        QVERIFY(c.henssge && !c.newton);
    }

    // What the window warns of beside the result (a sign examined before the body was found,
    // a weight outside table 3) reaches the report too, and is printed beside its conclusion.
    void report_carries_the_windows_warnings() {
        nomogram::Inputs in;
        in.first = {
            std::chrono::local_days{std::chrono::year{2025} / 3 / 14} + std::chrono::hours(8),
            27.8};
        in.ambient = {18.0, 18.0};
        in.weight = {1.0, 1.0};  // "1.000" typed in pt_BR: read as 1 kg
        in.found_dead = in.first.when - std::chrono::hours(1);
        in.signs = {{"rigor_maximum", "positive", in.first.when - std::chrono::hours(3)}};
        window->set_inputs(in);
        const std::vector<std::string> warned = window->model().warnings();
        QCOMPARE(warned.size(), 2u);  // the order, the weight
        const report::Content c = commands->window_report();
        QCOMPARE(c.warnings.size(), qsizetype(warned.size()));
        const QString pdf = path("avisos.pdf");
        QVERIFY(commands->save_report(pdf, c));
        QProcess text;
        text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        if (!text.waitForStarted()) QSKIP("poppler-utils (pdftotext) not installed");
        QVERIFY(text.waitForFinished(60000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        // Beside the conclusion: after its heading, before the case's data.
        const qsizetype conclusion = printed.indexOf(QStringLiteral("Conclusão"));
        const qsizetype data = printed.indexOf(QStringLiteral("Dados do caso"));
        for (const std::string& w : warned) {
            const qsizetype at = printed.indexOf(QString::fromStdString(w).simplified());
            QVERIFY2(at > conclusion && at < data, w.c_str());
        }
    }

    // The report's digest is that of the file on disk: none while the case has changes not
    // saved, then the saved file's, to the byte, as printed.
    void report_digest_is_the_saved_files() {
        QVERIFY(commands->save_case(path("caso.tepidex.json")));
        QVERIFY(commands->open_case(path("caso.tepidex.json")));
        window->findChild<QLineEdit*>(QStringLiteral("first_rectal"))->setText("27,8");
        report::Content c = commands->window_report();
        QVERIFY(c.case_unsaved);
        QVERIFY(c.case_file.isEmpty());
        QCOMPARE(commands->main_report().case_unsaved, true);

        // "Salvar caso" writes to the case's own file, asking nothing.
        bool asked = false;
        commands->set_save_path_chooser([&](QWidget*, const QString&) {
            asked = true;
            return QString();
        });
        commands->ask_save_case();
        QVERIFY(!asked);
        QVERIFY(!commands->has_unsaved_changes());
        const QByteArray saved = read(path("caso.tepidex.json"));
        QCOMPARE(saved, casefile::to_json(commands->current_case()));
        c = commands->window_report();
        QVERIFY(!c.case_unsaved);
        QCOMPARE(c.case_file, saved);

        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString sha256sum = QStandardPaths::findExecutable(QStringLiteral("sha256sum"));
        if (pdftotext.isEmpty() || sha256sum.isEmpty()) QSKIP("pdftotext or sha256sum missing");
        QVERIFY(commands->save_report(path("r.pdf"), c));
        QProcess::execute(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                      path("r.pdf"), path("r.txt")});
        QProcess sum;
        sum.start(sha256sum, {path("caso.tepidex.json")});
        QVERIFY(sum.waitForFinished());
        const QByteArray digest = sum.readAllStandardOutput().left(64);
        QCOMPARE(digest.size(), 64);
        QVERIFY2(read(path("r.txt")).contains(digest), digest.constData());
    }

    // A case file in another form than this program writes (here with CRLF line ends) is
    // said so before a report, with the offer to save it anew; "Sim" rewrites it.
    void report_offers_to_rewrite_a_file_in_another_form_data() {
        QTest::addColumn<bool>("rewrite");
        QTest::newRow("kept") << false;
        QTest::newRow("rewritten") << true;
    }
    void report_offers_to_rewrite_a_file_in_another_form() {
        QFETCH(bool, rewrite);
        QVERIFY(commands->save_case(path("crlf.tepidex.json")));
        QByteArray crlf = read(path("crlf.tepidex.json"));
        const QByteArray canonical = crlf;
        crlf.replace("\n", "\r\n");
        QVERIFY(write(path("crlf.tepidex.json"), crlf));
        QVERIFY(commands->open_case(path("crlf.tepidex.json")));
        QStringList asked;
        commands->set_asker([&](QWidget*, const QString& q) {
            asked << q;
            return rewrite;
        });
        // The report's own choice, answered "Cancelar": only what comes before it matters.
        QTimer user;
        user.setInterval(10);
        connect(&user, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->button(QMessageBox::Cancel)->click();
            }
        });
        user.start();
        commands->ask_window_report();
        user.stop();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains(QStringLiteral("crlf.tepidex.json")), qPrintable(asked[0]));
        QCOMPARE(read(path("crlf.tepidex.json")), rewrite ? canonical : crlf);
        QCOMPARE(commands->window_report().case_file, rewrite ? canonical : crlf);
    }

    // "Salvar caso como…" starts at the case's own file; a new case gets a name in the last
    // folder used.
    void save_as_starts_at_the_cases_file() {
        QString proposed;
        commands->set_save_path_chooser([&](QWidget*, const QString& p) {
            proposed = p;
            return path("outro");
        });
        QVERIFY(commands->ask_save_case_as());
        QCOMPARE(commands->case_path(), path("outro.tepidex.json"));
        QVERIFY(QFile::exists(path("outro.tepidex.json")));
        QVERIFY(commands->ask_save_case_as());
        QCOMPARE(proposed, path("outro.tepidex.json"));
    }

    // Quitting with unsaved changes asks "Salvar / Descartar / Cancelar"; "Cancelar" keeps
    // the program and the case as they were, "Salvar" saves before it ends. The question is
    // the real box, answered by its button.
    void quitting_asks_about_unsaved_changes_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << "&Cancelar" << false << false;
        QTest::newRow("discard") << "&Descartar" << true << false;
        QTest::newRow("save") << "&Salvar" << true << true;
    }
    void quitting_asks_about_unsaved_changes() {
        QFETCH(QString, button);
        QFETCH(bool, ends);
        QFETCH(bool, saved);
        commands = std::make_unique<casecommands::CaseCommands>(view.get(), QStringLiteral(","));
        commands->attach(window.get());  // the program's own question box
        commands->set_messenger([this](QWidget*, const QString& m) { messages << m; });
        QVERIFY(commands->save_case(path("q.tepidex.json")));
        view->set_quit_guard([this] { return commands->may_quit(); });
        QSignalSpy quit(view.get(), &MainWindowView::quitRequested);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Nothing unsaved: no question.
        view->findChild<QPushButton*>(QStringLiteral("Sair"))->click();
        QCOMPARE(quit.size(), 1);

        window->findChild<QLineEdit*>(QStringLiteral("first_rectal"))->setText("27,8");
        QStringList buttons;
        QTimer user;
        user.setInterval(10);
        connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            QCOMPARE(box->textFormat(), Qt::PlainText);
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == button) {
                    b->click();
                    return;
                }
            }
        });
        user.start();
        QVERIFY(!view->close() == !ends);  // the frame's close box, as Alt+F4 asks it
        user.stop();
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"&Cancelar", "&Descartar", "&Salvar"}));
        QCOMPARE(quit.size(), ends ? 2 : 1);
        QCOMPARE(commands->has_unsaved_changes(), !saved);
        QCOMPARE(window->model().number(nomogram::Field::FirstRectal).text, "27,8");
        QCOMPARE(read(path("q.tepidex.json")) == casefile::to_json(commands->current_case()),
                 saved);
    }

    // "Relatório…" joins the Henssge menu with its own access key; the menus are otherwise
    // as they were.
    void report_menu_item() {
        QStringList menus;
        for (QAction* a : view->menuBar()->actions()) menus << a->text();
        QCOMPARE(menus, (QStringList{"Au&tor", "&Ajuda", "&Sair", "&Henssge"}));
        QMenu* henssge = view->findChild<QMenu*>("menu_henssge_top");
        QStringList items;
        for (QAction* a : henssge->actions()) items << a->text();
        QCOMPARE(items, (QStringList{"&Nomograma de Henssge…", "&Relatório…"}));
        QSignalSpy spy(view.get(), &MainWindowView::reportRequested);
        view->findChild<QAction*>("menu_relatorio")->trigger();
        QCOMPARE(spy.size(), 1);
    }

    // The report made from a saved case, and the one made after that file is opened again
    // elsewhere, give the same figures; the report's digest is the file's.
    void reopened_case_gives_the_same_report() {
        std::mt19937_64 rng(23);
        Case c = casefile::samples::random_case(rng);
        c.henssge = {};
        c.henssge.first = {
            std::chrono::local_days{std::chrono::year(2025) / 3 / 13} + std::chrono::hours(6),
            31.41};
        c.henssge.second = nomogram::Reading{c.henssge.first.when + std::chrono::hours(2), 30.2};
        c.henssge.identification = {"1234/2025", "BO 77/2025", "Dra. Ana Ávila", "IML Central",
                                    "Corpo em decúbito dorsal.\nSem fonte de calor."};
        QVERIFY(write(path("origem.tepidex.json"), casefile::to_json(c)));
        QVERIFY(commands->open_case(path("origem.tepidex.json")));
        QVERIFY(commands->save_case(path("anexo.tepidex.json")));
        const QDateTime made(QDate(2026, 12, 13), QTime(8, 5));
        report::Content before = commands->window_report();
        before.made = made;
        QCOMPARE(report::case_file_digest(before.case_file),
                 QString::fromLatin1(QCryptographicHash::hash(read(path("anexo.tepidex.json")),
                                                              QCryptographicHash::Sha256)
                                         .toHex()));

        // Elsewhere: other windows, which held another case, open the attached file.
        cleanup();
        init();
        window->set_inputs({});
        QVERIFY(commands->open_case(path("anexo.tepidex.json")));
        report::Content after = commands->window_report();
        after.made = made;
        QCOMPARE(after.case_file, before.case_file);
        QCOMPARE(report::conclusion_lines(*after.henssge, after.separator),
                 report::conclusion_lines(*before.henssge, before.separator));
        QCOMPARE(after.henssge->input_lines, before.henssge->input_lines);

        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) QSKIP("poppler-utils (pdftotext) not installed");
        const auto text = [&](const char* name, const report::Content& content) {
            const QString pdf = path(name);
            if (report::write_pdf(pdf, content)) return QByteArray();
            QProcess::execute(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          pdf + QStringLiteral(".txt")});
            return read(pdf + QStringLiteral(".txt"));
        };
        const QByteArray first = text("antes.pdf", before);
        QVERIFY(first.contains("1234/2025"));
        // The whole report, to its last line: the digest closes it.
        QVERIFY2(first.contains(report::case_file_digest(before.case_file).toLatin1()),
                 first.right(400).constData());
        QCOMPARE(text("depois.pdf", after), first);
    }

    // The window's title names the case and its file and marks changes not yet saved; an
    // undone change is no change.
    void title_names_the_case_and_marks_changes() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Nomograma de Henssge[*]"));
        QVERIFY(!window->isWindowModified());
        auto* number = window->findChild<QLineEdit*>(QStringLiteral("case_number"));
        number->setText(QStringLiteral("1234"));
        QVERIFY(window->isWindowModified());
        QCOMPARE(window->windowTitle(), QStringLiteral("Nomograma de Henssge — laudo 1234[*]"));
        QVERIFY(commands->save_case(path("laudo.tepidex.json")));
        QVERIFY(!window->isWindowModified());
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Nomograma de Henssge — laudo 1234 — laudo.tepidex.json[*]"));
        window->findChild<QPlainTextEdit*>(QStringLiteral("notes"))
            ->setPlainText(QStringLiteral("nota"));
        QVERIFY(window->isWindowModified());
        window->findChild<QPlainTextEdit*>(QStringLiteral("notes"))->clear();
        QVERIFY(!window->isWindowModified());
    }

    // "Abrir caso" over unsaved changes asks first; without changes it does not. "Salvar"
    // saves to the case's own file, "Cancelar" keeps everything.
    void opening_asks_before_losing_changes() {
        using Unsaved = casecommands::CaseCommands::Unsaved;
        QStringList asked;
        Unsaved answer = Unsaved::Cancel;
        commands->set_confirmer([&](QWidget*, const QString& q) {
            asked << q;
            return answer;
        });
        QVERIFY(commands->may_replace_case());
        QVERIFY(asked.isEmpty());
        window->findChild<QLineEdit*>(QStringLiteral("place"))->setText(QStringLiteral("IML"));
        QVERIFY(commands->has_unsaved_changes());
        QVERIFY(!commands->may_replace_case());
        QVERIFY(commands->has_unsaved_changes());
        answer = Unsaved::Discard;
        QVERIFY(commands->may_replace_case());
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[0].contains(QStringLiteral("não foram salvas")));
        // A change in the main window is part of the case too.
        QVERIFY(commands->save_case(path("salvo.tepidex.json")));
        QVERIFY(!commands->has_unsaved_changes());
        MainReadings main = view->form().inputs();
        main.minute2 = std::int16_t(main.minute2 + 1);
        view->set_inputs(main);
        QVERIFY(commands->has_unsaved_changes());
        answer = Unsaved::Save;
        QVERIFY(commands->may_replace_case());
        QVERIFY(!commands->has_unsaved_changes());
        QCOMPARE(read(path("salvo.tepidex.json")), casefile::to_json(commands->current_case()));
    }

    void save_proposes_a_name_from_the_case_number_and_date() {
        nomogram::Inputs in;
        in.first.when =
            std::chrono::local_days{std::chrono::year(2025) / 3 / 13} + std::chrono::hours(23);
        in.identification.case_number = "1234";
        window->set_inputs(in);
        QCOMPARE(QFileInfo(commands->proposed_case_path()).fileName(),
                 QStringLiteral("laudo-1234-2025-03-13.tepidex.json"));
        // In the folder of the last case file.
        QVERIFY(commands->save_case(path("x.tepidex.json")));
        QVERIFY(commands->open_case(path("x.tepidex.json")));
    }

    // A case number that would reorder the text around it, or make a name longer than the
    // file system takes, still gives a title that reads in order and a name that can be saved.
    void hostile_case_numbers_give_a_plain_title_and_a_name_that_saves() {
        nomogram::Inputs in;
        in.first.when = std::chrono::local_days{std::chrono::year(2025) / 3 / 13};
        in.identification.case_number = "\u202e2025/4321";
        window->set_inputs(in);
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Nomograma de Henssge — laudo 2025/4321[*]"));
        in.identification.case_number.clear();
        for (int i = 0; i < 200; ++i) in.identification.case_number += "ç";  // 400 bytes
        window->set_inputs(in);
        const QString proposed = commands->proposed_case_path();
        const QString name = QFileInfo(proposed).fileName();
        // With the atomic writer's ".XXXXXX" the temporary file's name fits too.
        QVERIFY2(name.toUtf8().size() + 7 <= 255,
                 qPrintable(QString::number(name.toUtf8().size())));
        QVERIFY(name.endsWith(QStringLiteral("2025-03-13.tepidex.json")));
        const QString saved = dir.filePath(name);
#ifdef Q_OS_WIN
        // Windows refuses a whole path past 260 characters unless long paths are enabled for
        // the machine, and this name alone is near that: the name's length is what is checked
        // there.
        if (saved.size() >= 260) return;
#endif
        QVERIFY2(commands->save_case(saved), qPrintable(messages.join(u'|') + u' ' + saved));
        QVERIFY(QFileInfo::exists(saved));
    }

    // The identification group: each field reached by its label's letter and named for
    // screen readers; Tab leaves the notes.
    void identification_fields_are_reachable_and_named() {
        for (const char* name : {"case_number", "record", "examiners", "place", "notes"}) {
            QWidget* w = window->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(w, name);
            QVERIFY2(!w->accessibleName().isEmpty(), name);
            QVERIFY2(w->focusPolicy() & Qt::TabFocus, name);
            bool has_buddy = false;
            for (QLabel* l : window->findChildren<QLabel*>()) {
                if (l->buddy() == w && l->text().contains(QLatin1Char('&'))) has_buddy = true;
            }
            QVERIFY2(has_buddy, name);
        }
        QVERIFY(window->findChild<QPlainTextEdit*>(QStringLiteral("notes"))->tabChangesFocus());
        // No access key taken twice in the window.
        QStringList keys;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            QString text;
            if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) text = l->text();
            if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            if (amp >= 0 && amp + 1 < text.size()) keys << text.mid(amp + 1, 1).toLower();
        }
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    }

    // "Abrir caso" from the nomogram window, through the real dialogs, over unsaved changes
    // and onto a file that is refused: the question, the file dialog and the message are the
    // window's own, and once they close the user is back in that window where they were,
    // not in the main window, where the next Enter would press one of its buttons.
    void refused_file_leaves_the_user_in_the_window() {
        commands = std::make_unique<casecommands::CaseCommands>(view.get(), QStringLiteral(","));
        commands->attach(window.get());  // with the program's own messages and questions
        QVERIFY(write(path("ruim.tepidex.json"), QByteArray("%PDF-1.4\n")));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* place = window->findChild<QLineEdit*>(QStringLiteral("place"));
        place->setFocus();
        QTest::keyClicks(place, QStringLiteral("IML"));  // a change to lose
        QCOMPARE(QApplication::focusWidget(), place);

        // Answers each dialog as the user would, and notes whose it was.
        QStringList seen;
        QString said;
        QTimer user;
        user.setInterval(10);
        connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) return;
            const QString owner = modal->parentWidget() == window.get() ? "window"
                                  : modal->parentWidget() == view.get() ? "main"
                                                                        : "other";
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                seen << "files:" + owner;
                // QFileDialog::selectFile() leaves the name field alone while that field has
                // the focus, which it takes once the dialog is active: answered after that, the
                // dialog was accepted with no name, refused it, and waited forever. The user's
                // answer must not depend on how soon the timer runs.
                if (QWidget* focused = files->focusWidget()) focused->clearFocus();
                files->selectFile(path("ruim.tepidex.json"));
                QMetaObject::invokeMethod(files, "accept");
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen << (box->icon() == QMessageBox::Question ? "question:" : "message:") + owner;
                if (box->icon() == QMessageBox::Question) {
                    for (QAbstractButton* b : box->buttons()) {
                        if (b->text().contains(QStringLiteral("Descartar"))) b->click();
                    }
                } else {
                    said = box->text();
                    QTest::keyClick(box, Qt::Key_Return);
                }
            } else {
                seen << "unexpected:" + QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        user.start();
        const Case before = commands->current_case();
        window->findChild<QPushButton*>(QStringLiteral("open_case"))->click();
        user.stop();

        QCOMPARE(seen, (QStringList{"question:window", "files:window", "message:window"}));
        QVERIFY2(said.contains(QStringLiteral("não é JSON válido")), qPrintable(said));
        QVERIFY(commands->current_case() == before);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window.get()));
        QCOMPARE(QApplication::focusWidget(), place);
        // The next key goes where the user was typing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Exclam);
        QCOMPARE(place->text(), QStringLiteral("IML!"));
    }

    void window_buttons_ask_for_the_commands() {
        // Not attached: the commands' dialogs would wait for a user.
        NomogramWindow alone([] { return MainReadings{}; }, kBrazil);
        for (auto [name, signal] : {std::pair{"save_case", &NomogramWindow::saveCaseRequested},
                                    std::pair{"open_case", &NomogramWindow::openCaseRequested},
                                    std::pair{"report", &NomogramWindow::reportRequested}}) {
            QSignalSpy spy(&alone, signal);
            alone.findChild<QPushButton*>(QLatin1String(name))->click();
            QCOMPARE(spy.size(), 1);
        }
    }
};

QTEST_MAIN(CaseCommandsTest)
#include "case_commands_test.moc"
