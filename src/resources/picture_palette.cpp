// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/resources.h"

namespace tepidex::resources {

QPalette picturePalette() {
    // Built from the classic light button face: Qt derives every other role from it, with
    // black text and a white base; disabled text stays grey.
    QPalette palette(QColor(240, 240, 240));
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::Base, Qt::white);
    }
    return palette;
}

}  // namespace tepidex::resources
