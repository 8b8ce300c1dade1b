#include <QResource>
#include <QtEndian>

#include "tepidex/main_background.h"

namespace tepidex::resources {

QImage mainBackground(qreal device_pixel_ratio) {
    const int scale = device_pixel_ratio > 1.0 ? 2 : 1;
    const QSize size = kMainBackgroundSize * scale;
    const QResource resource(scale == 2 ? QStringLiteral(":/tepidex/main_background@2x.rgb32")
                                        : QStringLiteral(":/tepidex/main_background.rgb32"));
    // The decompressed bytes become the picture's own memory: no copy, no decoding.
    auto* pixels = new QByteArray(resource.uncompressedData());
    if (pixels->size() != qsizetype(size.width()) * size.height() * 4) {
        // Only a broken build leaves the pixels out: draw the picture here instead.
        delete pixels;
        return drawMainBackground(scale);
    }
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        auto* words = reinterpret_cast<quint32*>(pixels->data());
        qFromLittleEndian<quint32>(words, pixels->size() / 4, words);
    }
    QImage image(
        reinterpret_cast<const uchar*>(pixels->constData()), size.width(), size.height(),
        QImage::Format_RGB32, [](void* bytes) { delete static_cast<QByteArray*>(bytes); },
        pixels);
    image.setDevicePixelRatio(scale);
    return image;
}

}  // namespace tepidex::resources
