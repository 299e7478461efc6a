// SPDX-License-Identifier: GPL-3.0-or-later
// Small synthetic pictures for the drawing tests: they show a fault where the artwork would hide
// it.
#pragma once

#include "Surface.h"

#include <cstdint>
#include <ostream>

// How GoogleTest compares and prints a rectangle (right and bottom exclusive).
inline bool operator==(const Rect& A, const Rect& B) {
    return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

inline void PrintTo(const Rect& R, std::ostream* Out) {
    *Out << "Rect{" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << "}";
}

namespace Fixture {

inline constexpr uint32_t Black = 0xff000000u;
inline constexpr uint32_t White = 0xffffffffu;

// A deterministic scramble of the colour bits, different for every (X, Y, Salt).
inline uint32_t Noise(int X, int Y, uint32_t Salt = 0) {
    uint32_t v = uint32_t(X) * 0x9E3779B1u ^ uint32_t(Y) * 0x85EBCA77u ^ Salt * 0xC2B2AE3Du;
    v ^= v >> 15;
    v *= 0x2C1B3C6Du;
    v ^= v >> 12;
    return 0xff000000u | (v & 0x00ffffffu);
}

inline Surface NoiseSurface(int Width, int Height, uint32_t Salt) {
    Surface S(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            S.Bits()[y * Width + x] = Noise(x, y, Salt);
    return S;
}

// A ground without any black pixel, so a hole or a mole pixel cannot pass for background.
inline Surface Ground(int Width = 640, int Height = 480) {
    Surface S(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            S.Bits()[y * Width + x] = 0xff000000u | uint32_t(0x40 + (x & 0x7f)) << 16 |
                                      uint32_t(0x30 + (y & 0x7f)) << 8 | 0x20u;
    return S;
}

// A mole-shaped mask like the artwork's: black in rows 1..59, columns 1..58; white elsewhere.
inline bool MoleAt(int X, int Y) {
    return Y >= 1 && Y <= 59 && X >= 1 && X <= 58;
}

inline Surface MoleMask() {
    Surface S(60, 61);
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 60; ++x)
            S.Bits()[y * 60 + x] = MoleAt(x, y) ? Black : White;
    return S;
}

// The sprite: pure white where the mask is white, a colour that names its pixel elsewhere.
inline uint32_t SpritePixel(int X, int Y) {
    return MoleAt(X, Y) ? (0xff000000u | uint32_t(Y) << 16 | uint32_t(X) << 8 | 0x5au) : White;
}

inline Surface MoleSprite() {
    Surface S(60, 61);
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 60; ++x)
            S.Bits()[y * 60 + x] = SpritePixel(x, y);
    return S;
}

} // namespace Fixture
