// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "tepidex/companion_windows.h"
#include "tepidex/resources.h"

#include <QPushButton>

namespace tepidex::companions {

using detail::px;
using detail::twipsRect;

Form3::Form3() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);  // the title-bar close destroys it
    QPalette white = resources::picturePalette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    resize(px(7425), px(7170));  // client area when restored

    // From the bottom of the stacking order to the top.
    new detail::ShapeControl(this, twipsRect(225, 120, 5340, 7230), QPalette::WindowText,
                             std::nullopt);
    ole1_ = new HelpDocumentView(this);
    ole1_->setGeometry(twipsRect(360, 135, 8730, 7110));
    command1_ = new QPushButton(QStringLiteral("Fechar"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(twipsRect(5685, 4080, 1395, 375));
    command1_->setAutoDefault(true);  // Enter presses it while it has the focus
    connect(command1_, &QPushButton::clicked, this, &Form3::Command1_Click);

    setTabOrder(ole1_, command1_);
}

void Form3::Command1_Click() {
    hide();
}

}  // namespace tepidex::companions
