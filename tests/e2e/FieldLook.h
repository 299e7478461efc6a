// SPDX-License-Identifier: GPL-3.0-or-later
// The playfield as the screen shows it: found anywhere in a grabbed picture by its twelve holes
// (or, with moles about, by its ground), read hole by hole against a picture of the empty field,
// at any scale factor of the window.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <optional>

// The field's own pixels, 620 x 400; row 0 lies under the bar and the button and column 619
// outside the client area, so neither is ever looked at.
constexpr int FieldWidth = 620;
constexpr int FieldHeight = 400;
constexpr int FieldFirstRow = 1;
constexpr int FieldLastColumn = 618;

struct Hole {
    int x, y;
};

// The game's hole centres, in field pixels: the probe's own copy, as an outside observer's.
constexpr std::array<Hole, 12> Holes{{{70, 100},
                                      {230, 50},
                                      {390, 50},
                                      {550, 100},
                                      {150, 200},
                                      {320, 140},
                                      {320, 260},
                                      {490, 200},
                                      {70, 300},
                                      {230, 350},
                                      {390, 350},
                                      {550, 300}}};

// A picture seen through the field's coordinates: field pixel (x, y) is the device pixel whose
// centre the window's scale factor maps it to, from the field's device origin.
struct FieldView {
    const QImage* Image;
    int OriginX, OriginY;
    double Scale = 1.0;

    QRgb at(int X, int Y) const;
};

bool IsBlack(QRgb P);
bool Changed(QRgb A, QRgb B);

// The device origin of the empty field (every hole clean black) in the picture.
std::optional<QPoint> FindEmptyField(const QImage& Picture, double Scale);
// The device origin of the field whose ground matches the reference, moles or not.
std::optional<QPoint> FindFieldByGround(const QImage& Picture, const FieldView& Reference,
                                        double Scale);
// The reference picture of the field: its 620 x 400 pixels at scale 1.
QImage CutField(const FieldView& View);

// One letter per hole: . empty, m mole up, M mole well out of its hole, s squashed.
QByteArray HoleLetters(const FieldView& Now, const FieldView& Reference);
bool GameOverShown(const FieldView& Now);
// A fingerprint of every visible field pixel: equal fingerprints, an unchanged field.
uint64_t FieldFingerprint(const FieldView& Now);
