// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

#include "tepidex/tiled_picture.h"

class QPainter;

namespace tepidex::resources {

// The main window's background: a steel-blue field with raised slate frames around the
// places of the controls, 800 x 562 logical pixels, drawn at the painter's origin.
inline constexpr QSize kMainBackgroundSize{800, 562};
void paint_main_background(QPainter& painter);
// The picture drawn into an image of its own at 1x or 2x (device pixel ratio set).
QImage draw_main_background(int scale);

// The same picture as drawn at build time, at 1x or 2x to suit the screen, in tiles of
// this many logical pixels.
inline constexpr int kMainBackgroundTile = 8;
TiledPicture main_background(qreal device_pixel_ratio);

}  // namespace tepidex::resources
