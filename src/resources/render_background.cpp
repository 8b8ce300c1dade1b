// Draws the main window's background into PNG files at build time, once at 96 dpi and once
// at twice that, so the program only has to decode a picture when it starts.
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "tepidex/main_background.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <1x.png> <2x.png>\n", argv[0]);
        return 2;
    }
    for (int scale : {1, 2}) {
        QImage image(tepidex::resources::kMainBackgroundSize * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        {
            QPainter painter(&image);
            tepidex::resources::paintMainBackground(painter);
        }
        if (!image.save(QString::fromLocal8Bit(argv[scale]), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", argv[scale]);
            return 1;
        }
    }
    return 0;
}
