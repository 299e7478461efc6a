// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayfieldView.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <cmath>

PlayfieldView::PlayfieldView(const Playfield& Field, QWidget* Parent)
    : QWidget(Parent), Field(Field) {
    // Every pixel is painted each time, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QSize PlayfieldView::DeviceSize(qreal Ratio) const {
    return QSize(int(std::lround(width() * Ratio)), int(std::lround(height() * Ratio)));
}

QPoint PlayfieldView::PixelAt(QPointF Position) const {
    // The stretch gives device pixel D the field pixel floor(D * FieldSize / DeviceSize).
    const qreal Ratio = devicePixelRatioF();
    const QSize Device = DeviceSize(Ratio);
    auto ToField = [](qreal Logical, qreal Ratio, int Pixels, int DevicePixels) {
        const long long D = (long long)std::floor(Logical * Ratio);
        return int(std::floor(double(D) * Pixels / DevicePixels));
    };
    return QPoint(ToField(Position.x(), Ratio, FieldWidth, Device.width()),
                  ToField(Position.y(), Ratio, FieldHeight, Device.height()));
}

void PlayfieldView::ShowChanged(Rect Area) {
    // Row 0 of the field lies under the bar and the button, and no frame changes it: leaving it
    // out keeps Qt from repainting those two widgets with every frame.
    const QRect Changed =
        QRect(Area.Left, Area.Top, Area.Right - Area.Left, Area.Bottom - Area.Top) &
        QRect(0, 1, FieldWidth, FieldHeight - 1);
    if (Changed.isEmpty())
        return;
    // On a fractional scale Qt rounds the rectangle to device pixels, which can leave out a
    // device pixel at its edge that still shows a changed field pixel: one field pixel more on
    // each side covers it. (Cheaper than asking for the scale with every frame.)
    update(Changed.adjusted(-1, -1, 1, 1) & QRect(0, 1, FieldWidth, FieldHeight - 1));
}

void PlayfieldView::paintEvent(QPaintEvent* Event) {
    QPainter Painter(this);
    const Surface& Image = Field.Shown();
    const qreal Ratio = devicePixelRatioF();
    const QSize Device = DeviceSize(Ratio);
    if (Device == size()) {
        const QImage Pixels = Image.View();
        Painter.drawImage(Event->rect().topLeft(), Pixels, Event->rect());
        return;
    }
    if (Stretched.Width() != Device.width() || Stretched.Height() != Device.height())
        Stretched = Surface(Device.width(), Device.height());
    // The device pixels under the logical rectangle Qt repaints. Where the stretch is not exactly
    // the ratio (620 x ratio not whole) they can stop one device pixel short of the rectangle's
    // last field column or row: the spare one ShowChanged adds, which did not change. So every
    // changed field pixel is stretched before Qt shows it, wherever Qt rounds its clip to.
    const QRect Logical = Event->rect();
    const Rect Within{int(std::floor(Logical.left() * Ratio)),
                      int(std::floor(Logical.top() * Ratio)),
                      int(std::ceil((Logical.right() + 1) * Ratio)),
                      int(std::ceil((Logical.bottom() + 1) * Ratio))};
    Stretched.CopyMode = SRCCOPY;
    Stretched.CopyRect({0, 0, Device.width(), Device.height()}, Image,
                       {0, 0, FieldWidth, FieldHeight}, Within);
    // One image pixel for each device pixel: Qt copies it without scaling again.
    QImage Pixels = Stretched.View();
    Pixels.setDevicePixelRatio(Ratio);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter.drawImage(QPointF(0, 0), Pixels);
}

void PlayfieldView::mousePressEvent(QMouseEvent* Event) {
    if (OnMouseDown) {
        const QPoint Pixel = PixelAt(Event->position());
        OnMouseDown(Pixel.x(), Pixel.y());
    }
}
