// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScaledField.h"

#include "FieldLook.h"

#include <QSet>
#include <algorithm>
#include <cmath>

ScaledFieldReport CompareScaledField(const QImage& Picture, QPoint Origin, double Scale,
                                     const QImage& Reference, int ShiftedColumns) {
    ScaledFieldReport Report;
    QSet<QRgb> Palette;
    for (int y = FieldFirstRow; y < FieldHeight; ++y)
        for (int x = 0; x <= FieldLastColumn; ++x)
            Palette.insert(Reference.pixel(x, y) | 0xff000000u);

    // The device pixels that show visible field pixels only: from the first row below the
    // status panel to the bottom, and up to the client area's right edge.
    const int top = int(std::ceil(FieldFirstRow * Scale));
    const int bottom = int(std::floor(FieldHeight * Scale));
    const int right = int(std::floor((FieldLastColumn + 1) * Scale));
    for (int dy = top; dy < bottom; ++dy) {
        for (int dx = 0; dx < right; ++dx) {
            const int px = Origin.x() + dx, py = Origin.y() + dy;
            if (px < 0 || py < 0 || px >= Picture.width() || py >= Picture.height()) {
                ++Report.Mismatched;
                continue;
            }
            const QRgb seen = Picture.pixel(px, py) | 0xff000000u;
            // Nearest neighbour, sampled at the device pixel's centre (as QPainter does) or at
            // its top-left corner (as a stretch stepping through the field by the ratio of the
            // sizes does), in each direction.
            const auto Source = [Scale](int D, double Offset, int First, int Last) {
                return std::clamp(int(std::floor((D + Offset) / Scale)), First, Last);
            };
            const int ys[] = {Source(dy, 0.5, FieldFirstRow, FieldHeight - 1),
                              Source(dy, 0.0, FieldFirstRow, FieldHeight - 1)};
            const auto At = [&](int X, int Y) { return Reference.pixel(X, Y) | 0xff000000u; };
            // What the field pixel of the device column Dx shows by either sampling.
            const auto Shows = [&](int Dx) {
                const int xs[] = {Source(Dx, 0.5, 0, FieldLastColumn),
                                  Source(Dx, 0.0, 0, FieldLastColumn)};
                return seen == At(xs[0], ys[0]) || seen == At(xs[1], ys[0]) ||
                       seen == At(xs[0], ys[1]) || seen == At(xs[1], ys[1]);
            };
            ++Report.Compared;
            Report.ExactNearest += seen == At(Source(dx, 0.5, 0, FieldLastColumn), ys[0]);
            if (Shows(dx))
                continue;
            bool Shifted = false;
            for (int k = 1; k <= ShiftedColumns && !Shifted; ++k)
                Shifted = Shows(dx - k) || Shows(dx + k);
            if (Shifted) {
                ++Report.Shifted;
                continue;
            }
            ++Report.Mismatched;
            Report.Black += seen == qRgb(0, 0, 0);
            Report.Foreign += !Palette.contains(seen);
            Report.MismatchBounds |= QRect(dx, dy, 1, 1);
        }
    }
    return Report;
}
