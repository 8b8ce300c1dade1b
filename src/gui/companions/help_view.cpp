// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/companion_windows.h"
#include "tepidex/resources.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace tepidex::companions {

HelpDocumentView::HelpDocumentView(QWidget* parent)
    : QWidget(parent), document_(resources::help_document()) {
    setObjectName(QStringLiteral("OLE1"));
    // Read-only; it takes the focus (first in the tab order) so a screen reader reaches it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Procedimento"));
    setAccessibleDescription(document_->toPlainText());
    // No background of its own: the window's white and the frame drawn around the view
    // show through.
}

HelpDocumentView::~HelpDocumentView() = default;

qreal HelpDocumentView::content_height() const {
    // The page's content height; a layout that ran longer (other fonts) is shrunk to fit.
    return std::max(resources::kHelpContentHeight, document_->size().height());
}

qreal HelpDocumentView::scale() const {
    return height() / content_height();
}

QRectF HelpDocumentView::document_rect() const {
    const qreal s = scale();
    return {0, 0, document_->textWidth() * s, content_height() * s};
}

void HelpDocumentView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const qreal s = scale();
    painter.scale(s, s);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = QRectF(0, 0, document_->textWidth(), content_height());
    painter.setClipRect(context.clip);
    document_->documentLayout()->draw(&painter, context);
}

}  // namespace tepidex::companions
