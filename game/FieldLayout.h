// SPDX-License-Identifier: GPL-3.0-or-later
// The playfield's fixed layout in field pixels: its size, the client area around it, the twelve
// holes and their hit boxes.
// The rules, the drawing, the artwork generator, the benchmarks and the tests take it from here.
#pragma once

#include <cstdint>

inline constexpr int FieldWidth = 620;
inline constexpr int FieldHeight = 400;

// The main window's client area, which the field lies in, its last column beyond the area's
// right edge. The game-over screen is drawn at this size.
inline constexpr int ClientAreaWidth = 619;
inline constexpr int ClientAreaHeight = 434;

inline constexpr int HoleCount = 12;

// Centres of the holes by index, six to a row; FillHoleTable copies them into HoleX and HoleY.
inline constexpr int32_t HoleCentreX[HoleCount] = {70,  230, 390, 550, 150, 320,
                                                   320, 490, 70,  230, 390, 550};
inline constexpr int32_t HoleCentreY[HoleCount] = {100, 50,  50,  100, 200, 140,
                                                   260, 200, 300, 350, 350, 300};

// A press counts for a hole when it is strictly closer than HitBoxHalf, in each axis, to the point
// HitBoxRaise pixels above the hole's centre.
inline constexpr int HitBoxHalf = 30;
inline constexpr int HitBoxRaise = 15;
