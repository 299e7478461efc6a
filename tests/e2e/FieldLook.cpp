// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldLook.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

QRgb Pixel(const QImage& Image, int X, int Y) {
    if (X < 0 || Y < 0 || X >= Image.width() || Y >= Image.height())
        return qRgb(128, 128, 128); // outside counts as neither black nor changed
    return Image.pixel(X, Y);
}

// The holes are 80 x 40 black ellipses: a candidate origin needs black in each hole and ground
// just outside it (which also rules out a black screen around the window), then scores the
// black points just inside each ellipse and the ground points just outside it, so only the true
// origin (to a pixel) collects them all.
int OriginScore(const FieldView& V) {
    for (const Hole& h : Holes) {
        if (!IsBlack(V.at(h.x, h.y)) || IsBlack(V.at(h.x - 45, h.y)) ||
            IsBlack(V.at(h.x, h.y + 25)) || !IsBlack(V.at(h.x - 30, h.y)) ||
            !IsBlack(V.at(h.x + 29, h.y)) || !IsBlack(V.at(h.x, h.y - 12)) ||
            !IsBlack(V.at(h.x, h.y + 11)))
            return -1;
    }
    int score = 0;
    for (const Hole& h : Holes) {
        for (int k = 0; k < 48; ++k) {
            const double a = 2 * Pi * k / 48;
            const double cx = h.x - 0.5, cy = h.y - 0.5;
            score += IsBlack(V.at(int(std::lround(cx + 37.5 * std::cos(a))),
                                  int(std::lround(cy + 17.5 * std::sin(a)))));
            score += !IsBlack(V.at(int(std::lround(cx + 43 * std::cos(a))),
                                   int(std::lround(cy + 23 * std::sin(a)))));
        }
    }
    return score;
}

// A rising or sinking mole is 60 pixels wide and stands on the line 15 below the hole's centre;
// a squashed one is 80 wide and lies in the 20 rows above that line. So the two are told apart
// by the columns only a squashed mole reaches.
char HoleLook(const FieldView& Now, const FieldView& Ref, const Hole& h) {
    int centre = 0, flanks = 0, high = 0;
    for (int dy = -45; dy < -25; ++dy)
        for (int dx = -28; dx < 28; ++dx)
            high += Changed(Now.at(h.x + dx, h.y + dy), Ref.at(h.x + dx, h.y + dy));
    for (int dy = -3; dy < 14; ++dy) {
        const int y = h.y + dy;
        for (int dx = -39; dx <= 38; ++dx) {
            const int x = h.x + dx;
            if (!Changed(Now.at(x, y), Ref.at(x, y)))
                continue;
            if (dx >= -28 && dx < 28)
                ++centre;
            else if (dx <= -32 || dx >= 31)
                ++flanks;
        }
    }
    if (flanks >= 6)
        return 's';
    if (centre < 15)
        return '.';
    return high >= 100 ? 'M' : 'm';
}

// Points of bare ground on a grid, away from every hole and mole, the "GAME OVER" box and the
// corner a pulled-down menu covers, that pin the field down.
std::vector<Hole> GroundMarks() {
    std::vector<Hole> Marks;
    for (int y = 20; y < 396; y += 17) {
        for (int x = 4; x < 616; x += 19) {
            bool clear = !(x >= 215 && x <= 430 && y >= 165 && y <= 225);
            for (const Hole& h : Holes)
                clear = clear && !(std::abs(x - h.x) <= 45 && y >= h.y - 52 && y <= h.y + 24);
            if (clear)
                Marks.push_back({x, y});
        }
    }
    return Marks;
}

} // namespace

QRgb FieldView::at(int X, int Y) const {
    if (Scale == 1.0)
        return Pixel(*Image, OriginX + X, OriginY + Y);
    return Pixel(*Image, OriginX + int(std::floor((X + 0.5) * Scale)),
                 OriginY + int(std::floor((Y + 0.5) * Scale)));
}

bool IsBlack(QRgb P) {
    return qRed(P) + qGreen(P) + qBlue(P) < 90;
}

bool Changed(QRgb A, QRgb B) {
    return std::abs(qRed(A) - qRed(B)) + std::abs(qGreen(A) - qGreen(B)) +
               std::abs(qBlue(A) - qBlue(B)) >
           80;
}

std::optional<QPoint> FindEmptyField(const QImage& Picture, double Scale) {
    int best = -1;
    long sumX = 0, sumY = 0, count = 0;
    for (int oy = -4; oy < Picture.height(); ++oy) {
        for (int ox = -4; ox < Picture.width(); ++ox) {
            const int s = OriginScore({&Picture, ox, oy, Scale});
            if (s > best) {
                best = s;
                sumX = sumY = count = 0;
            }
            if (s == best && s >= 0) {
                sumX += ox;
                sumY += oy;
                ++count;
            }
        }
    }
    // Each hole must be clean black inside (no mole) with ground around most of it.
    if (best < 12 * (48 + 30) || count == 0)
        return std::nullopt;
    return QPoint(int(std::lround(double(sumX) / count)), int(std::lround(double(sumY) / count)));
}

std::optional<QPoint> FindFieldByGround(const QImage& Picture, const FieldView& Reference,
                                        double Scale) {
    // Every mark must match but a few, which a cursor or a menu may cover.
    static const std::vector<Hole> Marks = GroundMarks();
    const int allowed = int(Marks.size()) / 20;
    for (int oy = -4; oy < Picture.height(); ++oy) {
        for (int ox = -4; ox < Picture.width(); ++ox) {
            const FieldView Now{&Picture, ox, oy, Scale};
            int misses = 0;
            for (const Hole& m : Marks) {
                const QRgb a = Now.at(m.x, m.y), b = Reference.at(m.x, m.y);
                if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                            std::abs(qBlue(a) - qBlue(b)) >
                        24 &&
                    ++misses > allowed)
                    break;
            }
            if (misses <= allowed)
                return QPoint(ox, oy);
        }
    }
    return std::nullopt;
}

QImage CutField(const FieldView& View) {
    QImage Field(FieldWidth, FieldHeight, QImage::Format_RGB32);
    for (int y = 0; y < FieldHeight; ++y)
        for (int x = 0; x < FieldWidth; ++x)
            Field.setPixel(x, y, View.at(x, y));
    return Field;
}

QByteArray HoleLetters(const FieldView& Now, const FieldView& Reference) {
    QByteArray Letters;
    for (const Hole& h : Holes)
        Letters += HoleLook(Now, Reference, h);
    return Letters;
}

// "GAME OVER" is yellow on a red box at (230, 180) of the field.
bool GameOverShown(const FieldView& Now) {
    int red = 0, yellow = 0;
    for (int y = 176; y < 216; ++y) {
        for (int x = 226; x < 420; ++x) {
            const QRgb c = Now.at(x, y);
            if (qRed(c) > 170 && qGreen(c) < 90 && qBlue(c) < 90)
                ++red;
            else if (qRed(c) > 170 && qGreen(c) > 170 && qBlue(c) < 110)
                ++yellow;
        }
    }
    return red >= 400 && yellow >= 40;
}

uint64_t FieldFingerprint(const FieldView& Now) {
    uint64_t Hash = 14695981039346656037ull;
    for (int y = FieldFirstRow; y < FieldHeight; ++y) {
        for (int x = 0; x <= FieldLastColumn; ++x) {
            Hash ^= Now.at(x, y) & 0xffffffu;
            Hash *= 1099511628211ull;
        }
    }
    return Hash;
}
