// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a window's captions stay readable against what is drawn behind them.
#pragma once

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tepidex::testing {

// A dark desktop theme, as Windows 11 or GNOME give it: light text on dark faces.
inline QPalette dark_desktop_palette() {
    QPalette p(QColor(60, 60, 60), QColor(45, 45, 45));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(role, QColor(250, 250, 250));
    }
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    return p;
}

// WCAG 2 contrast ratio, 1 (same) to 21 (black on white).
inline double contrast_ratio(QColor a, QColor b) {
    auto luminance = [](QColor c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most of a label's area shows in the window's picture: what its text stands on.
inline QColor colour_behind(const QImage& picture, const QRect& area) {
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[picture.pixel(x, y)];
    }
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > best) best = it.value(), most = it.key();
    }
    return QColor::fromRgb(most);
}

// "name: ratio" for every shown label with text whose colour stands out less than `minimum`
// against what is behind it, but those named in `exempt`; the count of labels checked goes
// to `checked`.
inline QStringList lowContrastLabels(QWidget* window, int& checked, const QStringList& exempt = {},
                                     double minimum = 4.5) {
    const QImage picture = window->grab().toImage();
    QStringList low;
    checked = 0;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(window)) continue;
        if (exempt.contains(label->objectName())) continue;
        const QRect area(label->mapTo(window, QPoint()), label->size());
        const QColor text = label->palette().color(label->foregroundRole());
        const double ratio = contrast_ratio(text, colour_behind(picture, area));
        ++checked;
        if (ratio < minimum) low << QStringLiteral("%1: %2").arg(label->objectName()).arg(ratio);
    }
    return low;
}

}  // namespace tepidex::testing
