// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <vector>

class QPainter;

namespace tepidex::resources {

// A picture cut into square tiles, each distinct tile kept once. A picture made of a flat
// field and frames repeats most of its tiles, so this takes a small part of the memory of
// the whole image, which a window would otherwise keep only to repaint from.
struct TiledPicture {
    QSize size;                  // device pixels
    int tile = 0;                // a tile's side, device pixels
    qreal scale = 1.0;           // device pixels per logical pixel
    std::vector<quint16> index;  // row-major, top row first: which distinct tile lies there
    QImage atlas;                // the distinct tiles stacked top to bottom, one tile wide
    // Per distinct tile: its colour when all its pixels have that one colour, else 0 (an
    // RGB32 pixel is always opaque, so never 0). Lets a run of such tiles be one fill.
    std::vector<QRgb> solid;

    int columns() const { return tile > 0 ? (size.width() + tile - 1) / tile : 0; }
    int rows() const { return tile > 0 ? (size.height() + tile - 1) / tile : 0; }
    int distinct_tiles() const { return tile > 0 ? atlas.height() / tile : 0; }
    // Every part present and in agreement with the others.
    bool isValid() const;
    // Fills `solid` from the atlas.
    void find_solid_tiles();

    // Draws the tiles that meet `exposed` (logical pixels) with the picture's top-left
    // corner at the painter's origin, each tile unscaled on the device.
    void draw(QPainter& painter, const QRect& exposed) const;
    // The whole picture again as one image (device pixel ratio set).
    QImage toImage() const;
};

// Cuts `picture` into tiles of `tile` device pixels (its device pixel ratio is the scale).
// Tiles on the right and bottom edges are cut short; in the atlas their missing part
// repeats their last column and row.
TiledPicture cut_into_tiles(const QImage& picture, int tile);

}  // namespace tepidex::resources
