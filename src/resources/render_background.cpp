// Draws the main window's background at build time, once at 96 dpi and once at twice that,
// and writes the bare pixels: rows of 32-bit 0xffRRGGBB words, little-endian, top row first.
// The resource compiler compresses them (the field is flat, so they shrink to a few tens of
// kilobytes), and at start the program only has to decompress them into the picture's
// memory, which takes a fraction of what decoding a PNG of the same picture takes.
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <cstdio>
#include <vector>

#include "tepidex/main_background.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <1x pixels> <2x pixels>\n", argv[0]);
        return 2;
    }
    for (int scale : {1, 2}) {
        const QImage image = tepidex::resources::drawMainBackground(scale);
        std::vector<quint32> row(static_cast<std::size_t>(image.width()));
        QFile out(QString::fromLocal8Bit(argv[scale]));
        bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int y = 0; ok && y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            qToLittleEndian<quint32>(line, image.width(), row.data());
            const auto bytes = static_cast<qint64>(row.size() * sizeof(quint32));
            ok = out.write(reinterpret_cast<const char*>(row.data()), bytes) == bytes;
        }
        if (!ok || !out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", argv[scale]);
            return 1;
        }
    }
    return 0;
}
