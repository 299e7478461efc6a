// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowShapes.h"

#include <algorithm>
#include <cmath>

namespace {

bool LightAt(const QImage& Picture, int X, int Y) {
    return X >= 0 && Y >= 0 && X < Picture.width() && Y < Picture.height() &&
           IsLight(Picture.pixel(X, Y));
}

// Ink is what differs clearly from the bar's light background.
bool Ink(QRgb P) {
    return qRed(P) + qGreen(P) + qBlue(P) < 3 * 160;
}

// How many light pixels a row or column holds up to each point, for sums over any run.
struct LightCounts {
    int Width, Height;
    std::vector<int> Rows, Columns; // (Width + 1) per row, (Height + 1) per column

    explicit LightCounts(const QImage& Picture)
        : Width(Picture.width()), Height(Picture.height()), Rows(size_t(Height) * (Width + 1)),
          Columns(size_t(Width) * (Height + 1)) {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                Rows[size_t(y) * (Width + 1) + x + 1] =
                    Rows[size_t(y) * (Width + 1) + x] + IsLight(Picture.pixel(x, y));
        for (int x = 0; x < Width; ++x)
            for (int y = 0; y < Height; ++y)
                Columns[size_t(x) * (Height + 1) + y + 1] =
                    Columns[size_t(x) * (Height + 1) + y] + IsLight(Picture.pixel(x, y));
    }
    bool RowLight(int Y, int X, int Length) const {
        const int* r = &Rows[size_t(Y) * (Width + 1)];
        return r[X + Length] - r[X] == Length;
    }
    bool ColumnLight(int X, int Y, int Length) const {
        const int* c = &Columns[size_t(X) * (Height + 1)];
        return c[Y + Length] - c[Y] == Length;
    }
};

} // namespace

bool IsLight(QRgb P) {
    const int lo = std::min({qRed(P), qGreen(P), qBlue(P)});
    const int hi = std::max({qRed(P), qGreen(P), qBlue(P)});
    return lo > 200 && hi - lo < 24;
}

QRect WindowFrame(const QImage& Picture, int X, int Y, double Scale) {
    const auto D = [Scale](int Pixels) { return int(std::lround(Pixels * Scale)); };
    // Columns and rows away from the icon, the titles and the title bar's buttons.
    int top = Y - D(33);
    while (LightAt(Picture, X + D(200), top - 1))
        --top;
    int left = X, right = X + D(619);
    while (LightAt(Picture, left - 1, Y + D(200)))
        --left;
    while (LightAt(Picture, right, Y + D(200)))
        ++right;
    int bottom = Y + D(400);
    while (LightAt(Picture, X + D(300), bottom))
        ++bottom;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

std::vector<std::pair<int, int>> MenuBarTitles(const QImage& Picture, int Left, int Top, int Right,
                                               int Bottom) {
    std::vector<std::pair<int, int>> Titles;
    for (int x = std::max(0, Left); x <= Right && x < Picture.width(); ++x) {
        bool ink = false;
        for (int y = std::max(0, Top); y <= Bottom && y < Picture.height() && !ink; ++y)
            ink = Ink(Picture.pixel(x, y));
        if (!ink)
            continue;
        if (Titles.empty() || x - Titles.back().second > 6)
            Titles.push_back({x, x});
        Titles.back().second = x;
    }
    return Titles;
}

std::optional<QRect> LightArea(const QImage& Picture, int X, int Y) {
    if (!LightAt(Picture, X, Y))
        return std::nullopt;
    // Along the row to the left edge, then down the column just inside it (where no item's
    // text or check box reaches), then along the top rows under the frame.
    int left = X;
    while (LightAt(Picture, left - 1, Y))
        --left;
    const int column = left + 1;
    int top = Y, bottom = Y;
    while (LightAt(Picture, column, top - 1))
        --top;
    while (LightAt(Picture, column, bottom + 1))
        ++bottom;
    const int row = std::min(top + 1, bottom);
    int right = left;
    while (LightAt(Picture, right + 1, row))
        ++right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::vector<QPoint> LightFrames(const QImage& Picture, int W, int H) {
    std::vector<QPoint> Found;
    if (W < 8 || H < 8 || W > Picture.width() || H > Picture.height())
        return Found;
    const LightCounts Counts(Picture);
    for (int y = 0; y + H <= Picture.height(); ++y) {
        for (int x = 0; x + W <= Picture.width(); ++x) {
            // Rounded corners leave the last few pixels of each edge out (KDE's Breeze rounds its
            // title bar's by five).
            constexpr int Corner = 5;
            if (Counts.RowLight(y, x + Corner, W - 2 * Corner) &&
                Counts.RowLight(y + H - 1, x + Corner, W - 2 * Corner) &&
                Counts.ColumnLight(x, y + Corner, H - 2 * Corner) &&
                Counts.ColumnLight(x + W - 1, y + Corner, H - 2 * Corner))
                Found.push_back({x, y});
        }
    }
    return Found;
}

int SameColourRows(const QImage& Picture, int X, int Y) {
    if (X < 0 || Y < 0 || X >= Picture.width() || Y >= Picture.height())
        return 0;
    const QRgb Colour = Picture.pixel(X, Y);
    int Rows = 1;
    while (Y + Rows < Picture.height() && Picture.pixel(X, Y + Rows) == Colour)
        ++Rows;
    return Rows;
}
