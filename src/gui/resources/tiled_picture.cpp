// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/tiled_picture.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tepidex::resources {

bool TiledPicture::isValid() const {
    if (tile <= 0 || size.isEmpty() || scale <= 0.0) return false;
    if (atlas.format() != QImage::Format_RGB32 || atlas.devicePixelRatio() != scale ||
        atlas.width() != tile || atlas.height() % tile != 0 || atlas.height() == 0) {
        return false;
    }
    if (index.size() != static_cast<std::size_t>(columns()) * static_cast<std::size_t>(rows()))
        return false;
    const int count = distinct_tiles();
    return solid.size() == static_cast<std::size_t>(count) &&
           std::all_of(index.begin(), index.end(), [count](quint16 i) { return i < count; });
}

void TiledPicture::find_solid_tiles() {
    solid.assign(static_cast<std::size_t>(distinct_tiles()), 0);
    for (int i = 0; i < distinct_tiles(); ++i) {
        const QRgb first = reinterpret_cast<const QRgb*>(atlas.constScanLine(i * tile))[0];
        bool one_colour = true;
        for (int line = 0; one_colour && line < tile; ++line) {
            const auto* pixels =
                reinterpret_cast<const QRgb*>(atlas.constScanLine(i * tile + line));
            one_colour = std::all_of(pixels, pixels + tile, [first](QRgb p) { return p == first; });
        }
        if (one_colour) solid[static_cast<std::size_t>(i)] = first;
    }
}

void TiledPicture::draw(QPainter& painter, const QRect& exposed) const {
    const QRect area = exposed.intersected(QRect(QPoint(0, 0), size / scale));
    if (area.isEmpty()) return;
    // On a screen whose pixel ratio is not the picture's (1.15, say), tile edges fall between
    // device pixels, and a scaled copy rounds its position and its size each on its own:
    // neighbouring tiles would leave a black line between them or overlap. So every edge is
    // put on the device pixel nearest to it, which a neighbour shares.
    const QTransform device = painter.deviceTransform();
    const bool snap = device.type() <= QTransform::TxScale;
    const auto edge = [&](qreal v, qreal factor, qreal offset) {
        return snap ? (std::round(v * factor + offset) - offset) / factor : v;
    };
    const auto place = [&](int x0, int y0, int x1, int y1) {  // picture's device pixels
        return QRectF(QPointF(edge(x0 / scale, device.m11(), device.dx()),
                              edge(y0 / scale, device.m22(), device.dy())),
                      QPointF(edge(x1 / scale, device.m11(), device.dx()),
                              edge(y1 / scale, device.m22(), device.dy())));
    };
    const int first_column = static_cast<int>(area.left() * scale) / tile;
    const int last_column =
        std::min(columns() - 1, static_cast<int>((area.right() + 1) * scale - 1) / tile);
    const int first_row = static_cast<int>(area.top() * scale) / tile;
    const int last_row =
        std::min(rows() - 1, static_cast<int>((area.bottom() + 1) * scale - 1) / tile);
    for (int row = first_row; row <= last_row; ++row) {
        const int y = row * tile;
        const int height = std::min(tile, size.height() - y);
        const quint16* line = index.data() + static_cast<std::size_t>(row) * columns();
        for (int column = first_column; column <= last_column; ++column) {
            const int x = column * tile;
            const quint16 here = line[column];
            if (const QRgb colour = solid[here]) {
                // A run of one-colour tiles of the same colour is one fill.
                while (column < last_column && solid[line[column + 1]] == colour) ++column;
                const int end = std::min((column + 1) * tile, size.width());
                painter.fillRect(place(x, y, end, y + height), QColor::fromRgb(colour));
                continue;
            }
            const int width = std::min(tile, size.width() - x);
            painter.drawImage(place(x, y, x + width, y + height), atlas,
                              QRectF(0, here * tile, width, height));
        }
    }
}

QImage TiledPicture::toImage() const {
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    QPainter painter(&image);
    draw(painter, QRect(QPoint(0, 0), size / scale));
    return image;
}

TiledPicture cut_into_tiles(const QImage& picture, int tile) {
    Q_ASSERT(tile > 0);
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    TiledPicture out;
    out.size = source.size();
    out.tile = tile;
    out.scale = source.devicePixelRatio();
    out.index.reserve(static_cast<std::size_t>(out.columns()) * out.rows());

    // A tile's pixels, row after row, as the key that finds its twin among those kept.
    const qsizetype row_bytes = qsizetype(tile) * 4;
    QHash<QByteArray, quint16> seen;
    std::vector<QByteArray> distinct;
    for (int row = 0; row < out.rows(); ++row) {
        for (int column = 0; column < out.columns(); ++column) {
            // A tile cut short by the picture's edge is filled out with copies of its last
            // column and row: drawing uses only its top-left part, and a one-colour edge
            // tile then stays one colour, so it is kept once and filled like the others.
            QByteArray pixels(row_bytes * tile, Qt::Uninitialized);
            const int x = column * tile, y = row * tile;
            const int width = std::min(tile, out.size.width() - x);
            const int height = std::min(tile, out.size.height() - y);
            for (int line = 0; line < tile; ++line) {
                auto* to = reinterpret_cast<QRgb*>(pixels.data() + line * row_bytes);
                const auto* from = reinterpret_cast<const QRgb*>(
                                       source.constScanLine(y + std::min(line, height - 1))) +
                                   x;
                std::copy(from, from + width, to);
                std::fill(to + width, to + tile, from[width - 1]);
            }
            auto found = seen.constFind(pixels);
            if (found == seen.constEnd()) {
                Q_ASSERT(distinct.size() < std::numeric_limits<quint16>::max());
                found = seen.insert(pixels, static_cast<quint16>(distinct.size()));
                distinct.push_back(pixels);
            }
            out.index.push_back(*found);
        }
    }

    out.atlas = QImage(tile, tile * static_cast<int>(distinct.size()), QImage::Format_RGB32);
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        for (int line = 0; line < tile; ++line) {
            std::memcpy(out.atlas.scanLine(static_cast<int>(i) * tile + line),
                        distinct[i].constData() + line * row_bytes,
                        static_cast<std::size_t>(row_bytes));
        }
    }
    out.atlas.setDevicePixelRatio(out.scale);
    out.find_solid_tiles();
    return out;
}

}  // namespace tepidex::resources
