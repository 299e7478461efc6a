// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the game's windows that are found from pixels alone, whatever draws the frame
// (a window manager's border or the toolkit's own title bar) and wherever the window sits: the
// light window frame around the field, the titles of the menu bar, a pulled-down menu, and a
// decorated window of a given size.
#pragma once

#include <QImage>
#include <QRect>
#include <optional>
#include <vector>

// The light, neutral colours of window backgrounds, title bars and menus.
bool IsLight(QRgb P);

// The light area around the field at device (X, Y) of a window scaled by Scale: from the first
// light row above the status panel and the light columns either side of the field down to the
// last light row below it.
QRect WindowFrame(const QImage& Picture, int X, int Y, double Scale);

// The titles on the light rows [Top, Bottom] between Left and Right, as [left, right] columns:
// dark ink, with gaps of more than a few columns between two titles.
std::vector<std::pair<int, int>> MenuBarTitles(const QImage& Picture, int Left, int Top, int Right,
                                               int Bottom);

// The light rectangle around (X, Y), scanned along its row to its left edge, down its first
// columns and along its top rows; nothing when (X, Y) is not light.
std::optional<QRect> LightArea(const QImage& Picture, int X, int Y);

// Every W x H rectangle whose four edges are light from end to end (but for rounded corners),
// as a decorated window's frame is.
std::vector<QPoint> LightFrames(const QImage& Picture, int W, int H);

// How many rows from (X, Y) down have the colour of (X, Y) in column X: a title bar drawn in a
// colour of its own over a window of another.
int SameColourRows(const QImage& Picture, int X, int Y);
