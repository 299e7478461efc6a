// SPDX-License-Identifier: GPL-3.0-or-later
// The Japanese Gothic typeface of the game's canvases, with the fallbacks this system may have.
#pragma once

#include <QtGui/QFont>

// Regular (or bold) Gothic with a character height of PixelHeight pixels. Pixel sizes keep the
// text the same whatever the screen's dots per inch. Not antialiased, so every text pixel is
// exactly the font colour.
QFont GothicFont(int PixelHeight, bool Bold = false);

// Character height in pixels of a font size in points at 96 dots per inch, rounded like the
// canvases do (24 points = 32 pixels).
int PointsToPixels(int Points);
