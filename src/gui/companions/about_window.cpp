// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "tepidex/companion_windows.h"
#include "tepidex/look.h"
#include "tepidex/resources.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace tepidex::companions {

namespace {

// Credit and rights lines; the institute named here is a fictitious one.
const char8_t kInstituteAddress[] = u8"www.instituto.example";
const char8_t kInstituteName[] = u8"Instituto de Desenvolvimento de Software Pericial";
const char8_t kProgrammingRights[] =
    u8"Programação: direitos reservados à equipe técnica do Instituto de Desenvolvimento de "
    u8"Software Pericial.";
const char8_t kWorkRights[] =
    u8"Direitos reservados ao autor intelectual, da Faculdade de Medicina da Universidade.";

// A fixed frame with a close box only. On Windows a tool window keeps it out of the task
// bar, and the system hands the keyboard back to it when its message box closes. X11
// window managers skip utility windows when they hand the focus back, so the keyboard
// would fall to the main window: there it is an ordinary dialog.
#ifdef Q_OS_WIN
constexpr Qt::WindowType kWindowType = Qt::Tool;
#else
constexpr Qt::WindowType kWindowType = Qt::Dialog;
#endif

QString utf8(const char8_t* text) {
    return QString::fromUtf8(text);
}

}  // namespace

AboutWindow::AboutWindow(launcher::SysInfoPlatform* native)
    : QDialog(nullptr, kWindowType | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    if (native == nullptr) {
        ownNative_ = std::make_unique<launcher::NativeSysInfoPlatform>();
        native = ownNative_.get();
    }
    platform_ = std::make_unique<QtSysInfoPlatform>(*native, this);

    setObjectName(QStringLiteral("frmAbout"));
    setPalette(look::picture_palette());
    setWindowTitle(QStringLiteral("Sobre o Aplicativo"));
    setAttribute(Qt::WA_DeleteOnClose);  // OK, Esc and the close box destroy it
    setModal(false);
    setSizeGripEnabled(false);
    // The client area at its stored place on the screen, at its fixed size.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    setGeometry(QRect(origin + QPoint(look::px(2340), look::px(1935)),
                      QSize(look::px(5850), look::px(3555))));
    setFixedSize(look::px(5850), look::px(3555));

    // From the bottom of the stacking order to the top.
    // The panel behind the logo: the window-background colour (white in most themes, the
    // colour behind text), not the dialog's own face.
    new detail::ShapeControl(this, look::twips(2025, 810, 1890, 765), QPalette::WindowText,
                             QPalette::Base);
    look::make_caption(this, "lblDisclaimer", utf8(kWorkRights), look::twips(255, 2625, 3870, 465),
                       Qt::AlignLeft, look::arial(8.25, true), QColor(Qt::black), 0);
    look::make_caption(this, "lblVersion", utf8(u8"Versão 3.2 - Outubro 2000"),
                       look::twips(225, 2130, 3885, 225), Qt::AlignLeft,
                       look::dialog_font(8.25, false));
    new detail::LineControl(this, 0, 105 / 15.0, 5654 / 15.0, look::px(2460), Qt::white, 2);
    look::make_caption(this, "lblDescription", utf8(u8"Programação Lógica e Visual"),
                       look::twips(315, 75, 5340, 300), Qt::AlignHCenter, look::arial(8.25, true),
                       QColor(Qt::black));
    new detail::LineControl(this, 1, 90 / 15.0, 5654 / 15.0, look::px(2445), QColor(128, 128, 128),
                            1);
    look::make_caption(this, "Label1", utf8(kProgrammingRights), look::twips(240, 3120, 3870, 465),
                       Qt::AlignLeft, look::arial(6.75), QColor(Qt::black));
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(look::twips(2160, 855, 1635, 615));
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(QPixmap::fromImage(resources::about_logo()));
    look::make_caption(this, "lblDisclaimer", utf8(kInstituteName),
                       look::twips(-285, 510, 6390, 300), Qt::AlignHCenter,
                       look::arial(8.25, false, true), QColor(Qt::black), 1);
    look::make_caption(this, "Label3", utf8(kInstituteAddress), look::twips(270, 1740, 5340, 285),
                       Qt::AlignHCenter, look::arial(8.25, true), QColor(Qt::black));

    cmdSysInfo_ = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo_->setGeometry(look::twips(4260, 3075, 1245, 345));
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    // Buttons speak in the dialog face, like the main window's.
    for (QPushButton* b : {cmdSysInfo_, cmdOK_}) b->setFont(look::dialog_font());
    cmdOK_->setGeometry(look::twips(4245, 2625, 1260, 345));
    // OK is the default button (Enter) and, through QDialog, Esc rejects (the cancel role).
    // Both buttons are auto-default: Enter presses cmdSysInfo while it has the focus.
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &AboutWindow::cmdOK_Click);
    connect(cmdSysInfo_, &QPushButton::clicked, this, &AboutWindow::cmdSysInfo_Click);
    setTabOrder(cmdOK_, cmdSysInfo_);
    cmdOK_->setFocus();
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::cmdOK_Click() {
    accept();
}

void AboutWindow::cmdSysInfo_Click() {
    launcher::StartSysInfo(*platform_);
}

}  // namespace tepidex::companions
