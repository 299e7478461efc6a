// SPDX-License-Identifier: GPL-3.0-or-later
// The visible playfield: paints the field the playfield shows straight from its pixel buffer (no
// copy to a pixmap per frame), only where it changed, and hands every mouse press on to the hit
// test in playfield pixels.
#pragma once

#include "Playfield.h"

#include <QtWidgets/QWidget>
#include <functional>

class PlayfieldView final : public QWidget {
public:
    PlayfieldView(const Playfield& Field, QWidget* Parent);

    // Any button; X and Y in the surface's own pixels.
    std::function<void(int X, int Y)> OnMouseDown;

    // The playfield pixel shown at a point of the control: the one the stretch to the device's
    // pixels puts under the device pixel that holds the point.
    QPoint PixelAt(QPointF Position) const;

    // The control's size in device pixels at a device pixel ratio: the size the field is
    // stretched to.
    QSize DeviceSize(qreal Ratio) const;

    // Repaints the field pixels in Area (the next time Qt paints), every device pixel that shows
    // one of them included.
    void ShowChanged(Rect Area);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    const Playfield& Field;
    // On a scaled screen the field is stretched to the device's pixels here, by the copy the
    // game's own pictures use, so the pixels come out the same on every screen and never smoothed.
    // Each paint brings up to date only the part it shows.
    Surface Stretched;
};
