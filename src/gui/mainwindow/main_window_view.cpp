// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/main_window_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "tepidex/look.h"
#include "tepidex/main_background.h"
#include "tepidex/qt_adaptor.h"
#include "tepidex/scale_bar.h"
#include "tepidex/text.h"

namespace tepidex {
namespace {

using look::twips;

// The client area: the background picture, unscaled from the top-left corner, black beyond
// it, and the dark band behind the death-scale bars. The picture's tiles are loaded once per
// device pixel ratio and kept, so repaints only copy the tiles they need.
class Canvas : public QWidget {
public:
    explicit Canvas(QWidget* parent) : QWidget(parent) {
        setObjectName("Form1_client");
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::black);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const qreal dpr = devicePixelRatioF();
        // main_background always gives a whole picture (it draws one if the build left the
        // tiles out), so only "none yet" and "another pixel ratio" call for loading.
        if (picture_.atlas.isNull() || picture_.scale != (dpr > 1.0 ? 2.0 : 1.0)) {
            picture_ = resources::main_background(dpr);
        }
        QPainter p(this);
        // Widgets changed here and there leave several small areas to repaint; their
        // bounding rectangle could span most of the picture's tiles. Each area is drawn
        // clipped to itself alone: a clip that is a plain rectangle keeps each tile's copy
        // on the painter's fast path.
        for (const QRect& area : event->region()) {
            p.setClipRect(area);
            picture_.draw(p, area);
        }
        p.setClipping(false);  // the painter still keeps to the area being repainted
        // The dark band the three death bars lie on: filled dark grey, with a thin outline
        // in the text colour so that it keeps its edge against the picture.
        p.setPen(QPen(palette().color(QPalette::WindowText), 1));
        p.setBrush(QColor(64, 64, 64));
        p.drawRect(twips(2235, 6525, 6990, 735).adjusted(0, 0, -1, -1));
    }

private:
    resources::TiledPicture picture_;
};

// Space clicks a focused button; Enter and Return do too, as Windows users expect, without
// any button being the window's default.
class Button : public QPushButton {
public:
    Button(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setAutoDefault(false);
        setDefault(false);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // The keypad's Enter comes with the keypad modifier; it is Enter all the same.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
};

struct BarPlace {
    Scale MainWindowModel::*scale;
    QRect rect;
    const char* accessible;
    int per_unit;                                 // 10 on the temperature scales: tenths a degree
    const std::string MainWindowModel::*caption;  // what a screen reader hears as the value's text
};

}  // namespace

MainWindowView::MainWindowView(QString decimal_separator, QWidget* parent)
    : QMainWindow(parent), separator_(decimal_separator.toStdString()) {
    setObjectName("Form1");
    setPalette(look::picture_palette());
    setWindowTitle(QStringLiteral(
        "ALBRENO - ESTIMATIVA DO TEMPO DE MORTE, ATRAVÉS DA ANÁLISE DO ESFRIAMENTO CORPORAL"));
    setFont(look::dialog_font());
    build_menus();
    auto* canvas = new Canvas(this);
    setCentralWidget(canvas);
    build_controls(canvas);
    resize(kRestoredClientSize.width(),
           kRestoredClientSize.height() + menuBar()->sizeHint().height());
    Command2->setFocus();
}

MainWindowView::~MainWindowView() = default;

void MainWindowView::build_menus() {
    auto add = [this](QMenu* menu, const char* name, const QString& text, QKeySequence keys,
                      void (MainWindowView::*request)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, request);
    };
    QMenu* autor = menuBar()->addMenu(QStringLiteral("Au&tor"));
    autor->setObjectName("menu_autor");
    add(autor, "menu_tese", QStringLiteral("Tese de Mestrado"), QKeySequence(Qt::CTRL | Qt::Key_A),
        &MainWindowView::authorRequested);
    add(autor, "menu_programacao", QStringLiteral("Programação"),
        QKeySequence(Qt::CTRL | Qt::Key_P), &MainWindowView::aboutRequested);
    QMenu* ajuda = menuBar()->addMenu(QStringLiteral("&Ajuda"));
    ajuda->setObjectName("menu_ajuda");
    add(ajuda, "menu_ajuda1", QStringLiteral("Ajuda"), QKeySequence(Qt::Key_F1),
        &MainWindowView::helpRequested);
    QMenu* finalizar = menuBar()->addMenu(QStringLiteral("&Sair"));
    finalizar->setObjectName("menu_finalizar");
    add(finalizar, "menu_sair", QStringLiteral("Sair"), QKeySequence(Qt::CTRL | Qt::Key_S),
        &MainWindowView::request_quit);
    QMenu* henssge = menuBar()->addMenu(QStringLiteral("&Henssge"));
    henssge->setObjectName("menu_henssge_top");
    QAction* nomogram = henssge->addAction(QStringLiteral("&Nomograma de Henssge…"));
    nomogram->setObjectName("menu_henssge");
    nomogram->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(nomogram, &QAction::triggered, this, &MainWindowView::henssgeRequested);
    QAction* report = henssge->addAction(QStringLiteral("&Relatório…"));
    report->setObjectName("menu_relatorio");
    connect(report, &QAction::triggered, this, &MainWindowView::reportRequested);
}

QLabel* MainWindowView::label(QWidget* parent, const char* name, QRect rect, const QString& text,
                              bool bold, Qt::Alignment align, const QColor& colour) {
    return look::make_caption(parent, name, text, rect, align, look::dialog_font(bold),
                              colour.isValid() ? std::optional(colour) : std::nullopt);
}

void MainWindowView::build_controls(QWidget* canvas) {
    const QColor red(255, 0, 0);
    const auto centre = Qt::AlignHCenter, right = Qt::AlignRight, left = Qt::AlignLeft;
    // Fixed labels.
    // Two lines of the dialog face fill its 25 pixels to the last row, and at 2x the
    // descender of "Corporal" falls below it; the text starts a pixel higher, into the room
    // above the capitals.
    static_cast<look::Caption*>(label(canvas, "Label12", twips(1875, 255, 2130, 375),
                                      "Local da Aferição Corporal", true, centre))
        ->raise_text(1);
    label(canvas, "Label7", twips(5130, 255, 2130, 255), "Aferições Corporais", true, centre);
    label(canvas, "Label1", twips(5565, 645, 300, 255), "1ª", false, right);
    label(canvas, "Label2", twips(6330, 615, 330, 255), "2ª", false, right);
    label(canvas, "Label13", twips(8130, 285, 1530, 450), "Temperatura Ambiental", true, centre);
    label(canvas, "Label11", twips(2880, 5175, 2505, 255), "Dia e Hora da 1ª aferição", true,
          centre);
    label(canvas, "Label10", twips(2880, 5655, 2505, 255), "Dia e Hora da 2ª aferição", true,
          centre);
    label(canvas, "Label5_6", twips(6165, 5940, 900, 255), "dia  +1", true, centre);
    label(canvas, "Label5_5", twips(7905, 5940, 900, 255), "dia  +2", true, centre);
    label(canvas, "Label9_1", twips(-675, 6525, 2565, 225), "- 30%", false, right);
    label(canvas, "Label9_2", twips(-675, 6765, 2565, 255), "Hora provável da morte", false, right);
    label(canvas, "Label9_0", twips(-675, 7005, 2565, 315), "+30%", false, right);
    label(canvas, "Label5_1", twips(2760, 7350, 900, 255), "dia  -2", false, centre);
    label(canvas, "Label5_2", twips(4440, 7350, 900, 255), "dia  -1", false, centre);
    label(canvas, "Label5_3", twips(6150, 7350, 900, 255), "dia  +1", false, centre);
    label(canvas, "Label5_4", twips(7890, 7350, 900, 255), "dia  +2", false, centre);
    label(canvas, "Label3", twips(8340, 7815, 3285, 270), QString(), false, right, Qt::black);

    // Labels that show the model's captions.
    struct Caption {
        const char* name;
        QRect rect;
        const std::string* text;
        bool bold;
        Qt::Alignment align;
        QColor colour;
    };
    const Caption captions[] = {
        {"t_corporal_local",
         twips(1905, 645, 1650, 255),
         &form_.t_corporal_local,
         false,
         right,
         {}},
        {"temp_local", twips(2490, 4185, 1020, 255), &form_.temp_local, true, centre, {}},
        {"t_primariadisplay",
         twips(5325, 4185, 990, 270),
         &form_.t_primariadisplay,
         true,
         centre,
         {}},
        {"t_secundariadisplay",
         twips(6060, 4185, 1080, 270),
         &form_.t_secundariadisplay,
         true,
         centre,
         {}},
        {"t_ambientedisplay",
         twips(8475, 4185, 945, 270),
         &form_.t_ambientedisplay,
         true,
         centre,
         {}},
        {"inicio", twips(9585, 5145, 1860, 270), &form_.inicio, true, left, {}},
        {"fim", twips(9585, 5625, 1860, 270), &form_.fim, true, left, {}},
        {"mortemenos", twips(9585, 6495, 1860, 255), &form_.mortemenos, false, left, red},
        {"morte", twips(9585, 6765, 1860, 255), &form_.morte, true, left, red},
        {"mortemais", twips(9585, 7035, 1860, 255), &form_.mortemais, false, left, red},
    };
    for (const auto& c : captions) {
        bound_.push_back(
            {label(canvas, c.name, c.rect, shown(*c.text), c.bold, c.align, c.colour), c.text});
    }

    // Scroll bars, in the order of MainWindowModel::scales().
    const BarPlace places[] = {
        {&MainWindowModel::t_ambiente, twips(8760, 960, 315, 3000), "Temperatura ambiente", 10,
         &MainWindowModel::t_ambientedisplay},
        {&MainWindowModel::t_primaria, twips(5670, 990, 315, 3000), "1ª aferição", 10,
         &MainWindowModel::t_primariadisplay},
        {&MainWindowModel::t_secundaria, twips(6435, 990, 315, 3000), "2ª aferição", 10,
         &MainWindowModel::t_secundariadisplay},
        // Its value is the reference temperature; the caption is the site.
        {&MainWindowModel::t_corporal_scroll, twips(2820, 1020, 315, 3000),
         "Local da aferição corporal", 10, &MainWindowModel::t_corporal_local},
        {&MainWindowModel::horaminuto1, twips(5445, 5160, 4000, 255), "Dia e hora da 1ª aferição",
         1, &MainWindowModel::inicio},
        {&MainWindowModel::horaminuto2, twips(5445, 5625, 4000, 270), "Dia e hora da 2ª aferição",
         1, &MainWindowModel::fim},
        {&MainWindowModel::horaminutomorte, twips(2025, 6750, 7410, 270), "Hora provável da morte",
         1, &MainWindowModel::morte},
        {&MainWindowModel::horaminutomortemais, twips(2025, 7065, 7410, 150),
         "Hora provável da morte +30%", 1, &MainWindowModel::mortemais},
        {&MainWindowModel::horaminutomortemenos, twips(2025, 6555, 7410, 150),
         "Hora provável da morte -30%", 1, &MainWindowModel::mortemenos},
    };
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        auto* bar = new ScaleBar(
            form_.*places[i].scale, [this] { show_state(); }, canvas);
        bar->setGeometry(places[i].rect);
        bar->setAccessibleName(QString::fromUtf8(places[i].accessible));
        const std::string MainWindowModel::*caption = places[i].caption;
        bar->set_reading({places[i].per_unit, [this, caption] { return shown(form_.*caption); }});
        bars_[i] = bar;
    }

    Command1 = new Button("Ajuda", canvas);
    Command1->setObjectName("Command1");
    Command1->setGeometry(twips(10245, 1860, 975, 360));
    Command2 = new Button("Autor", canvas);
    Command2->setObjectName("Command2");
    Command2->setGeometry(twips(10245, 2385, 975, 360));
    Sair = new Button("Sair", canvas);
    Sair->setObjectName("Sair");
    Sair->setGeometry(twips(10245, 2910, 975, 360));
    connect(Command1, &QPushButton::clicked, this, &MainWindowView::helpRequested);
    connect(Command2, &QPushButton::clicked, this, &MainWindowView::authorRequested);
    connect(Sair, &QPushButton::clicked, this, &MainWindowView::request_quit);

    const auto order = focus_order();
    for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

std::array<QWidget*, 12> MainWindowView::focus_order() const {
    // bars_ follows MainWindowModel::scales(): ambient, T1, T2, site, t1, t2, central, +30 %, -30
    // %.
    return {Command2, Sair,     bars_[4], bars_[5], bars_[6], bars_[7],
            bars_[8], Command1, bars_[3], bars_[0], bars_[1], bars_[2]};
}

QString MainWindowView::shown(const std::string& caption) const {
    return qs(with_separator(caption, separator_));
}

bool MainWindowView::set_inputs(const MainReadings& in) {
    if (!form_.set_inputs(in)) return false;
    show_state();
    return true;
}

void MainWindowView::load() {
    form_.Form_Load();
    show_state();
}

void MainWindowView::show_state() {
    for (ScaleBar* bar : bars_) bar->show_value();
    for (const auto& b : bound_) {
        const QString text = shown(*b.text);
        if (b.label->text() != text) b.label->setText(text);
    }
}

bool MainWindowView::may_quit() const {
    return !quit_guard_ || quit_guard_();
}

void MainWindowView::request_quit() {
    if (may_quit()) emit quitRequested();
}

// Closing the main window by its frame ends the program, hidden companions included, unless
// the user keeps it to save a case.
void MainWindowView::closeEvent(QCloseEvent* event) {
    if (!may_quit()) {
        event->ignore();
        return;
    }
    event->accept();
    emit quitRequested();
}

// A fixed border: the frame's edges do not resize the window, while minimise and
// maximise/restore still work. Qt has no portable switch for this; on Windows the edges
// are reported as plain border and the window menu's Size command is ignored. Window
// managers on X11 only offer maximise for a window they may resize, so there the border
// stays as they draw it.
bool MainWindowView::nativeEvent(const QByteArray& type, void* message, qintptr* result) {
#ifdef Q_OS_WIN
    if (type == "windows_generic_MSG") {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == SC_SIZE) {
            *result = 0;
            return true;
        }
        if (msg->message == WM_NCHITTEST) {
            const LRESULT hit = DefWindowProcW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
            switch (hit) {
                case HTLEFT:
                case HTRIGHT:
                case HTTOP:
                case HTBOTTOM:
                case HTTOPLEFT:
                case HTTOPRIGHT:
                case HTBOTTOMLEFT:
                case HTBOTTOMRIGHT:
                    *result = HTBORDER;
                    return true;
                default:
                    *result = hit;
                    return true;
            }
        }
    }
#endif
    return QMainWindow::nativeEvent(type, message, result);
}

}  // namespace tepidex
