// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped pictures, as loaded: sizes, the mask's two values, and a sprite that is white
// enough wherever the mask is white for the mask technique to leave the ground as it was.
#include "Playfield.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t Black = 0xff000000u, White = 0xffffffffu;

TEST(Artwork, SizesOfThePictures) {
    const Playfield Field;
    EXPECT_EQ(Field.Image2.Width(), 640);
    EXPECT_EQ(Field.Image2.Height(), 480);
    EXPECT_EQ(Field.Image4.Width(), 60);
    EXPECT_EQ(Field.Image4.Height(), 61);
    EXPECT_EQ(Field.Image5.Width(), 60);
    EXPECT_EQ(Field.Image5.Height(), 61);
}

TEST(Artwork, TheFrameBuffersAreMadeOnceByTheFirstRound) {
    Playfield Field;
    Field.PaintHoles(HoleCentreX, HoleCentreY);
    // Until then the background with its holes is the field shown.
    EXPECT_EQ(Field.Image1.Width(), 0) << "made at start-up";
    EXPECT_EQ(Field.Image3.Width(), 0) << "made at start-up";
    EXPECT_EQ(&Field.Shown(), &Field.Image2);
    Field.ReadyFrameBuffers();
    EXPECT_EQ(&Field.Shown(), &Field.Image1);
    EXPECT_EQ(Field.Image1.Width(), 620);
    EXPECT_EQ(Field.Image1.Height(), 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 620; ++x)
            ASSERT_EQ(Field.Image1.PixelAt(x, y), Field.Image2.PixelAt(x, y)) << x << "," << y;
    EXPECT_EQ(Field.Image3.Width(), 620);
    EXPECT_EQ(Field.Image3.Height(), 400);
    EXPECT_EQ(Field.Image3.PixelAt(619, 399), White);
    // A second round keeps the buffer, and with it what the last frame left there.
    Field.Image3.Bits()[0] = Black;
    const uint32_t* Kept = Field.Image3.Bits();
    Field.ReadyFrameBuffers();
    EXPECT_EQ(Field.Image3.Bits(), Kept);
    EXPECT_EQ(Field.Image3.PixelAt(0, 0), Black);
}

TEST(Artwork, TheMaskIsBlackExactlyWhereTheMoleIsAndTheSpriteNearWhiteElsewhere) {
    const Playfield Field;
    int MoleArea = 0;
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 60; ++x) {
            const uint32_t M = Field.Image5.PixelAt(x, y);
            ASSERT_TRUE(M == Black || M == White) << x << "," << y;
            if (M == Black) {
                ++MoleArea;
                EXPECT_GE(y, 1) << "row 0 is blank";
                EXPECT_LE(x, 58);
                EXPECT_GE(x, 1);
                continue;
            }
            const uint32_t S = Field.Image4.PixelAt(x, y);
            for (int Shift : {0, 8, 16})
                ASSERT_GE((S >> Shift) & 0xff, 241u)
                    << "sprite not near white at " << x << "," << y;
        }
    EXPECT_GT(MoleArea, 60 * 60 / 3);
}

TEST(Artwork, TheBackgroundHasNoBlackSoTheHolesStandOut) {
    const Playfield Field;
    int Dark = 0;
    for (int y = 0; y < FieldHeight; ++y)
        for (int x = 0; x < FieldWidth; ++x) {
            const uint32_t P = Field.Image2.PixelAt(x, y);
            Dark += ((P >> 16) & 0xff) < 16 && ((P >> 8) & 0xff) < 16 && (P & 0xff) < 16;
        }
    EXPECT_LT(Dark, FieldWidth * FieldHeight / 100);
}

} // namespace
