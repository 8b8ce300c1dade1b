// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

#include "tepidex/identification.h"

class QLineEdit;
class QPlainTextEdit;

namespace tepidex::nomogram {

// "Identificação do caso": which case the nomogram window holds (case number, police record
// or process, examiners, place of the examination, notes). Every field optional; each one
// is reached from the keyboard by its label's letter and named for screen readers.
class IdentificationGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit IdentificationGroup(QWidget* parent = nullptr);

    Identification identification() const;
    // Fills the fields; says identificationChanged once, not once a field.
    void set_identification(const Identification& id);

signals:
    void identificationChanged();

private:
    QLineEdit* case_number_ = nullptr;
    QLineEdit* record_ = nullptr;
    QLineEdit* examiners_ = nullptr;
    QLineEdit* place_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    bool filling_ = false;
};

}  // namespace tepidex::nomogram
