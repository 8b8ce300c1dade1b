#include <QPixmap>

#include "tepidex/main_background.h"

namespace tepidex::resources {

QPixmap mainBackground(qreal device_pixel_ratio) {
    const bool sharp = device_pixel_ratio > 1.0;
    QPixmap picture(sharp ? QStringLiteral(":/tepidex/main_background@2x.png")
                          : QStringLiteral(":/tepidex/main_background.png"));
    picture.setDevicePixelRatio(sharp ? 2.0 : 1.0);
    return picture;
}

}  // namespace tepidex::resources
