// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <functional>
#include <string>

#include "tepidex/main_window_model.h"

class QLabel;
class QPushButton;
class QAction;

namespace tepidex {

class ScaleBar;

// The main window on screen: draws the state of MainWindowModel and forwards the user's actions to
// it. Places and sizes are given in twips (15 twips = 1 logical pixel at 96 dpi).
class MainWindowView : public QMainWindow {
    Q_OBJECT
public:
    // `decimal_separator` is the user's: every number shown carries it.
    explicit MainWindowView(QString decimal_separator, QWidget* parent = nullptr);
    ~MainWindowView() override;

    MainWindowModel& form() { return form_; }
    // Runs the load handler and shows its result; call once, before the first show.
    void load();
    // Shows the model's current state in every scroll bar and caption.
    void show_state();
    // Sets the six inputs from outside (a case file) as the model's set_inputs does, and
    // shows the result; false, with nothing changed, when the model refuses them.
    bool set_inputs(const MainReadings& in);

    // Asked before the program ends ("Sair", Ctrl+S, the frame's close box); false keeps it
    // running as it was. None: it always ends.
    void set_quit_guard(std::function<bool()> guard) { quit_guard_ = std::move(guard); }
    void request_quit();

    // The controls in the order Tab visits them.
    std::array<QWidget*, 12> focus_order() const;
    static constexpr QSize kRestoredClientSize{768, 619};  // 11520 x 9285 twips

signals:
    // What the window's buttons, menus and shortcuts ask of the rest of the program.
    void helpRequested();    // "Ajuda", F1
    void authorRequested();  // "Autor", Ctrl+A
    void aboutRequested();   // Ctrl+P
    // "Sair", Ctrl+S and the frame's close box, once the quit guard agreed: every window
    // closes and the program ends.
    void quitRequested();

signals:
    // The "Nomograma de Henssge" menu item: the program opens that window.
    void henssgeRequested();
    // "Relatório…" of the same menu: the case report.
    void reportRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& type, void* message, qintptr* result) override;

private:
    void build_menus();
    void build_controls(QWidget* canvas);
    QLabel* label(QWidget* parent, const char* name, QRect twips, const QString& text, bool bold,
                  Qt::Alignment align, const QColor& colour = {});

    QString shown(const std::string& caption) const;

    bool may_quit() const;

    std::function<bool()> quit_guard_;
    std::string separator_;  // the user's decimal separator, as UTF-8
    MainWindowModel form_;
    std::array<ScaleBar*, 9> bars_{};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Sair = nullptr;
    // Labels written from the model's captions.
    struct Bound {
        QLabel* label;
        const std::string* text;
    };
    std::vector<Bound> bound_;
};

}  // namespace tepidex
