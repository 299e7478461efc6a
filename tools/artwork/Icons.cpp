// SPDX-License-Identifier: GPL-3.0-or-later
// The smaller pictures: the hammer cursor, the program icon at its three sizes and the mole of
// the version dialog. All show one mole standing on its hind legs, seen from the side with its
// snout to the left and its tail to the right: hand-placed pixels at 32 x 32, and above that a
// drawing laid out on a 32-unit grid.
#include "ArtKit.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTransform>

namespace {

QImage Transparent(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QPainterPath Oval(double cx, double cy, double rx, double ry, double degrees = 0) {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), rx, ry);
    QTransform t;
    t.translate(cx, cy);
    t.rotate(degrees);
    return t.map(path);
}

// The standing mole on the 32-unit grid.
struct SideMole {
    QPainterPath tail, farFoot, silhouette, nearFoot, belly, frontPaw, nose, eye;
    QPointF eyeCentre;
    QRectF shine; // soft highlight on the crown

    explicit SideMole(const QTransform& t) {
        tail = t.map(Oval(26.4, 24.8, 3.4, 1.3, -35));
        farFoot = t.map(Oval(20.8, 29.3, 3.5, 1.6));
        // A long pointed snout is what tells a mole from any other round animal.
        QPainterPath snout(QPointF(9.5, 7.4));
        snout.cubicTo(QPointF(6.0, 8.4), QPointF(3.6, 9.8), QPointF(2.2, 11.2));
        snout.cubicTo(QPointF(2.0, 12.6), QPointF(3.4, 13.2), QPointF(5.0, 13.2));
        snout.cubicTo(QPointF(7.0, 13.4), QPointF(9.0, 14.0), QPointF(10.5, 14.6));
        snout.closeSubpath();
        silhouette = t.map(
            Oval(17.4, 19.8, 8.3, 10.0, -10).united(Oval(13.2, 10.4, 6.6, 5.6)).united(snout));
        nearFoot = t.map(Oval(12.6, 29.4, 4.2, 1.7));
        belly = t.map(Oval(14.6, 22.0, 4.0, 6.2, -8));
        // Big digging paw held in front of the chest, palm out.
        frontPaw = t.map(Oval(8.6, 18.0, 3.4, 2.3, -28));
        nose = t.map(Oval(2.8, 11.7, 1.5, 1.3));
        eye = t.map(Oval(11.2, 8.9, 0.85, 0.85));
        eyeCentre = t.map(QPointF(11.2, 8.9));
        shine = t.mapRect(QRectF(12.5, 5.8, 6.0, 2.6));
    }
};

struct FlatInks {
    QRgb outline, fur, furShade, belly, paw, nose, eye;
};

// Pixel-art rendering: flat fills, no antialiasing, a one-pixel outline round each part.
QImage RenderFlat(int width, int height, const QTransform& grid, const FlatInks& ink) {
    const SideMole m(grid);
    QImage picture = Transparent(width, height);
    auto part = [&](const QPainterPath& shape, QRgb fill, const QPainterPath& shade = {},
                    QRgb shadeInk = 0) {
        QImage layer = Transparent(width, height);
        {
            QPainter p(&layer);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(fill));
            p.drawPath(shape);
            if (!shade.isEmpty()) {
                p.setBrush(QColor(shadeInk));
                p.drawPath(shape.intersected(shade));
            }
        }
        OutlineOpaque(layer, ink.outline);
        QPainter p(&picture);
        p.drawImage(0, 0, layer);
    };
    // Shadow side: what the silhouette does not cover once nudged down and to the right.
    QPainterPath shadow;
    shadow.addRect(QRectF(0, 0, width, height));
    shadow = shadow.subtracted(m.silhouette.translated(-grid.m11() * 1.4, -grid.m22() * 1.4));

    part(m.tail, ink.fur);
    part(m.farFoot, ink.paw);
    part(m.silhouette, ink.fur, shadow, ink.furShade);
    {
        QPainter p(&picture);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(ink.belly));
        p.drawPath(m.belly.intersected(m.silhouette));
    }
    part(m.nearFoot, ink.paw);
    part(m.frontPaw, ink.paw);
    part(m.nose, ink.nose);
    QPainter p(&picture);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(ink.eye));
    p.drawPath(m.eye);
    return picture;
}

// The program icon is drawn pixel by pixel: at 32 x 32 on the sixteen VGA colours a rendered
// shape turns to mush, a hand-placed eye and nose do not.
// K black, O olive, M maroon (shadow side), S silver (paws), P fuchsia (nose), '.' ground.
// clang-format off
constexpr const char* MainIconPixels[32] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "...........KKKKKK...............",
    ".........KKOOOOOOKK.............",
    "........KOOOOOOOOOOK............",
    ".......KOOOOOOOOOOOK............",
    "......KOOKKOOOOOOOOOK...........",
    ".....KOOOKKOOOOOOOOOK...........",
    "...KKOOOOOOOOOOOOOOOOK..........",
    ".KKOOOOOOOOOOOOOOOOOOK..........",
    "KPPOOOOOOOOOOOOOOOOOOOK.........",
    "KPPKKOOOOOOOOOOOOOOOOMK.........",
    ".KK..KKKKOOOOOOOOOOOOOMK........",
    "........KOOOOOOOOOOOOOMK........",
    "......KKKKOOOOOOOOOOOOOMK.......",
    "....KKSSSSKOOOOOOOOOOOOMK.......",
    "...KSSSSSSKOOOOOOOOOOOOMK.......",
    "..KSKSKSSKOOOOOOOOOOOOOMK.......",
    "...K.K.KKOOOOOOOOOOOOOOMK.......",
    ".........KOOOOOOOOOOOOOMK.......",
    ".........KOOOOOOOOOOOOOMK.......",
    ".........KOOOOOOOOOOOOMMK...KK..",
    "..........KOOOOOOOOOOOMKKKKOOK..",
    "..........KOOOOOOOOOOOMKOOOKK...",
    "...........KOOOOOOOOOMMKKKK.....",
    "............KKOOOOOMMMKK........",
    ".........KKKKSSKKKKKKSSK........",
    "........KSSSSSSSKKSSSSSSK.......",
    ".........KKKKKKKK.KKKKKK........",
    "................................",
};
// clang-format on

QImage MainIconArgb() {
    QImage icon(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const char key = MainIconPixels[y][x];
            QRgb c = qRgba(0, 0, 0, 0);
            if (key == 'K')
                c = qRgb(0, 0, 0);
            else if (key == 'O')
                c = qRgb(128, 128, 0);
            else if (key == 'M')
                c = qRgb(128, 0, 0);
            else if (key == 'S')
                c = qRgb(192, 192, 192);
            else if (key == 'P')
                c = qRgb(255, 0, 255);
            icon.setPixel(x, y, c);
        }
    }
    return icon;
}

} // namespace

QImage DrawHammer() {
    // A white disc with a black rim filling the square; the hot spot (15, 15) is its middle.
    QImage cursor(32, 32, QImage::Format_Indexed8);
    cursor.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    auto inside = [](int x, int y) {
        const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
        return x >= 0 && y >= 0 && x < 32 && y < 32 && dx * dx + dy * dy <= 16.0 * 16.0;
    };
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint index = 0;
            if (inside(x, y))
                index = inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1)
                            ? 2
                            : 1;
            cursor.setPixel(x, y, index);
        }
    }
    return cursor;
}

QImage DrawMainIcon() {
    return ToIndexed(MainIconArgb(), VgaPalette(), 15);
}

QImage DrawAboutPicture() {
    const QVector<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(52, 32, 20),    qRgb(98, 62, 36),
        qRgb(138, 90, 52),   qRgb(176, 122, 74),  qRgb(210, 162, 114), qRgb(236, 160, 166),
        qRgb(196, 84, 108),  qRgb(220, 220, 226), qRgb(150, 150, 150), qRgb(80, 80, 80),
        qRgb(192, 192, 192), qRgb(230, 190, 140), qRgb(120, 60, 40),   qRgb(60, 40, 30)};
    const FlatInks ink = {palette[2], palette[4], palette[3], palette[6],
                          palette[7], palette[8], palette[0]};
    // 60 x 64, shown squeezed to 60 x 61: the grid is scaled to fit and centred.
    QTransform grid;
    grid.translate(0.5, 1.5);
    grid.scale(1.85, 1.92);
    return ToIndexed(Unpremultiplied(RenderFlat(60, 64, grid, ink)), palette, 1);
}

QImage DrawDesktopIcon(int size) {
    if (size == 32) // the very pixels of the program's own icon, on a clear ground
        return MainIconArgb();

    const double u = size / 32.0;
    const SideMole m(QTransform::fromScale(u, u));
    QImage icon = Transparent(size, size);
    const QPen rim(QColor(48, 36, 14), u * 0.75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const Gradient fur = Gradient::Radial(
        QPointF(10 * u, 6 * u), 26 * u,
        {{0.0, qRgb(176, 156, 84)}, {0.5, qRgb(128, 110, 48)}, {1.0, qRgb(82, 68, 26)}});
    auto pink = [&](const QPainterPath& shape) {
        return Gradient::Linear(shape.boundingRect().topLeft(), shape.boundingRect().bottomRight(),
                                {{0.0, qRgb(248, 190, 182)}, {1.0, qRgb(214, 132, 126)}});
    };
    // The gradients are ours, so the painter lets go of the picture while one is laid on.
    QPainter p;
    auto shaded = [&](const QPainterPath& shape, const Gradient& fill, bool outlined = true) {
        if (p.isActive())
            p.end();
        FillShaded(icon, shape, fill);
        p.begin(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        if (outlined)
            p.strokePath(shape, rim);
    };
    shaded(m.tail, fur);
    shaded(m.farFoot, pink(m.farFoot));
    shaded(m.silhouette, fur);
    shaded(m.belly.intersected(m.silhouette),
           Gradient::Radial(m.belly.boundingRect().center() - QPointF(u, u * 2), 7 * u,
                            {{0.0, qRgb(222, 200, 140)}, {1.0, qRgb(180, 156, 92)}}),
           false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(m.shine);
    // Pale claws poke out from under the digging paw and the near foot.
    QTransform paw;
    paw.scale(u, u);
    paw.translate(8.6, 18.0);
    paw.rotate(-28);
    for (const QColor& ink : {QColor(48, 36, 14), QColor(240, 226, 200)}) {
        const bool edge = ink.red() < 100;
        p.setPen(QPen(ink, u * (edge ? 0.95 : 0.45), Qt::SolidLine, Qt::RoundCap));
        for (double along : {-1.3, 0.0, 1.3}) {
            p.drawLine(paw.map(QPointF(-2.4, along)), paw.map(QPointF(-4.3, along * 1.2)));
            p.drawLine(QPointF(9.4 * u, (28.6 + 0.45 * (along + 1.3)) * u),
                       QPointF(7.4 * u, (28.3 + 0.6 * (along + 1.3)) * u));
        }
    }
    for (const QPainterPath* part : {&m.nearFoot, &m.frontPaw})
        shaded(*part, pink(*part));
    // Whiskers sweep back from the snout, under the nose.
    p.setPen(QPen(QColor(40, 28, 10, 230), u * 0.32, Qt::SolidLine, Qt::RoundCap));
    for (int w = 0; w < 3; ++w)
        p.drawLine(QPointF(5.6 * u, (11.8 + 0.5 * w) * u),
                   QPointF((0.6 + 0.6 * w) * u, (12.6 + 1.7 * w) * u));
    shaded(m.nose, Gradient::Radial(m.nose.boundingRect().topLeft() + QPointF(u, u), 2.5 * u,
                                    {{0.0, qRgb(255, 170, 190)}, {1.0, qRgb(200, 70, 100)}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 10, 6));
    p.drawPath(m.eye);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(m.eyeCentre - QPointF(0.35 * u, 0.35 * u), 0.35 * u, 0.35 * u);
    p.end();
    return Unpremultiplied(icon);
}
