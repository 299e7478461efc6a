// SPDX-License-Identifier: GPL-3.0-or-later
// Paths of the artwork inside the program, and the call that makes them reachable.
#pragma once

#include <QtGui/QImage>

// The resources live in a static library; this registers them (call before the first use).
void InitArtwork();

// One of the pictures below, read in the format its name ends with. (Left to guess, Qt would
// load every image format plugin to ask each whether it knows the file.)
QImage ReadArtwork(const char* Path);

namespace Artwork {
inline constexpr const char* Background = ":/art/background.bmp"; // 640 x 480, 8-bit palette
inline constexpr const char* Sprite = ":/art/mole.bmp";           // 60 x 61, 24-bit
inline constexpr const char* Mask = ":/art/mask.bmp";             // 60 x 61, 1-bit
inline constexpr const char* Hammer = ":/art/hammer.png"; // 32 x 32 cursor, hot spot (15, 15)
inline constexpr int HammerHotX = 15;
inline constexpr int HammerHotY = 15;
inline constexpr const char* MainIcon = ":/art/mainicon.bmp";  // 32 x 32, 16 colours
inline constexpr const char* AboutPicture = ":/art/about.bmp"; // 60 x 64, 16 colours
} // namespace Artwork
