// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayfieldView.h"

#include "Surface.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

PlayfieldView::PlayfieldView(const Surface& Image, QWidget* Parent)
    : QWidget(Parent), Image(Image) {
    // Every pixel is painted each time, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

int PlayfieldView::PixelFactor() const {
    return std::max(1, int(std::floor(devicePixelRatioF())));
}

void PlayfieldView::UpdatePixels(const QRect& Pixels) {
    const qreal S = Scale();
    update(S == 1.0
               ? Pixels
               : QRectF(Pixels.x() * S, Pixels.y() * S, Pixels.width() * S, Pixels.height() * S)
                     .toAlignedRect());
}

void PlayfieldView::paintEvent(QPaintEvent* Event) {
    QPainter Painter(this);
    const QImage Pixels = Image.View();
    if (Scale() == 1.0) {
        Painter.drawImage(Event->rect().topLeft(), Pixels, Event->rect());
        return;
    }
    // A fractional ratio is rounded down to whole device pixels; no smoothing either way.
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter.drawImage(QRectF(0, 0, Pixels.width() * Scale(), Pixels.height() * Scale()), Pixels);
}

void PlayfieldView::mousePressEvent(QMouseEvent* Event) {
    const qreal ToPixels = devicePixelRatioF() / PixelFactor();
    if (OnMouseDown)
        OnMouseDown(int(std::floor(Event->position().x() * ToPixels)),
                    int(std::floor(Event->position().y() * ToPixels)));
}
