// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <vector>

#include "tepidex/tiled_picture.h"

using tepidex::resources::cut_into_tiles;
using tepidex::resources::TiledPicture;

namespace {

constexpr QRgb kField = 0xff3050a0;
constexpr QRgb kUntouched = 0xffff00ff;

// A flat field, `width` x `height` device pixels, cut into tiles of 8: the first two tiles of
// the top row carry the same diagonal, and the picture's last pixel is red. Neither size is a
// multiple of 8, so the right column and the bottom row of tiles are cut short.
QImage fixture(int width, int height, int scale) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kField);
    for (int x0 : {0, 8}) {
        for (int i = 0; i < 8; ++i) image.setPixel(x0 + i, i, qRgb(200, 20 * i, 0));
    }
    image.setPixel(width - 1, height - 1, qRgb(255, 0, 0));
    image.setDevicePixelRatio(scale);
    return image;
}

TEST(TiledPicture, KeepsEachDistinctTileOnce) {
    const TiledPicture tiles = cut_into_tiles(fixture(21, 13, 1), 8);
    ASSERT_TRUE(tiles.isValid());
    EXPECT_EQ(tiles.columns(), 3);
    EXPECT_EQ(tiles.rows(), 2);
    // The diagonal twice; the field, whole and cut short alike; the red corner.
    EXPECT_EQ(tiles.index, (std::vector<quint16>{0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(tiles.distinct_tiles(), 3);
    EXPECT_EQ(tiles.solid, (std::vector<QRgb>{0, kField, 0}));
}

// Each exposed rectangle (logical pixels) gets the picture's own pixels; tiles that do not
// meet it are left alone, so a small repaint copies little.
TEST(TiledPicture, DrawsTheTilesThatMeetTheExposedRectangle) {
    struct Case {
        int scale;
        QRect exposed;
    };
    const Case cases[] = {
        {1, QRect(0, 0, 21, 13)},    // all of it
        {1, QRect(2, 2, 3, 3)},      // inside one tile
        {1, QRect(6, 5, 12, 6)},     // across four tiles, edge ones included
        {1, QRect(15, 10, 40, 40)},  // running past the picture
        {1, QRect(30, 0, 5, 5)},     // beside it
        {1, QRect(0, 9, 4, 3)},      // a field tile whose field runs on to the right
        {2, QRect(0, 0, 11, 7)},
        {2, QRect(3, 2, 2, 4)},  // device pixels 6..9 x 4..11: four tiles
        {2, QRect(8, 4, 9, 9)},
    };
    for (const auto& [scale, exposed] : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << scale << ", exposed " << exposed.x() << "," << exposed.y()
                     << " " << exposed.width() << "x" << exposed.height());
        const QImage picture = scale == 1 ? fixture(21, 13, 1) : fixture(22, 14, 2);
        const TiledPicture tiles = cut_into_tiles(picture, 8);
        ASSERT_TRUE(tiles.isValid());
        QImage canvas(picture.size(), QImage::Format_RGB32);
        canvas.setDevicePixelRatio(scale);
        canvas.fill(kUntouched);
        {
            QPainter painter(&canvas);
            tiles.draw(painter, exposed);
        }
        const QRect device(exposed.topLeft() * scale, exposed.size() * scale);
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const QRect tile(x / 8 * 8, y / 8 * 8, 8, 8);
                if (device.contains(x, y)) {
                    ASSERT_EQ(canvas.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
                } else if (!device.intersects(tile)) {
                    ASSERT_EQ(canvas.pixel(x, y), kUntouched) << x << "," << y;
                }
            }
        }
        const QImage whole = tiles.toImage();
        EXPECT_EQ(whole.devicePixelRatio(), scale);
        EXPECT_TRUE(whole == picture);
    }
}

// On screens whose pixel ratio is not the picture's, tile edges fall between device pixels;
// neighbouring tiles must still meet, with no unpainted line between them.
TEST(TiledPicture, TilesMeetAtAnyPixelRatio) {
    // 81 x 59 logical pixels at 2x: a dotted left half (copied tiles), a flat right half
    // (filled runs), neither size a multiple of the tile.
    QImage picture(162, 118, QImage::Format_RGB32);
    picture.fill(kField);
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < 80; x += 3) picture.setPixel(x, y, qRgb(250, 250, 250));
    }
    picture.setDevicePixelRatio(2);
    const TiledPicture tiles = cut_into_tiles(picture, 16);
    for (const qreal ratio : {1.0, 1.05, 1.15, 1.25, 1.3, 1.5, 1.8, 2.0, 2.6}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const QSize device(static_cast<int>(81 * ratio), static_cast<int>(59 * ratio));
        QImage canvas(device, QImage::Format_RGB32);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(kUntouched);
        {
            QPainter painter(&canvas);
            tiles.draw(painter, QRect(0, 0, 81, 59));
        }
        int unpainted = 0;
        for (int y = 0; y < device.height(); ++y) {
            for (int x = 0; x < device.width(); ++x) unpainted += canvas.pixel(x, y) == kUntouched;
        }
        EXPECT_EQ(unpainted, 0);
    }
}

TEST(TiledPicture, IsValidOnlyWhenItsPartsAgree) {
    const TiledPicture good = cut_into_tiles(fixture(21, 13, 1), 8);
    ASSERT_TRUE(good.isValid());
    const std::function<void(TiledPicture&)> breaks[] = {
        [](TiledPicture& t) { t.index.back() = 3; },                   // no such tile
        [](TiledPicture& t) { t.index.pop_back(); },                   // a tile missing
        [](TiledPicture& t) { t.atlas = t.atlas.copy(0, 0, 8, 20); },  // not whole tiles
        [](TiledPicture& t) { t.atlas = t.atlas.copy(0, 0, 7, 24); },  // narrower than a tile
        [](TiledPicture& t) { t.atlas = t.atlas.convertToFormat(QImage::Format_ARGB32); },
        [](TiledPicture& t) { t.atlas.setDevicePixelRatio(2); },  // tiles drawn at half size
        [](TiledPicture& t) { t.solid.clear(); },
        [](TiledPicture& t) { t.atlas = QImage(); },
        [](TiledPicture& t) { t.tile = 0; },
    };
    for (std::size_t i = 0; i < std::size(breaks); ++i) {
        TiledPicture broken = good;
        breaks[i](broken);
        EXPECT_FALSE(broken.isValid()) << "case " << i;
    }
}

}  // namespace
