// SPDX-License-Identifier: GPL-3.0-or-later
// The visible playfield: paints the playfield surface straight from its pixel buffer (no copy to
// a pixmap per frame) and hands every mouse press on to the hit test in playfield pixels.
#pragma once

#include <QtWidgets/QWidget>
#include <functional>

class Surface;

class PlayfieldView final : public QWidget {
public:
    PlayfieldView(const Surface& Image, QWidget* Parent);

    // Any button; X and Y in the surface's own pixels.
    std::function<void(int X, int Y)> OnMouseDown;

    // How many device pixels one playfield pixel takes in each direction: a whole number, so
    // the field stays sharp on a high-density screen.
    int PixelFactor() const;

    // Repaints the part of the control that shows this rectangle of the surface.
    void UpdatePixels(const QRect& Pixels);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    // Logical pixels per surface pixel.
    qreal Scale() const { return qreal(PixelFactor()) / devicePixelRatioF(); }

    const Surface& Image;
};
