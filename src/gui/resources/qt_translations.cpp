// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QTranslator>

#include "tepidex/resources.h"

namespace tepidex::resources {

bool load_qt_translations() {
    // Kept for the life of the program: the application only refers to it.
    static QTranslator* const qt = [] {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral(":/tepidex/translations/qtbase_pt_BR.qm"))) {
            delete translator;
            return static_cast<QTranslator*>(nullptr);
        }
        QCoreApplication::installTranslator(translator);
        return translator;
    }();
    return qt != nullptr;
}

}  // namespace tepidex::resources
