// SPDX-License-Identifier: GPL-3.0-or-later
// The playfield's compositing on synthetic pictures: the holes, the frame copies and every mole
// state's rectangle.
#include "Playfield.h"

#include "Fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

using namespace Fixture;

namespace {

// A playfield over the synthetic pictures, so every pixel can be traced to its source.
Playfield SyntheticField() {
    Playfield Field;
    Field.Image2 = Ground();
    Field.Image4 = MoleSprite();
    Field.Image5 = MoleMask();
    // A round takes the mole as it is when it starts.
    Field.ReadyFrameBuffers();
    return Field;
}

bool SameSurface(const Surface& A, const Surface& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height())
        return false;
    for (int y = 0; y < A.Height(); ++y) {
        const uint32_t* RowA = A.Bits() + size_t(y) * A.RowLength();
        if (!std::equal(RowA, RowA + A.Width(), B.Bits() + size_t(y) * B.RowLength()))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// DrawMole, one table for every state: the destination rectangle, and how the sprite fills it.

struct MoleCase {
    const char* Name;
    int State;
    int X, Y;
    std::optional<Rect> Dest; // none: the back buffer stays as it was
    bool Squashed = false;    // the 60 x 60 mole in 80 x 20
};

void PrintTo(const MoleCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class DrawMoleTest : public ::testing::TestWithParam<MoleCase> {};

TEST_P(DrawMoleTest, StampsExactlyTheStatesRectangle) {
    const MoleCase& Case = GetParam();
    Playfield Field = SyntheticField();
    Field.RestoreBackBuffer();
    const Surface Before = Field.Image3;
    Field.DrawMole(Case.X, Case.Y, Case.State);

    if (!Case.Dest) {
        EXPECT_TRUE(SameSurface(Field.Image3, Before)) << Case.Name;
        return;
    }
    const Rect D = *Case.Dest;
    for (int y = 0; y < FieldHeight; ++y)
        for (int x = 0; x < FieldWidth; ++x) {
            const uint32_t Ground = Before.PixelAt(x, y);
            const uint32_t Got = Field.Image3.PixelAt(x, y);
            if (x < D.Left || x >= D.Right || y < D.Top || y >= D.Bottom) {
                ASSERT_EQ(Got, Ground) << Case.Name << " outside at " << x << "," << y;
                continue;
            }
            const int i = x - D.Left, j = y - D.Top;
            uint32_t Expected;
            if (!Case.Squashed) {
                // One to one from the sprite's top-left: the mole where the mask is black.
                Expected = MoleAt(i, j) ? SpritePixel(i, j) : Ground;
            } else {
                // Column i of 80 shows source column 3i/4; row j the three rows 3j..3j+2, ANDed.
                const int c = 3 * i / 4;
                const bool Mole = MoleAt(c, 3 * j) || MoleAt(c, 3 * j + 1) || MoleAt(c, 3 * j + 2);
                Expected = Mole ? SpritePixel(c, 3 * j) & SpritePixel(c, 3 * j + 1) &
                                      SpritePixel(c, 3 * j + 2)
                                : Ground;
            }
            ASSERT_EQ(Got, Expected) << Case.Name << " inside at " << i << "," << j;
        }
}

INSTANTIATE_TEST_SUITE_P(
    States, DrawMoleTest,
    ::testing::Values(
        // Rising: the top 10 x state rows standing on y + 15.
        MoleCase{"rising_1", 1, 320, 140, Rect{290, 145, 350, 155}},
        MoleCase{"rising_3", 3, 150, 200, Rect{120, 185, 180, 215}},
        MoleCase{"rising_6_top_at_y_minus_45", 6, 320, 260, Rect{290, 215, 350, 275}},
        // Sinking: 120 - 10 x state rows on the same line.
        MoleCase{"sinking_7_from_y_minus_35", 7, 320, 260, Rect{290, 225, 350, 275}},
        MoleCase{"sinking_10_from_y_minus_5", 10, 490, 200, Rect{460, 195, 520, 215}},
        MoleCase{"state_11_top_10_rows_from_y_plus_5", 11, 490, 200, Rect{460, 205, 520, 215}},
        // Hit: squashed into 80 x 20 over x - 40 .. x + 40, y - 5 .. y + 15.
        MoleCase{"hit_13_hole_0", 13, 70, 100, Rect{30, 95, 110, 115}, true},
        MoleCase{"hit_16", 16, 550, 300, Rect{510, 295, 590, 315}, true},
        // Not drawn.
        MoleCase{"not_out_yet", -1, 320, 140, std::nullopt},
        MoleCase{"appearing", 0, 320, 140, std::nullopt},
        MoleCase{"hit_12", 12, 320, 140, Rect{280, 135, 360, 155}, true},
        MoleCase{"hit_hidden", 17, 320, 140, std::nullopt},
        MoleCase{"finished", 20, 320, 140, std::nullopt},
        MoleCase{"long_finished", 300, 320, 140, std::nullopt},
        MoleCase{"largest_state", std::numeric_limits<int>::max(), 320, 140, std::nullopt},
        MoleCase{"smallest_state", std::numeric_limits<int>::min(), 320, 140, std::nullopt},
        // At the field's edge the stamp is clipped, not shifted.
        MoleCase{"clipped_at_corner", 6, 10, 20, Rect{-20, -25, 40, 35}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------------------------
// The holes and the frame copies.

TEST(PaintHoles, TwelveBlackEllipsesAtTheHoleTableAndGroundElsewhere) {
    Playfield Field = SyntheticField();
    const Surface Ground = Field.Image2;
    Field.PaintHoles(HoleCentreX, HoleCentreY);

    // Which hole's ellipse a pixel centre falls in, with a margin of half a pixel either way.
    auto Classify = [&](int x, int y, double Grow) {
        for (int h = 0; h < HoleCount; ++h) {
            const double dx = (x + 0.5 - HoleCentreX[h]) / (40 + Grow);
            const double dy = (y + 0.5 - HoleCentreY[h]) / (20 + Grow);
            if (dx * dx + dy * dy <= 1)
                return true;
        }
        return false;
    };
    for (int y = 0; y < FieldHeight; ++y)
        for (int x = 0; x < FieldWidth; ++x) {
            const uint32_t P = Field.Image1.PixelAt(x, y);
            ASSERT_EQ(P, Field.Image2.PixelAt(x, y)) << "shown field differs at " << x << "," << y;
            if (Classify(x, y, -0.75)) {
                ASSERT_EQ(P, Black) << "hole at " << x << "," << y;
            } else if (!Classify(x, y, 0.75))
                ASSERT_EQ(P, Ground.PixelAt(x, y)) << "ground at " << x << "," << y;
            else
                ASSERT_TRUE(P == Black || P == Ground.PixelAt(x, y));
        }
    // The box is 80 x 40 with its right and bottom exclusive.
    for (int h = 0; h < HoleCount; ++h) {
        const int x = HoleCentreX[h], y = HoleCentreY[h];
        EXPECT_EQ(Field.Image1.PixelAt(x - 40, y), Black) << h;
        EXPECT_EQ(Field.Image1.PixelAt(x + 39, y), Black) << h;
        EXPECT_EQ(Field.Image1.PixelAt(x - 41, y), Ground.PixelAt(x - 41, y)) << h;
        EXPECT_EQ(Field.Image1.PixelAt(x + 40, y), Ground.PixelAt(x + 40, y)) << h;
        EXPECT_EQ(Field.Image1.PixelAt(x, y - 20), Black) << h;
        EXPECT_EQ(Field.Image1.PixelAt(x, y + 19), Black) << h;
        EXPECT_EQ(Field.Image1.PixelAt(x, y - 21), Ground.PixelAt(x, y - 21)) << h;
        EXPECT_EQ(Field.Image1.PixelAt(x, y + 20), Ground.PixelAt(x, y + 20)) << h;
    }
    // The holes are in the background for good; beyond 620 x 400 it is untouched ground.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (x >= FieldWidth || y >= FieldHeight) {
                ASSERT_EQ(Field.Image2.PixelAt(x, y), Ground.PixelAt(x, y));
            }
    EXPECT_EQ(Field.Image2.BrushColor, clBlack); // the brush stays set
}

TEST(Frame, RestoreDrawPresentShowsTheMolesOnlyAfterThePresent) {
    Playfield Field = SyntheticField();
    Field.PaintHoles(HoleCentreX, HoleCentreY);
    const Surface Empty = Field.Image1;

    Field.RestoreBackBuffer();
    for (int y = 0; y < FieldHeight; ++y)
        for (int x = 0; x < FieldWidth; ++x)
            ASSERT_EQ(Field.Image3.PixelAt(x, y), Field.Image2.PixelAt(x, y));
    Field.DrawMole(HoleCentreX[5], HoleCentreY[5], 6);
    EXPECT_TRUE(SameSurface(Field.Image1, Empty)) << "a half-drawn frame reached the screen";
    Field.PresentBackBuffer();
    EXPECT_TRUE(SameSurface(Field.Image1, Field.Image3));
    EXPECT_FALSE(SameSurface(Field.Image1, Empty));

    // The next frame starts from the background again: the old mole is gone.
    Field.RestoreBackBuffer();
    Field.PresentBackBuffer();
    EXPECT_TRUE(SameSurface(Field.Image1, Empty));
}

TEST(Frame, HolesPaintedAfterAFrameStayInTheFramesAfter) {
    Playfield Field = SyntheticField();
    // A frame first, so the next restore would copy back only where its mole was.
    Field.RestoreBackBuffer();
    Field.DrawMole(HoleCentreX[5], HoleCentreY[5], 6);
    Field.PresentBackBuffer();
    Field.PaintHoles(HoleCentreX, HoleCentreY);
    const Surface Empty = Field.Image1;

    Field.RestoreBackBuffer();
    Field.PresentBackBuffer();
    for (int h = 0; h < HoleCount; ++h) {
        const uint32_t Centre = Field.Image1.PixelAt(HoleCentreX[h], HoleCentreY[h]);
        EXPECT_EQ(Centre, Black) << "hole " << h << "'s centre shows " << std::hex << Centre;
    }
    EXPECT_TRUE(SameSurface(Field.Image1, Empty));
}

TEST(Frame, CopyModesAreLeftAsTheLastOperationSetThem) {
    Playfield Field = SyntheticField();
    Field.RestoreBackBuffer();
    EXPECT_EQ(Field.Image3.CopyMode, SRCCOPY);
    Field.DrawMole(320, 140, 4);
    EXPECT_EQ(Field.Image3.CopyMode, SRCINVERT);
    Field.RestoreBackBuffer();
    EXPECT_EQ(Field.Image3.CopyMode, SRCCOPY);
}

} // namespace
