// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "tepidex/companion_windows.h"
#include "tepidex/look.h"
#include "tepidex/resources.h"

#include <QPushButton>

namespace tepidex::companions {

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);  // the title-bar close destroys it
    QPalette white = look::picture_palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    resize(look::px(7425), look::px(7170));  // client area when restored

    // From the bottom of the stacking order to the top.
    new detail::ShapeControl(this, look::twips(225, 120, 5340, 7230), QPalette::WindowText,
                             std::nullopt);
    ole1_ = new HelpDocumentView(this);
    ole1_->setGeometry(look::twips(360, 135, 8730, 7110));
    command1_ = new QPushButton(QStringLiteral("Fechar"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setFont(look::dialog_font());
    command1_->setGeometry(look::twips(5685, 4080, 1395, 375));
    command1_->setAutoDefault(true);  // Enter presses it while it has the focus
    connect(command1_, &QPushButton::clicked, this, &HelpWindow::Command1_Click);

    setTabOrder(ole1_, command1_);
}

void HelpWindow::Command1_Click() {
    detail::hide_keeping_place(this);
}

}  // namespace tepidex::companions
