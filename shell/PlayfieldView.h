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
    // stretched to. Where the control's place in its window is not a whole number of device
    // pixels (a fractional ratio), these are the device pixels whose centres it covers.
    QSize DeviceSize(qreal Ratio) const;

    // Repaints the field pixels in Area (the next time Qt paints), every device pixel that shows
    // one of them included.
    void ShowChanged(Rect Area);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    // The control in its window's device pixels: where Qt puts its top left corner, its first
    // device pixel, and the one past its last.
    struct DeviceSpan {
        QPointF Origin;
        QPoint First, End;
        QSize Size() const { return QSize(End.x() - First.x(), End.y() - First.y()); }
    };
    DeviceSpan DevicePixels(qreal Ratio) const;

    const Playfield& Field;
    // On a scaled screen the field is stretched to the device's pixels here, by the copy the
    // game's own pictures use, so the pixels come out the same on every screen and never smoothed.
    // Each paint brings up to date only the part it shows.
    Surface Stretched;
};
