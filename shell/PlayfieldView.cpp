// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayfieldView.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

PlayfieldView::PlayfieldView(const Playfield& Field, QWidget* Parent)
    : QWidget(Parent), Field(Field) {
    // Every pixel is painted each time, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

PlayfieldView::DeviceSpan PlayfieldView::DevicePixels(qreal Ratio) const {
    // Qt paints the control at its place in the window times the ratio, which at a fractional
    // ratio can fall between device pixels (51 x 1.25 = 63.75); a device pixel is the control's
    // where its centre lies inside it.
    const QPointF Origin = QPointF(mapTo(window(), QPoint(0, 0))) * Ratio;
    const auto Covered = [](qreal Edge) { return int(std::floor(Edge + 0.5)); };
    return {Origin, QPoint(Covered(Origin.x()), Covered(Origin.y())),
            QPoint(Covered(Origin.x() + width() * Ratio), Covered(Origin.y() + height() * Ratio))};
}

QSize PlayfieldView::DeviceSize(qreal Ratio) const {
    return DevicePixels(Ratio).Size();
}

QPoint PlayfieldView::PixelAt(QPointF Position) const {
    // The stretch gives device pixel D of the control the field pixel floor(D * FieldSize /
    // DeviceSize).
    const qreal Ratio = devicePixelRatioF();
    const DeviceSpan Span = DevicePixels(Ratio);
    const QPointF Origin = Span.Origin;
    auto ToField = [](qreal Device, int First, int End, int Pixels) {
        const long long D =
            std::clamp((long long)std::floor(Device) - First, 0LL, End - First - 1LL);
        return int(D * Pixels / (End - First));
    };
    return QPoint(
        ToField(Origin.x() + Position.x() * Ratio, Span.First.x(), Span.End.x(), FieldWidth),
        ToField(Origin.y() + Position.y() * Ratio, Span.First.y(), Span.End.y(), FieldHeight));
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
    const DeviceSpan Span = DevicePixels(Ratio);
    const QSize Device = Span.Size();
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
    const QPointF Origin = Span.Origin;
    const QRect Logical = Event->rect();
    const auto From = [Ratio](qreal Start, int Edge, int First) {
        return std::max(0, int(std::floor(Start + Edge * Ratio)) - First);
    };
    const auto To = [Ratio](qreal Start, int Edge, int First, int Size) {
        return std::min(Size, int(std::ceil(Start + Edge * Ratio)) - First);
    };
    const Rect Within{From(Origin.x(), Logical.left(), Span.First.x()),
                      From(Origin.y(), Logical.top(), Span.First.y()),
                      To(Origin.x(), Logical.right() + 1, Span.First.x(), Device.width()),
                      To(Origin.y(), Logical.bottom() + 1, Span.First.y(), Device.height())};
    Stretched.CopyMode = SRCCOPY;
    Stretched.CopyRect({0, 0, Device.width(), Device.height()}, Image,
                       {0, 0, FieldWidth, FieldHeight}, Within);
    // One image pixel for each device pixel, from the control's first whole device pixel: Qt
    // copies it without scaling again.
    QImage Pixels = Stretched.View();
    Pixels.setDevicePixelRatio(Ratio);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter.drawImage((QPointF(Span.First) - Origin) / Ratio, Pixels);
}

void PlayfieldView::mousePressEvent(QMouseEvent* Event) {
    if (OnMouseDown) {
        const QPoint Pixel = PixelAt(Event->position());
        OnMouseDown(Pixel.x(), Pixel.y());
    }
}
