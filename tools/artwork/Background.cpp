// SPDX-License-Identifier: GPL-3.0-or-later
// The playfield ground: mottled earth in browns, reds, ochres and olive greens with tufts of
// grass, kept clear of the twelve holes so a mole never pops up out of a bush.
#include "ArtKit.h"
#include "FieldLayout.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int TuftCount = 40;

struct Stop {
    double at;
    double r, g, b;
};

// Earth colours from olive through brown and red to ochre; the noise wanders along this line.
constexpr std::array<Stop, 6> EarthStops = {{{0.00, 92, 92, 46},
                                             {0.22, 118, 108, 56},
                                             {0.42, 124, 84, 50},
                                             {0.62, 146, 76, 50},
                                             {0.80, 120, 78, 46},
                                             {1.00, 178, 130, 66}}};

QColor Earth(double t, double light) {
    t = std::clamp(t, 0.0, 1.0);
    std::size_t i = 0;
    while (i + 2 < EarthStops.size() && t > EarthStops[i + 1].at)
        ++i;
    const Stop& a = EarthStops[i];
    const Stop& b = EarthStops[i + 1];
    const double f = std::clamp((t - a.at) / (b.at - a.at), 0.0, 1.0);
    auto mix = [&](double p, double q) {
        return std::clamp(static_cast<int>(std::lround((p + (q - p) * f) * light)), 0, 255);
    };
    return QColor(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}

QColor Grass(double t) { // 0 deep shade .. 1 sunlit tip
    t = std::clamp(t, 0.0, 1.0);
    return QColor(static_cast<int>(30 + 150 * t), static_cast<int>(96 + 144 * t),
                  static_cast<int>(18 + 72 * t));
}

// 216 earth shades, 32 greens, black for the holes and a few pebble greys.
QVector<QRgb> GroundPalette() {
    QVector<QRgb> palette;
    for (int hue = 0; hue < 12; ++hue)
        for (int shade = 0; shade < 18; ++shade)
            palette.push_back(Earth(hue / 11.0, 0.55 + 0.85 * shade / 17.0).rgb());
    for (int g = 0; g < 32; ++g)
        palette.push_back(Grass(g / 31.0).rgb());
    palette.push_back(qRgb(0, 0, 0));
    for (int p = 0; p < 7; ++p)
        palette.push_back(qRgb(120 + 14 * p, 110 + 13 * p, 96 + 11 * p));
    return palette;
}

// A risen mole covers x - 30..x + 30, y - 45..y + 15 of its hole's centre (x, y); the keep-out
// box is the mole and the hole with a margin.
bool ClearOfHoles(const QRectF& box) {
    for (int h = 0; h < HoleCount; ++h) {
        const QRectF keepOut(HoleCentreX[h] - 46, HoleCentreY[h] - 50, 92, 76);
        if (box.intersects(keepOut))
            return false;
    }
    return true;
}

void PaintTuft(QPainter& p, Rng& rng, QPointF base) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 14, 6, 70)); // its shadow on the ground
    p.drawEllipse(base + QPointF(1.5, 0.5), 8.0, 2.6);
    const int blades = 8 + rng.Below(5);
    for (int i = 0; i < blades; ++i) {
        // Back blades first and darker, front ones last and brighter.
        const double depth = static_cast<double>(i) / (blades - 1);
        const double spread = rng.Between(-5.0, 5.0);
        const double height = rng.Between(7.0, 13.0) * (1.0 - 0.25 * std::abs(spread) / 5.0);
        const QPointF root = base + QPointF(spread * 0.6, 0);
        const QPointF tip = root + QPointF(spread * 0.9 + rng.Between(-2.0, 2.0), -height);
        const QPointF bend = (root + tip) / 2 + QPointF(rng.Between(-1.5, 1.5), 0);
        QPainterPath blade(root + QPointF(-1.1, 0));
        blade.quadTo(bend + QPointF(-0.6, 0), tip);
        blade.quadTo(bend + QPointF(0.6, 0), root + QPointF(1.1, 0));
        blade.closeSubpath();
        p.setBrush(Grass(0.35 + 0.6 * depth + rng.Between(-0.1, 0.1)));
        p.drawPath(blade);
    }
}

} // namespace

QImage DrawBackground() {
    Rng rng(0x506F6B6B656CULL);
    ValueNoise patches(rng, Width, Height, 70);
    ValueNoise detail(rng, Width, Height, 23);
    ValueNoise blotches(rng, Width, Height, 9);
    ValueNoise shade(rng, Width, Height, 41);

    QImage ground(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const double n = 0.62 * patches.Sample(x, y) + 0.28 * detail.Sample(x, y) +
                             0.10 * blotches.Sample(x, y);
            const double t = (n - 0.5) * 2.1 + 0.5;
            double light = 0.86 + 0.30 * (shade.Sample(x, y) - 0.5) +
                           0.22 * (blotches.Sample(x, y) - 0.5) + rng.Between(-0.07, 0.07);
            const double grit = rng.Uniform();
            if (grit < 0.025)
                light *= 0.72; // crumbs of dark soil
            else if (grit > 0.985)
                light *= 1.25; // grains of sand catching the light
            ground.setPixel(x, y, Earth(t, light).rgb());
        }
    }

    QPainter p(&ground);
    p.setRenderHint(QPainter::Antialiasing);
    // A few pebbles, off the holes like the grass.
    for (int placed = 0; placed < 26;) {
        // One draw a statement: the order in which a call's arguments are evaluated is the
        // compiler's (GCC takes these right to left on amd64, left to right on arm64).
        const double atY = rng.Between(4, Height - 4);
        const QPointF at(rng.Between(4, Width - 4), atY);
        if (!ClearOfHoles(QRectF(at - QPointF(4, 4), QSizeF(8, 8))))
            continue;
        const double r = rng.Between(1.2, 2.4);
        const int grey = 125 + rng.Below(60);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 28, 18, 90));
        p.drawEllipse(at + QPointF(0.8, 0.8), r * 1.2, r);
        p.setBrush(QColor(grey, grey - 10, grey - 24));
        p.drawEllipse(at, r * 1.2, r);
        ++placed;
    }
    // Grass where it can be seen, spread out so no corner is bare or crowded.
    std::vector<QPointF> tufts;
    for (int tries = 0; static_cast<int>(tufts.size()) < TuftCount && tries < 100000; ++tries) {
        const double baseY = rng.Between(16, FieldHeight - 6); // drawn first, as above
        const QPointF base(rng.Between(10, FieldWidth - 10), baseY);
        if (!ClearOfHoles(QRectF(base.x() - 9, base.y() - 13, 18, 16)))
            continue;
        const bool crowded = std::any_of(tufts.begin(), tufts.end(), [&](const QPointF& o) {
            const double dx = o.x() - base.x(), dy = o.y() - base.y();
            return dx * dx + dy * dy < 42 * 42; // no libm: its last bit may differ between machines
        });
        if (crowded)
            continue;
        tufts.push_back(base);
    }
    // Paint from the top down so lower tufts overlap higher ones, as seen from above the field.
    std::sort(tufts.begin(), tufts.end(),
              [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    for (const QPointF& base : tufts)
        PaintTuft(p, rng, base);
    p.end();

    return ToIndexed(ground, GroundPalette(), 0);
}
