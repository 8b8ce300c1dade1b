// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <string_view>

namespace tepidex {

// The core's texts are UTF-8 (degree signs, "º", dashes, accents).
inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A fault, a warning, a field in error: dark red, readable (contrast above 4.5:1) on the
// window's background and on paper.
inline const QColor kWarningColour(170, 0, 0);
// A conclusion reached: dark green, as readable.
inline const QColor kVerdictColour(0, 90, 0);

// The colours as style sheets and HTML take them ("#aa0000").
inline QString css(const QColor& c) {
    return c.name(QColor::HexRgb);
}

}  // namespace tepidex
