// SPDX-License-Identifier: GPL-3.0-or-later
// The visible playfield: paints the playfield surface straight from its pixel buffer (no copy to
// a pixmap per frame) and hands every mouse press on to the hit test in playfield pixels.
#pragma once

#include "Surface.h"

#include <QtWidgets/QWidget>
#include <functional>

class PlayfieldView final : public QWidget {
public:
    PlayfieldView(const Surface& Image, QWidget* Parent);

    // Any button; X and Y in the surface's own pixels.
    std::function<void(int X, int Y)> OnMouseDown;

    // The playfield pixel shown at a point of the control: the one the stretch to the device's
    // pixels puts under the device pixel that holds the point.
    QPoint PixelAt(QPointF Position) const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    // The control's size in device pixels.
    QSize DeviceSize() const;

    const Surface& Image;
    // On a scaled screen the field is stretched to the device's pixels here, by the copy the
    // game's own pictures use, so the pixels come out the same on every screen and never smoothed.
    Surface Stretched;
};
