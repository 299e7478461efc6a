// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing surface: a 32-bit pixel buffer with the copy modes, the rectangle copy, the ellipse
// and the text of the game's canvases. The raster operations and the stretch are computed here,
// bit for bit, because the mole is drawn through them; Qt is used only where it is exact.
#pragma once

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <cstdint>
#include <string_view>
#include <vector>

// Right and bottom are exclusive.
struct Rect {
    int Left, Top, Right, Bottom;
};

// Raster operations by their published values. The low byte of the high word is the truth table
// of the operation over pattern (0xF0), source (0xCC) and destination (0xAA).
inline constexpr uint32_t SRCCOPY = 0x00CC0020;    // D = S
inline constexpr uint32_t SRCERASE = 0x00440328;   // D = S & ~D
inline constexpr uint32_t SRCINVERT = 0x00660046;  // D = S ^ D
inline constexpr uint32_t SRCAND = 0x008800C6;     // D = S & D
inline constexpr uint32_t SRCPAINT = 0x00EE0086;   // D = S | D
inline constexpr uint32_t NOTSRCCOPY = 0x00330008; // D = ~S
inline constexpr uint32_t PATCOPY = 0x00F00021;    // D = brush
inline constexpr uint32_t BLACKNESS = 0x00000042;
inline constexpr uint32_t WHITENESS = 0x00FF0062;

enum class BrushStyle { Solid, Clear };

// Colours are 0xRRGGBB, as on the canvases.
inline constexpr uint32_t clBlack = 0x000000;
inline constexpr uint32_t clWhite = 0xFFFFFF;
inline constexpr uint32_t clRed = 0xFF0000;
inline constexpr uint32_t clYellow = 0xFFFF00;

class Surface {
public:
    Surface() = default;
    // Initially white, like a fresh canvas bitmap. RowLength (at least Width) is how many pixels a
    // stored row takes: surfaces of one row length copy whole fields as one block.
    Surface(int Width, int Height, int RowLength = 0);
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;
    // A surface moved from is left empty (0 x 0), never with a size and no pixels.
    Surface(Surface&& Other) noexcept;
    Surface& operator=(Surface&& Other) noexcept;

    int Width() const { return W; }
    int Height() const { return H; }
    int RowLength() const { return L; }
    // Rows of Width() pixels, RowLength() apart, 0xffRRGGBB. The colour is the low 24 bits; every
    // operation keeps the top byte at 0xff, so the buffer is always a valid QImage::Format_RGB32
    // picture.
    uint32_t* Bits() { return Pixels.data(); }
    const uint32_t* Bits() const { return Pixels.data(); }
    uint32_t PixelAt(int X, int Y) const { return Pixels[size_t(Y) * size_t(L) + size_t(X)]; }

    // A Format_RGB32 image over Bits(), no copy. The const view is read-only (writing to it
    // detaches); the other one writes through to this surface. Valid while the surface lives
    // and is not resized or assigned.
    QImage View() const;
    QImage View();

    // Replace the picture by a stored BMP file, converted to this format (a 1-bit mask's black
    // becomes 0xff000000, its white 0xffffffff). False, and the surface unchanged, if it cannot be
    // read.
    bool Load(const QString& Path);

    // Settable properties that stay set, with the defaults of a fresh canvas.
    uint32_t CopyMode = SRCCOPY;
    uint32_t BrushColor = clWhite;
    BrushStyle BrushKind = BrushStyle::Solid;
    uint32_t PenColor = clBlack; // the pen is always one pixel wide
    int FontSize = 8;            // points, at 96 dots per inch
    uint32_t FontColor = clBlack;
    bool FontBold = false;

    // Copies SourceRect of Source into Dest with CopyMode. When the sizes differ, rows and columns
    // dropped by a shrink are ANDed with the kept ones (black wins); an enlargement repeats them.
    // Pixels whose destination or source lies outside its bitmap are left alone. Empty or inverted
    // rectangles copy nothing. A copy within one surface reads it as it was before (and, unlike
    // the others, allocates).
    void CopyRect(Rect Dest, const Surface& Source, Rect SourceRect);
    // The same copy, writing only the destination pixels inside Within: each gets what the whole
    // copy gives it, so a picture can be brought up to date a part at a time.
    void CopyRect(Rect Dest, const Surface& Source, Rect SourceRect, Rect Within);

    // The mask technique's stamp: Mask copied into Dest with SRCERASE, then Sprite with
    // SRCINVERT, both from SourceRect, leaving CopyMode at SRCINVERT as the second copy does. One
    // to one it is a single pass over Dest (D = sprite ^ (mask & ~D)); otherwise the two copies.
    void StampThroughMask(Rect Dest, const Surface& Mask, const Surface& Sprite, Rect SourceRect);

    // The ellipse inscribed in the box (right and bottom exclusive), filled with the brush unless
    // it is Clear, outlined one pixel wide with the pen.
    void Ellipse(int X1, int Y1, int X2, int Y2);

    // Text with its top-left corner at (X, Y) in the current font, on an opaque box of the brush
    // colour covering the character cells (unless the brush is Clear). Fonts need a
    // QGuiApplication: without one nothing is drawn and the extent is empty.
    void TextOut(int X, int Y, std::string_view Utf8Text);

    // The font TextOut uses, and the box it covers at (0, 0).
    QFont CurrentFont() const;
    Rect TextExtent(std::string_view Utf8Text) const;

private:
    int W = 0;
    int H = 0;
    int L = 0;
    std::vector<uint32_t> Pixels;
};

// What a raster operation makes of one pixel (colour bits; the top byte comes out 0xff).
uint32_t ApplyRop(uint32_t Rop, uint32_t Pattern, uint32_t Source, uint32_t Dest);

// Chooses the wide (AVX2) copy kernels where the processor has them, or the baseline ones;
// both give the same pixels. Returns whether the wide ones are in use. For tests and measurements.
bool UseWideKernels(bool On);
