// SPDX-License-Identifier: GPL-3.0-or-later
#include "Playfield.h"

#include "Artwork.h"

#include <QtCore/QString>
#include <utility>

namespace {

// The field's buffers store their rows as long as the background's, so that the restore and the
// present of every frame are each one block copy instead of 400 row copies.
constexpr int BackgroundWidth = 640;

// The resources live in a static library and are registered once for the whole program.
void RegisterArtwork() {
    static const bool Registered = (InitArtwork(), true);
    (void)Registered;
}

// The picture, or a white one of its size if it cannot be read. Only the picture is made: a
// blank surface first would touch another megabyte at start-up.
Surface LoadOr(const char* Path, int Width, int Height) {
    Surface Picture;
    if (!Picture.Load(QString::fromLatin1(Path)))
        Picture = Surface(Width, Height);
    return Picture;
}

// Copies the places in Where, or the whole field, from one surface to the same places of another.
void CopyPlaces(Surface& To, const Surface& From, const FieldDamage& Where) {
    To.CopyMode = SRCCOPY;
    if (Where.WholeField()) {
        const Rect Field{0, 0, FieldWidth, FieldHeight};
        To.CopyRect(Field, From, Field);
        return;
    }
    for (const Rect& Area : Where)
        To.CopyRect(Area, From, Area);
}

} // namespace

Playfield::Playfield() {
    RegisterArtwork();
    Image2 = LoadOr(Artwork::Background, BackgroundWidth, 480);
    Image4 = LoadOr(Artwork::Sprite, 60, 61);
    Image5 = LoadOr(Artwork::Mask, 60, 61);
}

void Playfield::PaintHoles(const int32_t (&HoleX)[HoleCount], const int32_t (&HoleY)[HoleCount]) {
    Image2.BrushColor = clBlack;
    Image2.BrushKind = BrushStyle::Solid;
    for (int h = 0; h < HoleCount; ++h)
        Image2.Ellipse(HoleX[h] - 40, HoleY[h] - 20, HoleX[h] + 40, HoleY[h] + 20);
    // Until a round makes Image1, the background with its holes is the field shown.
    if (Image1.Width() == 0)
        return;
    Image1.CopyMode = SRCCOPY;
    const Rect Field{0, 0, Image1.Width(), Image1.Height()};
    Image1.CopyRect(Field, Image2, Field);
    // The back buffer lacks the new holes wherever no mole was stamped since: the next restore
    // copies the whole background.
    ComposeWholeNextFrame();
}

void Playfield::ReadyFrameBuffers() {
    if (Image1.Width() == 0) {
        const Rect Field{0, 0, FieldWidth, FieldHeight};
        Surface Made(FieldWidth, FieldHeight, BackgroundWidth);
        Made.CopyRect(Field, Image2, Field);
        Image1 = std::move(Made);
        Unshown.AddWholeField();
    }
    if (Image3.Width() == 0) {
        Image3 = Surface(FieldWidth, FieldHeight, BackgroundWidth);
        Stamped.AddWholeField();
    }
    // The squashed mole, the whole 60 x 60 of it in 80 x 20, is stretched here once a round from
    // the mole as it is now, and stamped one to one in the frames: the same pixels as the stretch
    // gives in each frame (its blocks are ANDed before the mask's or the sprite's operation
    // either way), for a fraction of the work.
    const Rect Squashed{0, 0, SquashedWidth, SquashedHeight}, Whole{0, 0, 60, 60};
    if (SquashedMask.Width() == 0) {
        SquashedMask = Surface(SquashedWidth, SquashedHeight);
        SquashedSprite = Surface(SquashedWidth, SquashedHeight);
    }
    SquashedMask.CopyMode = SRCCOPY;
    SquashedMask.CopyRect(Squashed, Image5, Whole);
    SquashedSprite.CopyMode = SRCCOPY;
    SquashedSprite.CopyRect(Squashed, Image4, Whole);
}

void Playfield::RestoreBackBuffer() {
    CopyPlaces(Image3, Image2, Stamped);
    // The moles erased here leave the screen with the next present.
    Unshown.Add(Stamped);
    Stamped.Clear();
}

Rect Playfield::PresentBackBuffer() {
    CopyPlaces(Image1, Image3, Unshown);
    const Rect Changed = Unshown.Bounds();
    Unshown.Clear();
    return Changed;
}

void Playfield::ComposeWholeNextFrame() {
    Stamped.AddWholeField();
    Unshown.AddWholeField();
}

bool Playfield::MoleRects(int X, int Y, int State, Rect& Dest, Rect& Source) {
    // The state is checked before any arithmetic on it.
    if (State >= 1 && State <= 6) {
        // Rising: the top 10 x state rows stand on the line y + 15, head first.
        const int g = 10 * State;
        Dest = {X - 30, Y + 15 - g, X + 30, Y + 15};
        Source = {0, 0, 60, g};
    } else if (State >= 7 && State <= 11) {
        // Sinking: the top 120 - 10 x state rows on the same line.
        const int g = 10 * State;
        Dest = {X - 30, Y + g - 105, X + 30, Y + 15};
        Source = {0, 0, 60, 120 - g};
    } else if (State >= 12 && State <= 16) {
        // Hit: the whole mole squashed into 80 x 20, lying on the same line.
        Dest = {X - SquashedWidth / 2, Y + 15 - SquashedHeight, X + SquashedWidth / 2, Y + 15};
        Source = {0, 0, 60, 60};
    } else {
        return false;
    }
    return true;
}

void Playfield::DrawMole(int X, int Y, int State) {
    Rect Dest, Source;
    if (!MoleRects(X, Y, State, Dest, Source))
        return;
    Stamped.Add(Dest);
    Unshown.Add(Dest);
    // The mask clears the mole's shape to black and inverts the rest; the sprite, XORed on top,
    // puts the mole into the black and turns the inverted rest back (a white sprite pixel undoes
    // the inversion exactly, a near-white one leaves only the lowest bits flipped). The hit mole
    // (states 12 to 16) is stamped from its squashed pictures.
    if (State >= 12)
        Image3.StampThroughMask(Dest, SquashedMask, SquashedSprite,
                                {0, 0, SquashedWidth, SquashedHeight});
    else
        Image3.StampThroughMask(Dest, Image5, Image4, Source);
}

void Playfield::DrawGameOver(int ClientWidth, int ClientHeight) {
    // Image1 is no longer the back buffer's last frame.
    Unshown.AddWholeField();
    Image1.CopyMode = SRCCOPY;
    const Rect Client{0, 0, ClientWidth, ClientHeight};
    Image1.CopyRect(Client, Image2, Client);
    Image1.FontSize = 24;
    Image1.FontColor = clYellow;
    Image1.BrushColor = clRed;
    Image1.TextOut(230, 180, "GAME OVER");
}
