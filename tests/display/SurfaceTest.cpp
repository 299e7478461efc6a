// SPDX-License-Identifier: GPL-3.0-or-later
// The surface on pixels: raster operations, the mask technique, the stretch, clipping, the
// ellipse, and pictures converted when loaded.
#include "Surface.h"

#include "Fixtures.h"
#include "KernelMain.h"

#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace Fixture;

namespace {

// ---------------------------------------------------------------------------------------------
// Raster operations, on a row of pixel pairs long enough to go through the wide and the narrow
// paths of the copy.

struct RopCase {
    // Shown in failure messages and used as the suffix of the generated test name, so it may hold
    // only letters, digits and underscores and must be unique in the table.
    const char* Name;
    // Full raster operation code as CopyRect takes it through CopyMode.
    uint32_t Rop;
    // The P operand, in the same channel order as the pixels: brush 0x336699 under PATCOPY must
    // give 0xff336699. Operations that do not involve P pass 0.
    uint32_t Brush;
    // Expected colour bits for each (source, destination) pair of RopPairs, in order.
    std::vector<uint32_t> Expected;
};

// Source and destination pixel before the copy, both with the top byte set as in a real surface.
struct Pair {
    uint32_t S, D;
};

// The order is part of the table below: Expected[i] belongs to RopPairs[i]. Adding or moving a
// pair means changing every Expected list, including the two filled with a literal count of 9,
// because the tests index Expected without checking its size.
const std::vector<Pair> RopPairs = {
    {0xff000000, 0xff123456},                           // black source
    {0xffffffff, 0xff123456},                           // white source
    {0xff0f0f0f, 0xff00ff00}, {0xfffffcff, 0xffffffff}, // the sprite's near-white over white
    {0xff808080, 0xff808080},                           // equal
    {0xffa5a5a5, 0xff5a5a5a},                           // complementary
    {0xff000000, 0xff000000}, {0xffffffff, 0xffffffff}, {0xff123456, 0xff654321},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of a
// dump of the struct's bytes.
void PrintTo(const RopCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class RopTest : public ::testing::TestWithParam<RopCase> {};

// The expected values are worked out per pixel, so a wrong result in a single column points at the
// path that handled it. For SRCERASE pair 1, 0xffffff & ~0x123456 gives 0xedcba9, and the top byte
// is then forced to 0xff.
TEST_P(RopTest, OneToOneCopyAppliesTheOperationBitwise) {
    const RopCase& Case = GetParam();
    const int N = int(RopPairs.size());
    Surface Source(N, 1), Dest(N, 1);
    for (int i = 0; i < N; ++i) {
        Source.Bits()[i] = RopPairs[i].S;
        Dest.Bits()[i] = RopPairs[i].D;
    }
    Dest.CopyMode = Case.Rop;
    Dest.BrushColor = Case.Brush;
    // Both rectangles have the same size, which keeps this copy free of any stretching.
    Dest.CopyRect({0, 0, N, 1}, Source, {0, 0, N, 1});
    for (int i = 0; i < N; ++i)
        EXPECT_EQ(Dest.PixelAt(i, 0), 0xff000000u | Case.Expected[i])
            << Case.Name << " pair " << i << std::hex << " S=" << RopPairs[i].S
            << " D=" << RopPairs[i].D;
}

// Destination column i reads source column i / 2, so columns 4 and 5 both show pair 2. Magnifying
// combines no source pixels, hence the one-to-one results still hold.
TEST_P(RopTest, StretchedCopyAppliesTheSameOperation) {
    // Doubling every column repeats each source pixel over two destination pixels.
    const RopCase& Case = GetParam();
    const int N = int(RopPairs.size());
    Surface Source(N, 1), Dest(2 * N, 1);
    for (int i = 0; i < N; ++i) {
        Source.Bits()[i] = RopPairs[i].S;
        // Both halves of a doubled column start from the same D, otherwise one expected value
        // could not serve for the two.
        Dest.Bits()[2 * i] = Dest.Bits()[2 * i + 1] = RopPairs[i].D;
    }
    Dest.CopyMode = Case.Rop;
    Dest.BrushColor = Case.Brush;
    Dest.CopyRect({0, 0, 2 * N, 1}, Source, {0, 0, N, 1});
    for (int i = 0; i < 2 * N; ++i)
        EXPECT_EQ(Dest.PixelAt(i, 0), 0xff000000u | Case.Expected[i / 2]) << Case.Name << " " << i;
}

// Checks the single-pixel function directly against the same table, so that a mismatch in the copy
// tests can be told apart from a wrong definition of the operation.
TEST_P(RopTest, ApplyRopAgreesWithTheCopy) {
    const RopCase& Case = GetParam();
    for (size_t i = 0; i < RopPairs.size(); ++i)
        EXPECT_EQ(ApplyRop(Case.Rop, Case.Brush, RopPairs[i].S, RopPairs[i].D),
                  0xff000000u | Case.Expected[i])
            << Case.Name << " " << i;
}

// In a raster operation code bits 16 to 23 are a truth table, indexed by P * 4 + S * 2 + D. For
// 0x005A0049 the byte 0x5A has bits 1, 3, 4 and 6 set, exactly the rows where P and D differ. With
// brush 0x00ff00 and D 0x123456 the result is therefore 0x12cb56.
INSTANTIATE_TEST_SUITE_P(
    Table, RopTest,
    ::testing::Values(
        RopCase{"SRCCOPY",
                SRCCOPY,
                0,
                {0x000000, 0xffffff, 0x0f0f0f, 0xfffcff, 0x808080, 0xa5a5a5, 0x000000, 0xffffff,
                 0x123456}},
        RopCase{"SRCERASE",
                SRCERASE,
                0, // S & ~D
                {0x000000, 0xedcba9, 0x0f000f, 0x000000, 0x000000, 0xa5a5a5, 0x000000, 0x000000,
                 0x123456}},
        RopCase{"SRCINVERT",
                SRCINVERT,
                0, // S ^ D
                {0x123456, 0xedcba9, 0x0ff00f, 0x000300, 0x000000, 0xffffff, 0x000000, 0x000000,
                 0x777777}},
        RopCase{"SRCAND",
                SRCAND,
                0,
                {0x000000, 0x123456, 0x000f00, 0xfffcff, 0x808080, 0x000000, 0x000000, 0xffffff,
                 0x000000 | (0x123456 & 0x654321)}},
        RopCase{"SRCPAINT",
                SRCPAINT,
                0,
                {0x123456, 0xffffff, 0x0fff0f, 0xffffff, 0x808080, 0xffffff, 0x000000, 0xffffff,
                 0x123456 | 0x654321}},
        RopCase{"NOTSRCCOPY",
                NOTSRCCOPY,
                0,
                {0xffffff, 0x000000, 0xf0f0f0, 0x000300, 0x7f7f7f, 0x5a5a5a, 0xffffff, 0x000000,
                 0xedcba9}},
        RopCase{"PATCOPY",
                PATCOPY,
                0x336699,
                {0x336699, 0x336699, 0x336699, 0x336699, 0x336699, 0x336699, 0x336699, 0x336699,
                 0x336699}},
        RopCase{"BLACKNESS", BLACKNESS, 0, std::vector<uint32_t>(9, 0x000000)},
        RopCase{"WHITENESS", WHITENESS, 0, std::vector<uint32_t>(9, 0xffffff)},
        // No fast path: PATINVERT (P ^ D) and DSTINVERT (~D) come from the truth table.
        RopCase{"PATINVERT",
                0x005A0049,
                0x00ff00,
                {0x12cb56, 0x12cb56, 0x000000, 0xff00ff, 0x807f80, 0x5aa55a, 0x00ff00, 0xff00ff,
                 0x65bc21}},
        RopCase{"DSTINVERT",
                0x00550009,
                0,
                {0xedcba9, 0xedcba9, 0xff00ff, 0x000000, 0x7f7f7f, 0xa5a5a5, 0xffffff, 0x000000,
                 0x9abcde}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------------------------
// The mask technique on a 3 x 3 fixture: mask SRCERASE, then sprite SRCINVERT, same rectangle.

TEST(MaskTechnique, WhiteLeavesTheGroundBlackShowsTheSpriteNearWhiteFlipsLowBits) {
    const uint32_t Mole = 0xff8a5a2b;
    // The lowest channel value here is 0xf1, so the complement of a channel is at most 14. That is
    // what makes the limit of 16 below hold.
    const uint32_t NearWhite[] = {0xfffffcff, 0xfff1f1f1, 0xfffefdfc, 0xfff1fff5};
    // New surfaces are white, so only the pixels that differ from white have to be set.
    Surface Mask(3, 3), Sprite(3, 3);
    // Centre: the mole. Corners: white sprite. Edges: near-white sprite. Mask white but centre.
    const int EdgeIndex[] = {1, 3, 5, 7};
    // Index 4 is row 1, column 1 of a 3 x 3 surface.
    Mask.Bits()[4] = Black;
    Sprite.Bits()[4] = Mole;
    for (int k = 0; k < 4; ++k)
        Sprite.Bits()[EdgeIndex[k]] = NearWhite[k];

    // A ground of noise makes a pixel that was overwritten and one that was restored tell apart,
    // which a plain colour could hide.
    Surface Field = NoiseSurface(7, 7, 3);
    const Surface Before = Field;
    // The mask has to go first. M & ~D leaves ~D under white and 0 under black; the following XOR
    // with S then gives D where S is white and S itself over the 0. In the reverse order the black
    // centre of the mask would wipe out the sprite.
    Field.CopyMode = SRCERASE;
    Field.CopyRect({2, 2, 5, 5}, Mask, {0, 0, 3, 3});
    Field.CopyMode = SRCINVERT;
    Field.CopyRect({2, 2, 5, 5}, Sprite, {0, 0, 3, 3});

    EXPECT_EQ(Field.PixelAt(3, 3), Mole);
    // Indices of the 3 x 3 block are turned into field positions by i % 3 and i / 3, offset by the
    // rectangle's corner at 2, 2. Index 6 is thus x 2, y 4.
    for (int i : {0, 2, 6, 8})
        EXPECT_EQ(Field.PixelAt(2 + i % 3, 2 + i / 3), Before.PixelAt(2 + i % 3, 2 + i / 3))
            << "white corner " << i;
    for (int k = 0; k < 4; ++k) {
        const int x = 2 + EdgeIndex[k] % 3, y = 2 + EdgeIndex[k] / 3;
        const uint32_t Flipped = Field.PixelAt(x, y) ^ Before.PixelAt(x, y);
        // Under a white mask the two steps give ~D ^ S, which equals D ^ ~S, so the bits that
        // change are the zero bits of the sprite. Sprite 0xfffffcff flips 0x000300.
        EXPECT_EQ(Flipped, ~NearWhite[k] & 0x00ffffffu) << "edge " << k;
        for (int Shift : {0, 8, 16}) // each channel moves by no more than 15
            EXPECT_LT((Flipped >> Shift) & 0xff, 16u) << "edge " << k;
    }
    // Outside the rectangle nothing moves.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (x < 2 || x > 4 || y < 2 || y > 4) {
                EXPECT_EQ(Field.PixelAt(x, y), Before.PixelAt(x, y));
            }
}

// The stamp in one call against the two copies it stands for, one to one and stretched, inside
// the bitmaps and across their edges, with whichever kernels the run uses.
TEST(MaskTechnique, OneStampGivesThePixelsOfTheTwoCopies) {
    // A fixed seed makes a failing case number repeatable. The order of the Next calls belongs to
    // the sequence: adding or moving one changes all the cases after it.
    uint32_t Seed = 2026;
    auto Next = [&](int Below) {
        Seed = Seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after very few steps, so they are shifted away
        // before the remainder is taken.
        return int((Seed >> 8) % uint32_t(Below));
    };
    // Noise in the mask as well as the sprite tests the formula (M & ~D) ^ S on arbitrary bits,
    // not just on black and white masks.
    const Surface Mask = NoiseSurface(60, 61, 5), Sprite = NoiseSurface(60, 61, 6);
    for (int Case = 0; Case < 300; ++Case) {
        // Left runs from -20 to 79 and top from -15 to 54 on a 90 x 60 surface, so rectangles hang
        // over the edges and some miss the surface altogether. The 1 + in the sizes keeps them
        // from being empty.
        const int DL = Next(100) - 20, DT = Next(70) - 15;
        const Rect D{DL, DT, DL + 1 + Next(80), DT + 1 + Next(60)};
        const int SL = Next(70) - 5, ST = Next(70) - 5;
        // Two cases in three keep the destination's size and copy one to one; those with Case
        // divisible by 3 draw an independent source size and stretch.
        const Rect S = Case % 3 ? Rect{SL, ST, SL + (D.Right - D.Left), ST + (D.Bottom - D.Top)}
                                : Rect{SL, ST, SL + 1 + Next(60), ST + 1 + Next(60)};
        // Both start from the same noise, so pixels the stamp must leave alone are compared too.
        Surface TwoCopies = NoiseSurface(90, 60, uint32_t(Case)), OneStamp = TwoCopies;
        TwoCopies.CopyMode = SRCERASE;
        TwoCopies.CopyRect(D, Mask, S);
        TwoCopies.CopyMode = SRCINVERT;
        TwoCopies.CopyRect(D, Sprite, S);
        OneStamp.StampThroughMask(D, Mask, Sprite, S);
        ASSERT_TRUE(std::equal(TwoCopies.Bits(), TwoCopies.Bits() + 90 * 60, OneStamp.Bits()))
            << "case " << Case;
        // The stamp must also leave the object's state as the two copies would, with the mode of
        // the second one still set.
        ASSERT_EQ(OneStamp.CopyMode, SRCINVERT);
    }
}

// ---------------------------------------------------------------------------------------------
// The stretch.

TEST(Stretch, SixtyBySixtyIntoEightyByTwentyAndsRowsAndRepeatsEveryThirdColumn) {
    const Surface Source = NoiseSurface(60, 60, 11);
    Surface Dest(100, 40);
    // Relies on the copy mode of a new surface being a plain copy. Rows shrink from 60 to 20 while
    // columns grow from 60 to 80, so both rules of the stretch apply in one call.
    Dest.CopyRect({5, 7, 85, 27}, Source, {0, 0, 60, 60});

    // Columns of the source for the 80 destination columns: 0 0 1 2, 3 3 4 5, ...
    std::vector<int> Column;
    // Column i comes from i * 60 / 80 rounded down: 0, 0.75, 1.5 and 2.25 give 0, 0, 1, 2, and the
    // pattern advances by 3 source columns for every 4 destination columns.
    for (int k = 0; k < 20; ++k)
        for (int c : {3 * k, 3 * k, 3 * k + 1, 3 * k + 2})
            Column.push_back(c);
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 80; ++i) {
            const int c = Column[i];
            // In the shrinking direction no row is dropped: the three source rows behind a
            // destination row are combined with AND. In the growing direction a single column is
            // used.
            const uint32_t Expected = Source.PixelAt(c, 3 * j) & Source.PixelAt(c, 3 * j + 1) &
                                      Source.PixelAt(c, 3 * j + 2);
            ASSERT_EQ(Dest.PixelAt(5 + i, 7 + j), Expected) << "row " << j << " column " << i;
        }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            if (x < 5 || x >= 85 || y < 7 || y >= 27) {
                ASSERT_EQ(Dest.PixelAt(x, y), White) << x << "," << y;
            }
}

TEST(Stretch, BlackWinsInAShrink) {
    // One black pixel in a white 4 x 4 block is enough to make its 1 x 1 shrink black.
    Surface Source(8, 8);
    // Row 3, column 2 lies in the upper left 4 x 4 block, since 3 / 4 and 2 / 4 are both 0, so
    // only destination pixel 0, 0 may turn black.
    Source.Bits()[3 * 8 + 2] = Black;
    Surface Dest(2, 2);
    Dest.CopyRect({0, 0, 2, 2}, Source, {0, 0, 8, 8});
    EXPECT_EQ(Dest.PixelAt(0, 0), Black);
    EXPECT_EQ(Dest.PixelAt(1, 0), White);
    EXPECT_EQ(Dest.PixelAt(0, 1), White);
    EXPECT_EQ(Dest.PixelAt(1, 1), White);
}

// ---------------------------------------------------------------------------------------------
// Clipping at every edge of both bitmaps. The reference maps each destination pixel on its own.

struct ClipCase {
    const char* Name;
    // Right and bottom are exclusive. The rectangles are given unclipped and may reach beyond
    // their bitmaps.
    Rect Dest, Source;
};

void PrintTo(const ClipCase& Case, std::ostream* Out) {
    *Out << Case.Name << ": " << testing::PrintToString(Case.Dest) << " from "
         << testing::PrintToString(Case.Source);
}

class ClipTest : public ::testing::TestWithParam<ClipCase> {};

// The reference is deliberately slow and simple: it visits all destination pixels and looks up
// their source block, with no clipped rectangle computed in advance that could share a mistake
// with CopyRect.
TEST_P(ClipTest, PixelsOutsideEitherBitmapAreLeftAlone) {
    const ClipCase& Case = GetParam();
    const Surface Source = NoiseSurface(20, 15, 5);
    const Surface Before = NoiseSurface(24, 18, 6);
    Surface Dest = Before;
    Dest.CopyRect(Case.Dest, Source, Case.Source);

    // The scale comes from the full rectangles, before clipping. Taking it from the clipped parts
    // would shift and resize the picture at an edge.
    const int DW = Case.Dest.Right - Case.Dest.Left, DH = Case.Dest.Bottom - Case.Dest.Top;
    const int SW = Case.Source.Right - Case.Source.Left, SH = Case.Source.Bottom - Case.Source.Top;
    for (int y = 0; y < Dest.Height(); ++y)
        for (int x = 0; x < Dest.Width(); ++x) {
            const int i = x - Case.Dest.Left, j = y - Case.Dest.Top;
            uint32_t Expected = Before.PixelAt(x, y);
            // i and j are offsets within the unclipped rectangle. A destination pixel outside it
            // keeps its old value.
            if (i >= 0 && i < DW && j >= 0 && j < DH) {
                // Equal sizes map one to one; these cases double or halve otherwise.
                int C0 = i * SW / DW, C1 = std::max(C0 + 1, (i + 1) * SW / DW);
                // The block is half open and at least one pixel long. Doubling 10 to 20, offset 2
                // gives 1 and max(2, 1), so just pixel 1; halving 60 to 30, offset 1 gives pixels
                // 2 and 3.
                int R0 = j * SH / DH, R1 = std::max(R0 + 1, (j + 1) * SH / DH);
                // The source origin is added only after the divisions. Integer division rounds
                // toward zero, so dividing negative coordinates would round the wrong way.
                C0 += Case.Source.Left, C1 += Case.Source.Left;
                R0 += Case.Source.Top, R1 += Case.Source.Top;
                // White has all bits set and so does not affect the AND. It also means that an
                // empty block would look white, which is why Any is tracked separately.
                uint32_t Block = White;
                bool Any = false;
                // A block that is partly outside the source is made from its inside pixels only.
                // In halve_source_edges the first destination column covers source columns -1 and
                // 0, and column 0 alone decides.
                for (int r = std::max(R0, 0); r < std::min(R1, Source.Height()); ++r)
                    for (int c = std::max(C0, 0); c < std::min(C1, Source.Width()); ++c) {
                        Block &= Source.PixelAt(c, r);
                        Any = true;
                    }
                // With no source pixel at all the destination is kept, not painted white.
                if (Any)
                    Expected = Block;
            }
            ASSERT_EQ(Dest.PixelAt(x, y), Expected) << Case.Name << " at " << x << "," << y;
        }
}

// The names say which edge is crossed. In dest_outside and source_outside there is nothing to
// copy, so the whole destination must come back unchanged.
INSTANTIATE_TEST_SUITE_P(Edges, ClipTest,
                         ::testing::Values(
                             // One to one.
                             ClipCase{"inside", {2, 3, 12, 9}, {4, 4, 14, 10}},
                             ClipCase{"dest_left", {-4, 3, 6, 9}, {4, 4, 14, 10}},
                             ClipCase{"dest_top", {2, -5, 12, 1}, {4, 4, 14, 10}},
                             ClipCase{"dest_right", {18, 3, 28, 9}, {4, 4, 14, 10}},
                             ClipCase{"dest_bottom", {2, 15, 12, 21}, {4, 4, 14, 10}},
                             ClipCase{"source_left", {2, 3, 12, 9}, {-3, 4, 7, 10}},
                             ClipCase{"source_top", {2, 3, 12, 9}, {4, -2, 14, 4}},
                             ClipCase{"source_right", {2, 3, 12, 9}, {15, 4, 25, 10}},
                             ClipCase{"source_bottom", {2, 3, 12, 9}, {4, 12, 14, 18}},
                             ClipCase{"all_corners", {-2, -2, 26, 20}, {-5, -6, 23, 14}},
                             ClipCase{"dest_outside", {30, 3, 40, 9}, {4, 4, 14, 10}},
                             ClipCase{"source_outside", {2, 3, 12, 9}, {-40, 4, -30, 10}},
                             // Stretched: doubled and halved, off each edge.
                             ClipCase{"double_dest_left_top", {-6, -3, 14, 9}, {2, 2, 12, 8}},
                             ClipCase{"double_dest_right_bottom", {14, 10, 34, 22}, {2, 2, 12, 8}},
                             ClipCase{"double_source_left_top", {2, 2, 22, 14}, {-3, -2, 7, 4}},
                             ClipCase{
                                 "double_source_right_bottom", {2, 2, 22, 14}, {15, 11, 25, 17}},
                             ClipCase{"halve_dest_edges", {-3, -2, 27, 20}, {-4, -4, 56, 40}},
                             ClipCase{"halve_source_edges", {1, 1, 11, 8}, {-1, -1, 19, 13}},
                             ClipCase{"odd_shrink", {3, 2, 10, 7}, {-2, 0, 19, 15}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The cases are a destination without width, a source without width, a destination inverted
// sideways and a source inverted both ways. An inverted rectangle is not taken as a request to
// mirror, and a zero size must not reach a division.
TEST(CopyRect, EmptyOrInvertedRectanglesCopyNothing) {
    const Surface Source = NoiseSurface(10, 10, 1);
    const Rect Cases[][2] = {
        {{2, 2, 2, 6}, {0, 0, 4, 4}},
        {{2, 2, 6, 6}, {0, 0, 0, 4}},
        {{6, 2, 2, 6}, {0, 0, 4, 4}},
        {{2, 2, 6, 6}, {4, 4, 0, 0}},
    };
    for (const auto& Case : Cases) {
        Surface Dest(10, 10);
        Dest.CopyRect(Case[0], Source, Case[1]);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(Dest.Bits()[i], White);
    }
}

TEST(CopyRect, WithinOneSurfaceReadsThePictureAsItWas) {
    Surface S = NoiseSurface(12, 4, 8);
    const Surface Before = S;
    // Copying left to right in place would spread the first columns: column 4 would read column 2
    // after it had already been replaced by column 0.
    S.CopyRect({2, 0, 12, 4}, S, {0, 0, 10, 4}); // overlapping, to the right
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(S.PixelAt(x, y), Before.PixelAt(x < 2 ? x : x - 2, y)) << x << "," << y;
}

// The field's buffers keep longer rows than they are wide, so that a whole-field copy is one
// block; what shows must be exactly what plain surfaces give, for every rectangle and mode.
TEST(CopyRect, LongRowsGiveTheSamePixelsAsPlainOnes) {
    const Surface Source = NoiseSurface(16, 6, 3); // as wide as the long rows below
    // Source and long rows both measure 16 pixels, so full-width cases can be handled as a block.
    // The others must still step row by row, and the clipped one must leave the last destination
    // row alone, because source row 6 does not exist.
    const Rect Cases[][2] = {
        {{0, 0, 12, 5}, {0, 0, 12, 5}},  // the whole field: one block
        {{0, 1, 12, 4}, {2, 0, 14, 3}},  // whole rows from an offset source
        {{0, 0, 12, 5}, {0, 2, 12, 7}},  // clipped at the source's bottom
        {{3, 1, 9, 4}, {0, 0, 6, 3}},    // part of each row
        {{0, 0, 12, 5}, {0, 0, 24, 10}}, // a stretch
    };
    for (const uint32_t Mode : {SRCCOPY, SRCERASE, SRCINVERT}) {
        for (const auto& [Dest, From] : Cases) {
            Surface Plain = NoiseSurface(12, 5, 9);
            // The third argument is the row length in pixels: 12 are visible and 4 more pad the
            // row in memory.
            Surface Long(12, 5, 16);
            // Copied pixel by pixel because the two buffers have different row lengths; pixel x, y
            // of the long one is at y * 16 + x.
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 12; ++x)
                    Long.Bits()[y * 16 + x] = Plain.PixelAt(x, y);
            Plain.CopyMode = Long.CopyMode = Mode;
            Plain.CopyRect(Dest, Source, From);
            Long.CopyRect(Dest, Source, From);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 12; ++x)
                    ASSERT_EQ(Long.PixelAt(x, y), Plain.PixelAt(x, y))
                        << std::hex << Mode << " at " << std::dec << x << "," << y << " for "
                        << Dest.Left << "," << Dest.Top << "," << Dest.Right << "," << Dest.Bottom;
            // The copy must not replace the buffer by one with short rows, and the view has to
            // report the long rows to Qt, which finds the next line by this value.
            ASSERT_EQ(Long.View().bytesPerLine(), 16 * 4);
        }
    }
}

// Covers both move construction and move assignment. The size must go to zero along with the
// pixels, or the old object would still claim 5 x 5 pixels it no longer has.
TEST(SurfaceBuffer, AMovedFromSurfaceIsEmpty) {
    Surface A(5, 5);
    Surface B = std::move(A);
    EXPECT_EQ(A.Width(), 0);
    EXPECT_EQ(A.Height(), 0);
    EXPECT_EQ(B.Width(), 5);
    Surface C(2, 2);
    C = std::move(B);
    EXPECT_EQ(B.Width(), 0);
    // Position 4, 4 exists only if C took over the 5 x 5 size in place of its own 2 x 2.
    EXPECT_EQ(C.PixelAt(4, 4), White);
}

TEST(CopyRect, HugeCoordinatesStayInsideTheBitmaps) {
    const Surface Source = NoiseSurface(10, 10, 1);
    Surface Dest(10, 10);
    // Fits in an int, but the width from -Big to Big is 4000000000, which does not. Sizes and
    // products of such rectangles need a wider type.
    const int Big = 2000000000;
    Dest.CopyRect({-Big, -Big, Big, Big}, Source, {0, 0, 10, 10});
    Dest.CopyRect({0, 0, 10, 10}, Source, {-Big, -Big, Big, Big});
    // Equal huge sizes on both sides, so this one is a one-to-one copy where the first two
    // stretch. The test checks that the calls return, not which pixels they produce.
    Dest.CopyRect({-Big, 0, Big, 10}, Source, {-Big, 0, Big, 10});
    SUCCEED();
}

// ---------------------------------------------------------------------------------------------
// Ellipse.

Surface DrawEllipse(int W, int H, Rect Box, uint32_t Brush, uint32_t Pen,
                    BrushStyle Kind = BrushStyle::Solid) {
    Surface S(W, H);
    // Colours are passed without the top byte; the surface starts white, so whatever the ellipse
    // does not paint stays White.
    S.BrushColor = Brush;
    S.PenColor = Pen;
    S.BrushKind = Kind;
    S.Ellipse(Box.Left, Box.Top, Box.Right, Box.Bottom);
    return S;
}

TEST(Ellipse, TheBoxRightAndBottomAreExclusive) {
    // An 80 x 40 box covers columns 10 to 89 and rows 10 to 49. Its centre falls between pixels,
    // which is why there are two middle rows and two middle columns.
    const Surface S = DrawEllipse(100, 60, {10, 10, 90, 50}, clBlack, clBlack);
    // Middle rows 29 and 30 reach both sides of the box, middle columns 49 and 50 top and bottom.
    for (int y : {29, 30}) {
        EXPECT_EQ(S.PixelAt(10, y), Black);
        EXPECT_EQ(S.PixelAt(89, y), Black);
        EXPECT_EQ(S.PixelAt(9, y), White);
        EXPECT_EQ(S.PixelAt(90, y), White);
    }
    for (int x : {49, 50}) {
        EXPECT_EQ(S.PixelAt(x, 10), Black);
        EXPECT_EQ(S.PixelAt(x, 49), Black);
        EXPECT_EQ(S.PixelAt(x, 9), White);
        EXPECT_EQ(S.PixelAt(x, 50), White);
    }
    EXPECT_EQ(S.PixelAt(10, 10), White); // corners of the box are outside
    EXPECT_EQ(S.PixelAt(89, 49), White);
}

struct EllipseCase {
    Rect Box;
};

void PrintTo(const EllipseCase& Case, std::ostream* Out) {
    PrintTo(Case.Box, Out);
}

class EllipseShapeTest : public ::testing::TestWithParam<EllipseCase> {};

// Checks properties of the shape instead of a stored picture, so the same test serves for any box
// that fits the 120 x 80 surface.
TEST_P(EllipseShapeTest, SymmetricConvexOutlinedAndOfTheRightArea) {
    const Rect Box = GetParam().Box;
    const uint32_t Brush = 0xff00ff00, Pen = 0xff0000ff;
    const Surface S = DrawEllipse(120, 80, Box, Brush & 0xffffff, Pen & 0xffffff);
    const int W = Box.Right - Box.Left, H = Box.Bottom - Box.Top;
    // Positions off the surface count as outside, so a box that touches the surface's edge still
    // has a border there.
    auto Inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < S.Width() && y < S.Height() && S.PixelAt(x, y) != White;
    };
    int Area = 0;
    for (int y = 0; y < S.Height(); ++y) {
        int Runs = 0;
        for (int x = 0; x < S.Width(); ++x) {
            const uint32_t P = S.PixelAt(x, y);
            ASSERT_TRUE(P == White || P == Brush || P == Pen) << x << "," << y;
            if (P == White)
                continue;
            ++Area;
            // A painted pixel whose left neighbour is not painted starts a run. More than one run
            // in a row would mean a gap or a dent in the outline.
            if (!Inside(x - 1, y))
                ++Runs;
            ASSERT_TRUE(x >= Box.Left && x < Box.Right && y >= Box.Top && y < Box.Bottom);
            // Mirror images across both axes of the box.
            ASSERT_EQ(P, S.PixelAt(Box.Left + Box.Right - 1 - x, y));
            // Right and bottom are exclusive, hence the - 1: in a box from 20 to 60, row 20
            // mirrors to row 59.
            ASSERT_EQ(P, S.PixelAt(x, Box.Top + Box.Bottom - 1 - y));
            // The pen is one pixel wide: a painted pixel has the pen colour exactly when one of
            // its four direct neighbours is unpainted. Diagonal neighbours do not count.
            const bool Border =
                !Inside(x - 1, y) || !Inside(x + 1, y) || !Inside(x, y - 1) || !Inside(x, y + 1);
            ASSERT_EQ(P, Border ? Pen : Brush) << x << "," << y;
        }
        ASSERT_LE(Runs, 1) << "row " << y;
    }
    // For 80 x 40 the ideal area is about 2513 and the tolerance about 74. The term based on the
    // box's perimeter matters for small boxes: at 1 x 1 the ideal is 0.785, and one painted pixel
    // passes only because of the extra 0.4.
    const double Expected = std::numbers::pi * W * H / 4;
    EXPECT_NEAR(Area, Expected, 0.02 * Expected + 2 * (W + H) * 0.1);
}

// Besides an ordinary box these are a single pixel, a narrow one of 3 x 20, one filling the whole
// surface and one with odd sides, 41 x 17.
INSTANTIATE_TEST_SUITE_P(Boxes, EllipseShapeTest,
                         ::testing::Values(EllipseCase{{20, 20, 100, 60}},
                                           EllipseCase{{5, 5, 6, 6}}, EllipseCase{{10, 10, 13, 30}},
                                           EllipseCase{{0, 0, 120, 80}},
                                           EllipseCase{{30, 30, 71, 47}}),
                         [](const auto& Info) {
                             // Builds names such as 80x40_At20_20. A box with a negative
                             // coordinate would put a minus sign in the name, which GoogleTest
                             // does not accept.
                             const Rect& B = Info.param.Box;
                             return std::to_string(B.Right - B.Left) + "x" +
                                    std::to_string(B.Bottom - B.Top) + "_At" +
                                    std::to_string(B.Left) + "_" + std::to_string(B.Top);
                         });

TEST(Ellipse, ClearBrushOnlyOutlines) {
    // The brush colour is black as well, so a fill that ignored the style would show at the
    // centre.
    const Surface S = DrawEllipse(100, 60, {10, 10, 90, 50}, clBlack, clBlack, BrushStyle::Clear);
    EXPECT_EQ(S.PixelAt(50, 30), White);
    EXPECT_EQ(S.PixelAt(10, 30), Black);
    EXPECT_EQ(S.PixelAt(50, 10), Black);
}

TEST(Ellipse, ClippedEllipseIsThePartOfTheWholeOne) {
    // The same ellipse drawn on a large surface and across each edge of a small one.
    const Surface Whole = DrawEllipse(200, 120, {60, 40, 140, 80}, 0x804020, 0x102030);
    // The first window lies within the ellipse's box on all sides, the second cuts its upper left
    // part and the third its lower right.
    for (const Rect Window :
         {Rect{80, 50, 130, 70}, Rect{50, 30, 100, 60}, Rect{110, 60, 190, 100}}) {
        const int W = Window.Right - Window.Left, H = Window.Bottom - Window.Top;
        // The box is moved by the window's origin: for the first window it becomes -20, -10, 60,
        // 30 on a 50 x 20 surface. The border must follow the whole ellipse and not run along the
        // cut.
        const Surface Part = DrawEllipse(
            W, H, {60 - Window.Left, 40 - Window.Top, 140 - Window.Left, 80 - Window.Top}, 0x804020,
            0x102030);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(Part.PixelAt(x, y), Whole.PixelAt(Window.Left + x, Window.Top + y));
    }
}

// Unlike CopyRect, the ellipse accepts its corners in swapped order. A box without width paints
// nothing, not even an outline.
TEST(Ellipse, InvertedBoxIsNormalisedAndEmptyBoxDrawsNothing) {
    const Surface A = DrawEllipse(50, 30, {5, 5, 45, 25}, clBlack, clBlack);
    const Surface B = DrawEllipse(50, 30, {45, 25, 5, 5}, clBlack, clBlack);
    EXPECT_TRUE(std::equal(A.Bits(), A.Bits() + 50 * 30, B.Bits()));
    const Surface C = DrawEllipse(50, 30, {5, 5, 5, 25}, clBlack, clBlack);
    EXPECT_TRUE(std::all_of(C.Bits(), C.Bits() + 50 * 30, [](uint32_t P) { return P == White; }));
}

// ---------------------------------------------------------------------------------------------
// Buffer, view and loading.

TEST(SurfaceBuffer, NewSurfaceIsWhiteAndViewSharesThePixels) {
    Surface S(7, 5);
    EXPECT_TRUE(std::all_of(S.Bits(), S.Bits() + 35, [](uint32_t P) { return P == White; }));
    // Picks the const overload of View. Equal addresses below show that the image wraps the
    // surface's memory without copying it, so it is valid only as long as that buffer is.
    const QImage Image = std::as_const(S).View();
    EXPECT_EQ(Image.format(), QImage::Format_RGB32);
    EXPECT_EQ(Image.constBits(), reinterpret_cast<const uchar*>(S.Bits()));
    // Written after the view was made, so reading it through the image proves that the pixels are
    // shared.
    S.Bits()[2 * 7 + 3] = 0xff123456;
    EXPECT_EQ(Image.pixel(3, 2), 0xff123456u);
    QImage Writable = S.View();
    // The same in the other direction: a write through the image from the non-const overload has
    // to arrive in the surface.
    Writable.setPixel(1, 1, 0xff654321);
    EXPECT_EQ(S.PixelAt(1, 1), 0xff654321u);
}

// XOR of two pixels with top byte 0xff gives 0 there, and so does S & ~D, so the copy has to put
// the byte back after these operations. Comparisons of whole pixels elsewhere in the tests depend
// on it.
TEST(SurfaceBuffer, ResultsKeepTheTopByteSet) {
    Surface Source = NoiseSurface(13, 3, 2), Dest = NoiseSurface(13, 3, 4);
    for (uint32_t Mode : {SRCERASE, SRCINVERT, SRCAND, NOTSRCCOPY, BLACKNESS, 0x005A0049u}) {
        Dest.CopyMode = Mode;
        Dest.CopyRect({0, 0, 13, 3}, Source, {0, 0, 13, 3});
        // A shrink by 2 across and 3 down whose source rectangle runs past the bitmap, so the
        // stretching path and clipping are covered too. Dest is not reset between modes; the next
        // one starts from this result.
        Dest.CopyRect({0, 0, 13, 3}, Source, {0, 0, 26, 9});
        for (int i = 0; i < 39; ++i)
            ASSERT_EQ(Dest.Bits()[i] >> 24, 0xffu) << std::hex << Mode;
    }
}

TEST(SurfaceLoad, PicturesAreConvertedToThirtyTwoBits) {
    QTemporaryDir Dir;
    // The rest of the test writes into this directory, so there is no point in going on without
    // it. It is removed when Dir goes out of scope.
    ASSERT_TRUE(Dir.isValid());

    // A 1-bit mask: black is all zero colour bits, white all ones.
    QImage Mono(5, 3, QImage::Format_Mono);
    // Index 0 is black and 1 white, so fill(1) makes the picture white and the single 0 sets one
    // black pixel.
    Mono.setColorTable({0xff000000, 0xffffffff});
    Mono.fill(1);
    Mono.setPixel(2, 1, 0);
    const QString MonoPath = Dir.filePath("mask.bmp");
    ASSERT_TRUE(Mono.save(MonoPath, "BMP"));

    // An 8-bit palette picture keeps its colours exactly.
    QImage Indexed(4, 2, QImage::Format_Indexed8);
    Indexed.setColorTable({0xff8b5a2b, 0xff6b8e23, 0xffcd853f});
    // The rows read 0 1 2 0 and 1 2 0 1, which differ, so a picture loaded upside down is noticed.
    // BMP files usually store the bottom row first.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            Indexed.setPixel(x, y, uint((x + y) % 3));
    const QString IndexedPath = Dir.filePath("ground.bmp");
    ASSERT_TRUE(Indexed.save(IndexedPath, "BMP"));

    // Starts without a size and takes it from the picture.
    Surface Mask;
    ASSERT_TRUE(Mask.Load(MonoPath));
    ASSERT_EQ(Mask.Width(), 5);
    ASSERT_EQ(Mask.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Mask.PixelAt(x, y), (x == 2 && y == 1) ? Black : White);

    Surface Ground;
    ASSERT_TRUE(Ground.Load(IndexedPath));
    const uint32_t Colours[] = {0xff8b5a2b, 0xff6b8e23, 0xffcd853f};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Ground.PixelAt(x, y), Colours[(x + y) % 3]);

    // A failed load reports false and leaves the surface's size and pixels as they were.
    Surface Missing(3, 3);
    EXPECT_FALSE(Missing.Load(Dir.filePath("absent.bmp")));
    EXPECT_EQ(Missing.Width(), 3);
    EXPECT_EQ(Missing.PixelAt(1, 1), White);
}

// ---------------------------------------------------------------------------------------------
// The wide kernels against the baseline ones, on many random copies.

TEST(Kernels, WideAndBaselineGiveTheSamePixels) {
    // The call both selects the wide kernels and reports whether they can be used.
    if (!UseWideKernels(true)) {
        // The choice of kernels is shared by the whole process, so even a skipped test has to put
        // back what the run was started with.
        UseWideKernels(!BaselineKernels);
        GTEST_SKIP() << "no wide kernels on this processor";
    }
    uint32_t Seed = 12345;
    auto Next = [&](int Below) {
        Seed = Seed * 1103515245u + 12345u;
        return int((Seed >> 8) % uint32_t(Below));
    };
    // Slightly smaller than the reach of the source rectangles, so many of them run past its
    // edges.
    const Surface Source = NoiseSurface(70, 65, 21);
    // The last mode goes through the truth table and is the one here that uses the brush colour.
    const uint32_t Modes[] = {SRCCOPY, SRCERASE, SRCINVERT, SRCAND, 0x005A0049};
    for (int Case = 0; Case < 400; ++Case) {
        const int DL = Next(90) - 15, DT = Next(60) - 10;
        const Rect D{DL, DT, DL + 1 + Next(90), DT + 1 + Next(40)};
        const int SL = Next(80) - 5, ST = Next(70) - 5;
        // Half the cases copy one to one, the rest stretch.
        const Rect S = Case % 2 ? Rect{SL, ST, SL + 1 + Next(70), ST + 1 + Next(65)}
                                : Rect{SL, ST, SL + (D.Right - D.Left), ST + (D.Bottom - D.Top)};
        const uint32_t Mode = Modes[Next(5)];
        // Two separate surfaces with equal contents, both made from the case number as seed, so
        // differences can come only from the kernels.
        Surface Results[2] = {NoiseSurface(80, 50, uint32_t(Case)),
                              NoiseSurface(80, 50, uint32_t(Case))};
        for (int Wide = 0; Wide < 2; ++Wide) {
            // Switched before the copy in both passes: index 0 is done by the baseline kernels,
            // index 1 by the wide ones.
            UseWideKernels(Wide == 1);
            Results[Wide].CopyMode = Mode;
            Results[Wide].BrushColor = 0x00ff00;
            Results[Wide].CopyRect(D, Source, S);
        }
        ASSERT_TRUE(std::equal(Results[0].Bits(), Results[0].Bits() + 80 * 50, Results[1].Bits()))
            << "case " << Case << std::hex << " mode " << Mode;
    }
    // Later tests in the same process must run with the kernels chosen for the run, not with the
    // last ones used in the loop.
    UseWideKernels(!BaselineKernels);
}

} // namespace
