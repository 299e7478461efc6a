// SPDX-License-Identifier: GPL-3.0-or-later
// Gradients, their fill over a picture and the unpremultiplying, the same on every architecture:
// integers where Qt would round, and the generator is built without fused multiply-adds, so
// each double operation is rounded the one way IEEE 754 prescribes.
#include "ArtKit.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

namespace {

int Div255(int v) { // v / 255 rounded to the nearest, for 0 <= v <= 255 * 255
    return (v + 127) / 255;
}

// A straight colour with a coverage of `cover` / 255 over a premultiplied pixel.
QRgb Over(QRgb ink, int cover, QRgb below) {
    const int alpha = Div255(qAlpha(ink) * cover);
    auto channel = [&](int ink, int below) {
        return Div255(ink * alpha) + Div255(below * (255 - alpha));
    };
    return qRgba(channel(qRed(ink), qRed(below)), channel(qGreen(ink), qGreen(below)),
                 channel(qBlue(ink), qBlue(below)), alpha + Div255(qAlpha(below) * (255 - alpha)));
}

} // namespace

Gradient Gradient::Radial(QPointF centre, double radius,
                          std::vector<std::pair<double, QRgb>> stops) {
    return {Kind::Radial, centre, centre, radius, std::move(stops)};
}

Gradient Gradient::Linear(QPointF from, QPointF to, std::vector<std::pair<double, QRgb>> stops) {
    return {Kind::Linear, from, to, 0, std::move(stops)};
}

QRgb Gradient::At(QPointF point) const {
    const QPointF d = point - from;
    double t;
    if (kind == Kind::Radial) {
        t = std::sqrt(d.x() * d.x() + d.y() * d.y()) / radius;
    } else {
        const QPointF along = to - from;
        t = (d.x() * along.x() + d.y() * along.y()) /
            (along.x() * along.x() + along.y() * along.y());
    }
    t = std::clamp(t, stops.front().first, stops.back().first);
    std::size_t i = 0;
    while (i + 2 < stops.size() && t > stops[i + 1].first)
        ++i;
    const auto& [at, a] = stops[i];
    const auto& [next, b] = stops[i + 1];
    const double f = (t - at) / (next - at);
    auto mix = [&](int p, int q) { return static_cast<int>(p + (q - p) * f + 0.5); };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

void FillShaded(QImage& canvas, const QPainterPath& shape, const Gradient& fill) {
    QImage coverage(canvas.size(), QImage::Format_Alpha8);
    coverage.fill(Qt::transparent);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(shape);
    }
    for (int y = 0; y < canvas.height(); ++y) {
        const uchar* cover = coverage.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            if (cover[x] != 0) // sampled at the pixel's centre, as Qt samples
                line[x] = Over(fill.At(QPointF(x + 0.5, y + 0.5)), cover[x], line[x]);
    }
}

QImage Unpremultiplied(const QImage& in) {
    Q_ASSERT(in.format() == QImage::Format_ARGB32_Premultiplied);
    QImage out(in.size(), QImage::Format_ARGB32);
    for (int y = 0; y < in.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            const int alpha = qAlpha(from[x]);
            auto channel = [&](int v) {
                return alpha == 0 ? 0 : std::min(255, (v * 255 + alpha / 2) / alpha);
            };
            to[x] = qRgba(channel(qRed(from[x])), channel(qGreen(from[x])), channel(qBlue(from[x])),
                          alpha);
        }
    }
    return out;
}
