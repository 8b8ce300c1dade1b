// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

namespace tepidex {

// A light fill as an opaque colour: `top` at `alpha` (0-255) over `under`. The pictures that
// the windows show are painted into the report too, and the report is PDF/A-1, which has no
// transparency: a translucent fill comes out there in full colour and hides what lies under
// it. So every fill is opaque, mixed here with what it lies on (white, a stripe, another fill).
inline QColor mixed_over(const QColor& top, int alpha, const QColor& under = Qt::white) {
    const auto mix = [&](int t, int u) { return (t * alpha + u * (255 - alpha) + 127) / 255; };
    return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()),
                  mix(top.blue(), under.blue()));
}

}  // namespace tepidex
