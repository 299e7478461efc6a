// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayfieldView.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <cmath>

PlayfieldView::PlayfieldView(const Surface& Image, QWidget* Parent)
    : QWidget(Parent), Image(Image) {
    // Every pixel is painted each time, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QSize PlayfieldView::DeviceSize() const {
    const qreal Ratio = devicePixelRatioF();
    return QSize(int(std::lround(width() * Ratio)), int(std::lround(height() * Ratio)));
}

QPoint PlayfieldView::PixelAt(QPointF Position) const {
    // The stretch gives device pixel D the field pixel floor(D * FieldSize / DeviceSize).
    const QSize Device = DeviceSize();
    const qreal Ratio = devicePixelRatioF();
    auto Field = [](qreal Logical, qreal Ratio, int Pixels, int DevicePixels) {
        const long long D = (long long)std::floor(Logical * Ratio);
        return int(std::floor(double(D) * Pixels / DevicePixels));
    };
    return QPoint(Field(Position.x(), Ratio, Image.Width(), Device.width()),
                  Field(Position.y(), Ratio, Image.Height(), Device.height()));
}

void PlayfieldView::paintEvent(QPaintEvent* Event) {
    QPainter Painter(this);
    const QSize Device = DeviceSize();
    if (Device == size()) {
        const QImage Pixels = Image.View();
        Painter.drawImage(Event->rect().topLeft(), Pixels, Event->rect());
        return;
    }
    if (Stretched.Width() != Device.width() || Stretched.Height() != Device.height())
        Stretched = Surface(Device.width(), Device.height());
    Stretched.CopyMode = SRCCOPY;
    Stretched.CopyRect({0, 0, Device.width(), Device.height()}, Image,
                       {0, 0, Image.Width(), Image.Height()});
    // One image pixel for each device pixel: Qt copies it without scaling again.
    QImage Pixels = Stretched.View();
    Pixels.setDevicePixelRatio(devicePixelRatioF());
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter.drawImage(QPointF(0, 0), Pixels);
}

void PlayfieldView::mousePressEvent(QMouseEvent* Event) {
    if (OnMouseDown) {
        const QPoint Pixel = PixelAt(Event->position());
        OnMouseDown(Pixel.x(), Pixel.y());
    }
}
