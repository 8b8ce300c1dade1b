// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>

namespace tepidex {

// A widget's face as the pictures take it: the same face, sized in pixels.
inline QFont in_pixels(const QFont& f) {
    QFont sized = f;
    sized.setPixelSize(QFontInfo(f).pixelSize());
    return sized;
}

// The lengths of a picture drawn at a face sized in pixels of the painter's coordinates: lines,
// markers and spacing follow the face, so that one picture serves a window at any pixel ratio
// and a page. A twelfth of the face's pixel size is the unit of lines and markers.
struct PaintMeasure {
    QFont font, bold;
    QFontMetricsF metrics, bold_metrics;
    qreal em, unit, line, pad;
    explicit PaintMeasure(const QFont& f)
        : font(f),
          bold([&] {
              QFont b = f;
              b.setBold(true);
              return b;
          }()),
          metrics(font),
          bold_metrics(bold),
          em(f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize()),
          unit(em / 12.0),
          line(metrics.height()),
          pad(em * 0.5) {}
};

}  // namespace tepidex
