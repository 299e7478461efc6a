// SPDX-License-Identifier: GPL-3.0-or-later
// The playfield's five surfaces and the drawing the rules ask for: the holes, each frame
// (background in, moles through their mask, one copy out) and the game-over screen.
#pragma once

#include "FieldDamage.h"
#include "FieldLayout.h"
#include "Surface.h"

#include <cstdint>

class Playfield {
public:
    // Loads the artwork: Image2 the background, Image4 the mole sprite, Image5 its mask. Image1
    // (the visible field) and Image3 (the back buffer) are empty until a round readies them. A
    // picture that cannot be read leaves a white surface of its documented size.
    Playfield();

    Surface Image1; // the playfield as frames and the game-over screen leave it
    Surface Image2; // background with holes, source of every frame
    Surface Image3; // back buffer
    Surface Image4; // mole sprite
    Surface Image5; // mole mask: black where the mole is

    // Paints the twelve holes into the background for good, then shows the empty field.
    void PaintHoles(const int32_t (&HoleX)[HoleCount], const int32_t (&HoleY)[HoleCount]);

    // What the playfield shows, in its top-left FieldWidth x FieldHeight pixels: Image1 once a
    // round has made it; before, the background itself, which is exactly the empty field. So the
    // field is shown at start-up without two megabytes of buffers a player may never need.
    const Surface& Shown() const { return Image1.Width() ? Image1 : Image2; }

    // Makes Image1 and Image3, white 620 x 400, the first time a round needs them, and keeps them
    // from then on; Image1 starts as the field shown so far. Each call also squashes the mole
    // for the hits to come from Image4 and Image5 as they are then.
    void ReadyFrameBuffers();

    // One frame: RestoreBackBuffer, DrawMole for each mole, PresentBackBuffer, after
    // ReadyFrameBuffers. Each copies only what changes: the restore erases the moles the last frame
    // drew, the present copies those places and the new moles'. Nothing allocates.
    void RestoreBackBuffer();
    // Stamps a mole of the given state at the hole centred on (X, Y); states that are not drawn
    // leave the back buffer alone.
    void DrawMole(int X, int Y, int State);
    // Returns the smallest rectangle of Image1 holding every pixel that changed; empty when none.
    Rect PresentBackBuffer();
    // The next frame restores and presents the whole field, whatever it changes. A new buffer,
    // the holes and the game-over screen make it so by themselves.
    void ComposeWholeNextFrame();

    // The empty field and "GAME OVER" straight onto Image1, after a round readied it. The copy
    // is the client area's size, clipped by Image1's bitmap.
    void DrawGameOver(int ClientWidth = ClientAreaWidth, int ClientHeight = ClientAreaHeight);

    // The rectangles DrawMole copies for a state, in the back buffer (Dest) and in the sprite and
    // mask (Source). False for the states that draw nothing.
    static bool MoleRects(int X, int Y, int State, Rect& Dest, Rect& Source);

private:
    // The hit mole's box.
    static constexpr int SquashedWidth = 80;
    static constexpr int SquashedHeight = 20;
    Surface SquashedMask, SquashedSprite;

    // Where the back buffer differs from the background: the moles stamped since its last
    // restore.
    FieldDamage Stamped;
    // Where Image1 differs from the back buffer: what the next present copies.
    FieldDamage Unshown;
};
