// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScaledField.h"

#include "FieldLook.h"

#include <QSet>
#include <algorithm>
#include <cmath>

ScaledFieldReport CompareScaledField(const QImage& Picture, QPoint Origin, double Scale,
                                     const QImage& Reference) {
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
            const int sx = std::min(int(std::floor((dx + 0.5) / Scale)), FieldLastColumn);
            const int sy =
                std::clamp(int(std::floor((dy + 0.5) / Scale)), FieldFirstRow, FieldHeight - 1);
            ++Report.Compared;
            if (seen == (Reference.pixel(sx, sy) | 0xff000000u)) {
                ++Report.ExactNearest;
                continue;
            }
            bool near = false;
            for (int ny = std::max(FieldFirstRow, sy - 1);
                 ny <= std::min(FieldHeight - 1, sy + 1) && !near; ++ny)
                for (int nx = std::max(0, sx - 1); nx <= std::min(FieldLastColumn, sx + 1) && !near;
                     ++nx)
                    near = seen == (Reference.pixel(nx, ny) | 0xff000000u);
            if (near)
                continue;
            ++Report.Mismatched;
            Report.Black += seen == qRgb(0, 0, 0);
            Report.Foreign += !Palette.contains(seen);
            Report.MismatchBounds |= QRect(dx, dy, 1, 1);
        }
    }
    return Report;
}
