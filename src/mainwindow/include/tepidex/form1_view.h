// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <functional>
#include <string>

#include "tepidex/form1.h"

class QLabel;
class QPushButton;
class QAction;

namespace tepidex {

class ScaleBar;

// What the main window asks of the rest of the program.
struct Form1Hooks {
    std::function<void()> show_help;    // Form3
    std::function<void()> show_author;  // Form2
    std::function<void()> show_about;   // frmAbout
    std::function<void()> end_program;  // closes every window and exits
};

// The main window on screen: draws the state of Form1 and forwards the user's actions to
// it. Places and sizes are given in twips (15 twips = 1 logical pixel at 96 dpi).
class Form1View : public QMainWindow {
    Q_OBJECT
public:
    Form1View(std::string decimal_separator, Form1Hooks hooks, QWidget* parent = nullptr);
    ~Form1View() override;

    Form1& form() { return form_; }
    // Runs the load handler and shows its result; call once, before the first show.
    void load();
    // Shows the model's current state in every scroll bar and caption.
    void show_state();

    // The controls in the order Tab visits them.
    std::array<QWidget*, 12> focus_order() const;
    static constexpr QSize kRestoredClientSize{768, 619};  // 11520 x 9285 twips

    // Handlers of the buttons and menu items.
    void Command1_Click();
    void Command2_Click();
    void Sair_Click();
    void menu_tese_Click();
    void menu_programacao_Click();
    void menu_ajuda1_Click();
    void menu_sair_Click();

signals:
    // The "Nomograma de Henssge" menu item: the program opens that window.
    void henssgeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& type, void* message, qintptr* result) override;

private:
    void build_menus();
    void build_controls(QWidget* canvas);
    bool may_act(const Scale& scale) const;
    QLabel* label(QWidget* parent, const char* name, QRect twips, const QString& text, bool bold,
                  Qt::Alignment align, const QColor& colour = {});

    Form1 form_;
    Form1Hooks hooks_;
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
