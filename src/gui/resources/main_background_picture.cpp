// SPDX-License-Identifier: GPL-3.0-or-later
#include <QResource>
#include <QtEndian>

#include "tepidex/main_background.h"

namespace tepidex::resources {
namespace {

// Resources hold 32-bit and 16-bit words little-endian; swap them in place elsewhere.
template <typename Word>
void from_little_endian(QByteArray& bytes) {
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        auto* words = reinterpret_cast<Word*>(bytes.data());
        qFromLittleEndian<Word>(words, bytes.size() / qsizetype(sizeof(Word)), words);
    }
}

}  // namespace

TiledPicture main_background(qreal device_pixel_ratio) {
    const int scale = device_pixel_ratio > 1.0 ? 2 : 1;
    const QString name = scale == 2 ? QStringLiteral(":/tepidex/main_background@2x")
                                    : QStringLiteral(":/tepidex/main_background");
    TiledPicture picture;
    picture.size = kMainBackgroundSize * scale;
    picture.tile = kMainBackgroundTile * scale;
    picture.scale = scale;

    QByteArray index = QResource(name + QStringLiteral(".index")).uncompressedData();
    from_little_endian<quint16>(index);
    const auto* entries = reinterpret_cast<const quint16*>(index.constData());
    picture.index.assign(entries, entries + index.size() / 2);

    // The decompressed bytes become the atlas's own memory: no copy, no decoding.
    auto* pixels = new QByteArray(QResource(name + QStringLiteral(".atlas")).uncompressedData());
    from_little_endian<quint32>(*pixels);
    const qsizetype tile_bytes = qsizetype(picture.tile) * picture.tile * 4;
    const int count = static_cast<int>(pixels->size() / tile_bytes);
    if (pixels->size() % tile_bytes == 0 && count > 0) {
        picture.atlas = QImage(
            reinterpret_cast<const uchar*>(pixels->constData()), picture.tile, picture.tile * count,
            QImage::Format_RGB32, [](void* bytes) { delete static_cast<QByteArray*>(bytes); },
            pixels);
        picture.atlas.setDevicePixelRatio(scale);
        picture.find_solid_tiles();
    } else {
        delete pixels;
    }
    if (index.size() % 2 != 0 || !picture.isValid()) {
        // Only a broken build leaves the tiles out: draw the picture here instead.
        return cut_into_tiles(draw_main_background(scale), picture.tile);
    }
    return picture;
}

}  // namespace tepidex::resources
