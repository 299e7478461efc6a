// SPDX-License-Identifier: GPL-3.0-or-later
// The playfield's five surfaces and the drawing the rules ask for: the holes, each frame
// (background in, moles through their mask, one copy out) and the game-over screen.
#pragma once

#include "FieldLayout.h"
#include "Surface.h"

#include <cstdint>

class Playfield {
public:
    // Loads the artwork: Image2 the background, Image4 the mole sprite, Image5 its mask. Image1
    // (the visible field) is white 620 x 400; Image3 (the back buffer) is empty until a round
    // readies it. A picture that cannot be read leaves a white surface of its documented size.
    Playfield();

    Surface Image1; // the playfield, the only one shown
    Surface Image2; // background with holes, source of every frame
    Surface Image3; // back buffer, made by ReadyBackBuffer
    Surface Image4; // mole sprite
    Surface Image5; // mole mask: black where the mole is

    // Paints the twelve holes into the background for good, then shows the empty field.
    void PaintHoles(const int32_t (&HoleX)[HoleCount], const int32_t (&HoleY)[HoleCount]);

    // Makes the back buffer, white 620 x 400, the first time a round needs it, and keeps it from
    // then on: the field is shown without it, so start-up touches a megabyte less.
    void ReadyBackBuffer();

    // One frame: RestoreBackBuffer, DrawMole for each mole, PresentBackBuffer, on a readied back
    // buffer. Nothing allocates.
    void RestoreBackBuffer();
    // Stamps a mole of the given state at the hole centred on (X, Y); states that are not drawn
    // leave the back buffer alone.
    void DrawMole(int X, int Y, int State);
    void PresentBackBuffer();

    // The empty field and "GAME OVER" straight onto Image1. The copy is the client area's size,
    // clipped by Image1's bitmap.
    void DrawGameOver(int ClientWidth = 619, int ClientHeight = 434);

    // The rectangles DrawMole copies for a state, in the back buffer (Dest) and in the sprite and
    // mask (Source). False for the states that draw nothing.
    static bool MoleRects(int X, int Y, int State, Rect& Dest, Rect& Source);
};
