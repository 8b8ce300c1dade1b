// SPDX-License-Identifier: GPL-3.0-or-later
// A turn of the mouse wheel over a widget as the window system delivers it, for the tests of
// what the wheel may change on a scrolling page.
#pragma once

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

// Qt passes a wheel event on to the parents of a widget that does not take it only when the
// event came from the window system; QCoreApplication names this function as the way to
// deliver an event so, and Qt 6.4's QtTest has no wheel of its own.
inline bool qt_sendSpontaneousEvent(QObject* receiver, QEvent* event) {
    return QCoreApplication::sendSpontaneousEvent(receiver, event);
}

// `notches` turns (negative: towards the user, scrolling down) with the pointer on the
// middle of `w`.
inline void real_wheel(QWidget* w, int notches) {
    const QPointF inside(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(inside, w->mapToGlobal(inside), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    qt_sendSpontaneousEvent(w, &e);
}
