// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the main window's background at build time, once at 96 dpi and once at twice that,
// cuts each into tiles of 8 logical pixels and writes, for each, two bare files:
//   main_background[@2x].index  one 16-bit word per tile, little-endian, row after row:
//                               which distinct tile lies there;
//   main_background[@2x].atlas  the distinct tiles, top to bottom, as rows of 32-bit
//                               0xffRRGGBB words, little-endian.
// The resource compiler compresses them, and at start the program only has to decompress
// them; the window keeps the few hundred distinct tiles rather than the whole picture.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <cstdio>
#include <vector>

#include "tepidex/main_background.h"

namespace {

template <typename Word>
bool write_words(const QString& path, const Word* words, std::size_t count) {
    std::vector<Word> little(count);
    qToLittleEndian<Word>(words, static_cast<qsizetype>(count), little.data());
    QFile out(path);
    const auto bytes = static_cast<qint64>(count * sizeof(Word));
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(reinterpret_cast<const char*>(little.data()), bytes) == bytes && out.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    for (int scale : {1, 2}) {
        using namespace tepidex::resources;
        const TiledPicture picture =
            cut_into_tiles(draw_main_background(scale), kMainBackgroundTile * scale);
        const QString base =
            directory.filePath(scale == 2 ? "main_background@2x" : "main_background");
        const QImage& atlas = picture.atlas;
        const bool ok =
            write_words(base + ".index", picture.index.data(), picture.index.size()) &&
            write_words(base + ".atlas", reinterpret_cast<const quint32*>(atlas.constBits()),
                        static_cast<std::size_t>(atlas.sizeInBytes() / 4));
        if (!ok) {
            std::fprintf(stderr, "cannot write %s.*\n", qPrintable(base));
            return 1;
        }
        // One line per picture: the build log shows what was drawn, and a run under Wine
        // that printed nothing is known never to have started.
        std::printf("%s.index, .atlas: %lld tiles, %lld of them distinct\n", qPrintable(base),
                    static_cast<long long>(picture.index.size()),
                    static_cast<long long>(picture.distinct_tiles()));
    }
    return 0;
}
