// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/identification_group.h"
#include "tepidex/qt_adaptor.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tepidex::nomogram {
namespace {}  // namespace

IdentificationGroup::IdentificationGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Identificação do caso"), parent) {
    setObjectName(QStringLiteral("identification"));
    auto* form = new QFormLayout(this);
    const auto line = [&](const char* name, const QString& label, const QString& accessible) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(kMaxIdentificationLine);
        edit->setAccessibleName(accessible);
        auto* l = new QLabel(label);
        l->setBuddy(edit);
        form->addRow(l, edit);
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!filling_) emit identificationChanged();
        });
        return edit;
    };
    case_number_ = line("case_number", QStringLiteral("&Nº do laudo / IML:"),
                        QStringLiteral("Número do laudo ou do IML"));
    record_ = line("record", QStringLiteral("B&O ou processo:"),
                   QStringLiteral("Boletim de ocorrência ou número do processo"));
    examiners_ =
        line("examiners", QStringLiteral("Per&ito(s):"), QStringLiteral("Perito ou peritos"));
    place_ = line("place", QStringLiteral("Lu&gar do exame:"), QStringLiteral("Lugar do exame"));

    notes_ = new QPlainTextEdit;
    notes_->setObjectName(QStringLiteral("notes"));
    notes_->setAccessibleName(QStringLiteral("Observações"));
    // Tab leaves the notes, as it leaves every other field; the notes hold no tabs.
    notes_->setTabChangesFocus(true);
    notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 4 + 12);
    auto* notesLabel = new QLabel(QStringLiteral("Observações (te&xto livre):"));
    notesLabel->setBuddy(notes_);
    form->addRow(notesLabel, notes_);
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        // The notes stop at the length a case file keeps.
        const QString text = notes_->toPlainText();
        if (text.size() > kMaxIdentificationNotes) {
            notes_->setPlainText(text.left(kMaxIdentificationNotes));
            notes_->moveCursor(QTextCursor::End);
            return;  // the shortened text says it has changed
        }
        if (!filling_) emit identificationChanged();
    });
}

Identification IdentificationGroup::identification() const {
    return {case_number_->text().toStdString(), record_->text().toStdString(),
            examiners_->text().toStdString(), place_->text().toStdString(),
            notes_->toPlainText().toStdString()};
}

void IdentificationGroup::set_identification(const Identification& id) {
    filling_ = true;
    case_number_->setText(qs(id.case_number));
    record_->setText(qs(id.record));
    examiners_->setText(qs(id.examiners));
    place_->setText(qs(id.place));
    notes_->setPlainText(qs(id.notes));
    filling_ = false;
    emit identificationChanged();
}

}  // namespace tepidex::nomogram
