// SPDX-License-Identifier: GPL-3.0-or-later
// The mole sprite and its mask. The game stamps it with the mask (SRCERASE) and then the sprite
// (SRCINVERT), so the sprite's surround is a near white that leaves the ground unchanged, and
// the mask is black on exactly the pixels the mole covers.
#include "ArtKit.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <utility>
#include <vector>

namespace {

constexpr int Width = 60;
constexpr int Height = 61;
constexpr QRgb Surround = qRgb(255, 252, 255);

constexpr QRgb Outline = qRgb(54, 32, 20);
// The fur is shaded in flat bands whose bits nest (each darker band's set bits are a subset of
// the lighter one's): the squashed hit mole ANDs neighbouring rows together, and nested bands
// AND to the darker band instead of to a stray green.
constexpr QRgb FurLight = qRgb(187, 127, 63);
constexpr QRgb Fur = qRgb(155, 101, 58);
constexpr QRgb FurDark = qRgb(128, 69, 40);
constexpr QRgb Muzzle = qRgb(226, 184, 136);
constexpr QRgb Belly = qRgb(190, 138, 90);
constexpr QRgb Paw = qRgb(236, 178, 150);
constexpr QRgb Claw = qRgb(120, 70, 56);
constexpr QRgb Eye = qRgb(12, 8, 8);
constexpr QRgb EyeShine = qRgb(226, 228, 236);
constexpr QRgb NoseGold = qRgb(246, 206, 38);
constexpr QRgb NoseShade = qRgb(184, 122, 20);
constexpr QRgb NoseShine = qRgb(255, 240, 150);
constexpr QRgb MouthEdge = qRgb(112, 28, 44);
constexpr QRgb MouthInside = qRgb(196, 64, 96);
constexpr QRgb Tongue = qRgb(246, 136, 158);
constexpr QRgb Whisker = qRgb(52, 34, 24);
constexpr QRgb Blush = qRgb(222, 130, 112);

QImage Layer() {
    QImage layer(Width, Height, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

// Fills `shape` on `layer` and rings it with the outline, flat pixels only: the mask is derived
// from these pixels, so nothing may be half transparent.
// `bands` are drawn over the fill, inside the shape, before the outline goes round it.
void FillOutlined(QImage& target, const QPainterPath& shape, const QBrush& fill,
                  const std::vector<std::pair<QPainterPath, QRgb>>& bands = {}) {
    QImage layer = Layer();
    {
        QPainter p(&layer);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(shape);
        for (const auto& [band, ink] : bands) {
            p.setBrush(QColor(ink));
            p.drawPath(band.intersected(shape));
        }
    }
    OutlineOpaque(layer, Outline);
    QPainter p(&target);
    p.drawImage(0, 0, layer);
}

QPainterPath Ellipse(double x, double y, double w, double h) {
    QPainterPath path;
    path.addEllipse(QRectF(x, y, w, h));
    return path;
}

} // namespace

MoleSprite DrawMole() {
    QImage mole = Layer();

    // Head and body are one round shape that fills the frame down to the bottom edge, so a
    // mole halfway out still shows a body below its face.
    QPainterPath body = Ellipse(9, 1, 42, 40).united(Ellipse(4, 16, 52, 64));
    body = body.intersected([] {
        QPainterPath frame;
        frame.addRect(0, 0, Width, Height);
        return frame;
    }());
    // Light falls from the upper left.
    FillOutlined(mole, body, QColor(FurDark),
                 {{Ellipse(-6, -6, 60, 64), Fur}, {Ellipse(8, -1, 30, 24), FurLight}});

    QPainter p(&mole);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Belly));
    p.drawPath(Ellipse(16, 41, 28, 30).intersected(body));
    p.setBrush(QColor(Muzzle));
    p.drawEllipse(QRectF(16, 18, 25, 20));
    p.setBrush(QColor(Blush));
    p.drawEllipse(QRectF(40, 24, 7, 4));
    p.drawEllipse(QRectF(13, 24, 5, 4));

    // Eyes: tall black beads with a glint, set wide for a friendly look.
    p.setBrush(QColor(Eye));
    p.drawEllipse(QRectF(18, 9.5, 6, 8));
    p.drawEllipse(QRectF(35, 9.5, 6, 8));
    p.setBrush(QColor(EyeShine));
    p.drawRect(QRectF(19, 11, 2, 2));
    p.drawRect(QRectF(36, 11, 2, 2));

    // Open mouth under the nose.
    p.setBrush(QColor(MouthEdge));
    p.drawEllipse(QRectF(22, 25, 15, 11));
    p.setBrush(QColor(MouthInside));
    p.drawEllipse(QRectF(23, 26, 13, 9));
    p.setBrush(QColor(Tongue));
    p.drawEllipse(QRectF(25, 30, 9, 5));

    // Nose: a shiny gold button.
    p.setBrush(QColor(NoseShade));
    p.drawEllipse(QRectF(23, 19, 13, 8));
    p.setBrush(QColor(NoseGold));
    p.drawEllipse(QRectF(24, 19, 11, 6.5));
    p.setBrush(QColor(NoseShine));
    p.drawRect(QRectF(26, 20, 3, 1));

    // Whiskers fan out to the left, past the cheek.
    p.setPen(QColor(Whisker));
    p.drawLine(QPointF(18, 24), QPointF(2, 19));
    p.drawLine(QPointF(17, 28), QPointF(1, 28));
    p.drawLine(QPointF(18, 32), QPointF(2, 37));
    p.end();

    // Paws on the rim of the hole, each with three claws.
    for (double left : {1.0, 37.0}) {
        FillOutlined(mole, Ellipse(left, 46, 22, 15), QColor(Paw));
        QPainter claws(&mole);
        claws.setPen(QColor(Claw));
        for (int c = 0; c < 3; ++c) {
            const double x = left + 6 + 5 * c;
            claws.drawLine(QPointF(x, 54), QPointF(x, 58));
        }
    }

    MoleSprite out;
    out.sprite = QImage(Width, Height, QImage::Format_RGB32);
    out.mask = QImage(Width, Height, QImage::Format_Indexed8);
    out.mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            QRgb c = mole.pixel(x, y);
            const bool covered = qAlpha(c) != 0;
            if (covered && qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240)
                c = qRgb(240, 240, 240); // a mole pixel must never pass for the surround
            out.sprite.setPixel(x, y, covered ? qRgb(qRed(c), qGreen(c), qBlue(c)) : Surround);
            out.mask.setPixel(x, y, covered ? 0 : 1);
        }
    }
    return out;
}
