// SPDX-License-Identifier: GPL-3.0-or-later
// Text and the game-over screen, drawn with the fonts of this system (offscreen platform).
#include "Fixtures.h"
#include "GothicFont.h"
#include "Playfield.h"

#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Fixture;

namespace {

// Whole pixels, opaque alpha included. The surface's colour properties take the colour without
// alpha, so the tests compare pixels with these and properties with clRed and clYellow.
constexpr uint32_t Red = 0xffff0000, Yellow = 0xffffff00;

TEST(GothicFont, ResolvesToAJapaneseGothicAtTheCharacterHeight) {
    // QFontInfo describes the font Qt actually matched, not the one asked for, so the result
    // depends on the fonts installed where the test runs.
    const QFontInfo Info(GothicFont(32));
    EXPECT_EQ(Info.pixelSize(), 32);
    EXPECT_FALSE(Info.bold());
    const QStringList Gothic = {"ＭＳ Ｐゴシック",  "MS PGothic", "IPAPGothic",  "IPAGothic",
                                "Noto Sans CJK JP", "VL PGothic", "TakaoPGothic"};
    EXPECT_TRUE(Gothic.contains(Info.family())) << Info.family().toStdString();
    EXPECT_TRUE(QFontInfo(GothicFont(20, true)).bold());
    // Points become pixels at 96 to the inch, a factor of 4/3: 24 gives 32 and 9 gives 12. 8 gives
    // 10.67, which must round to 11 and not be cut to 10.
    EXPECT_EQ(PointsToPixels(24), 32);
    EXPECT_EQ(PointsToPixels(9), 12);
    EXPECT_EQ(PointsToPixels(8), 11);
}

struct TextCase {
    const char* Name;
    const char* Text;
    int X, Y, Points;
    // Both are opaque pixel values; the test masks off the alpha before setting them as colours.
    uint32_t Ink, Paper;
};

// GoogleTest finds this by the argument's namespace, and would otherwise print the struct as raw
// bytes.
void PrintTo(const TextCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class TextOutTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextOutTest, OpaqueCellsOfTheBrushWithLettersOfTheFontColour) {
    const TextCase& Case = GetParam();
    // Neighbouring pixels differ in noise, so a write outside the text box shows up where a flat
    // ground could hide it.
    Surface S = NoiseSurface(300, 80, 9);
    const Surface Before = S;
    S.FontSize = Case.Points;
    S.FontColor = Case.Ink & 0xffffff;
    S.BrushColor = Case.Paper & 0xffffff;
    // Measured after FontSize is set, because the extent depends on it. Right and Bottom serve as
    // width and height.
    const Rect Box = S.TextExtent(Case.Text);
    ASSERT_GT(Box.Right, 0);
    ASSERT_GE(Box.Bottom, PointsToPixels(Case.Points));
    S.TextOut(Case.X, Case.Y, Case.Text);

    int Ink = 0;
    for (int y = 0; y < S.Height(); ++y)
        for (int x = 0; x < S.Width(); ++x) {
            const uint32_t P = S.PixelAt(x, y);
            const bool InBox =
                x >= Case.X && x < Case.X + Box.Right && y >= Case.Y && y < Case.Y + Box.Bottom;
            if (!InBox) {
                ASSERT_EQ(P, Before.PixelAt(x, y)) << Case.Name << " outside at " << x << "," << y;
                continue;
            }
            // Not antialiased: every pixel of the box is paper or ink.
            ASSERT_TRUE(P == Case.Paper || P == Case.Ink) << Case.Name << " at " << x << "," << y;
            Ink += P == Case.Ink;
        }
    // Between a twentieth and half of the box must be ink: a 200 x 32 box needs more than 320 and
    // fewer than 3200 pixels. Missing letters fail the first bound, swapped colours the second.
    EXPECT_GT(Ink, Box.Right * Box.Bottom / 20) << Case.Name;
    EXPECT_LT(Ink, Box.Right * Box.Bottom / 2) << Case.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextOutTest,
    ::testing::Values(TextCase{"game_over", "GAME OVER", 20, 20, 24, Yellow, Red},
                      TextCase{"japanese", "スタート終了", 5, 30, 18, 0xff000000, 0xffffffff},
                      TextCase{"small", "Score 00", 100, 5, 9, 0xff0000ff, 0xff00ff00}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TextOut, ClearBrushKeepsTheBackgroundAndPropertiesStaySet) {
    Surface S = NoiseSurface(200, 60, 2);
    const Surface Before = S;
    S.FontSize = 24;
    S.FontColor = clYellow;
    // With this style the cells are not filled, so each pixel in the box is either ink or the
    // noise that was there.
    S.BrushKind = BrushStyle::Clear;
    S.TextOut(10, 10, "GAME OVER");
    const Rect Box = S.TextExtent("GAME OVER");
    int Ink = 0, Kept = 0;
    for (int y = 10; y < 10 + Box.Bottom; ++y)
        for (int x = 10; x < 10 + Box.Right; ++x) {
            const uint32_t P = S.PixelAt(x, y);
            if (P == Yellow)
                ++Ink;
            else if (P == Before.PixelAt(x, y))
                ++Kept;
            else
                ADD_FAILURE() << "neither ink nor background at " << x << "," << y;
        }
    EXPECT_GT(Ink, 0);
    EXPECT_GT(Kept, Ink);
    EXPECT_EQ(S.FontSize, 24);
    EXPECT_EQ(S.FontColor, clYellow);
}

TEST(GameOver, EmptyFieldWithTheRedBoxAndYellowLettersAt230_180) {
    Playfield Field;
    // The pictures are replaced before ReadyFrameBuffers, since a round takes over the mole
    // pictures at that point.
    Field.Image2 = Ground();
    Field.Image4 = MoleSprite();
    Field.Image5 = MoleMask();
    Field.ReadyFrameBuffers();
    Field.PaintHoles(HoleCentreX, HoleCentreY);
    // A frame frozen with moles halfway up, as Stop leaves it.
    Field.RestoreBackBuffer();
    for (int h = 0; h < HoleCount; ++h)
        Field.DrawMole(HoleCentreX[h], HoleCentreY[h], 1 + h % 10);
    // A hit mole, 80 x 20, over the state 5 mole already in hole 4, so the wider squashed stamp
    // has to be wiped too.
    Field.DrawMole(HoleCentreX[4], HoleCentreY[4], 13);
    // Without this the moles would stay in the back buffer, and finding Image1 empty later would
    // prove nothing.
    Field.PresentBackBuffer();
    // Mark the one column the client-sized copy (619 wide) does not reach.
    for (int y = 0; y < FieldHeight; ++y)
        Field.Image1.Bits()[y * Field.Image1.RowLength() + 619] = 0xff0000ffu;

    Field.DrawGameOver();

    // Measured after DrawGameOver, which leaves its 24-point font set on Image1.
    const Rect Box = Field.Image1.TextExtent("GAME OVER");
    EXPECT_GE(Box.Bottom, 32);
    EXPECT_LT(Box.Bottom, 48);
    // Nine characters, each between 10 pixels and a full 32 wide on average.
    EXPECT_GT(Box.Right, 9 * 10);
    EXPECT_LT(Box.Right, 9 * 32);
    int Ink = 0, InkLeft = FieldWidth, InkTop = FieldHeight;
    for (int y = 0; y < FieldHeight; ++y)
        for (int x = 0; x < FieldWidth; ++x) {
            const uint32_t P = Field.Image1.PixelAt(x, y);
            if (x == 619) {
                ASSERT_EQ(P, 0xff0000ffu) << "column 619 lies outside the client-sized copy";
                continue;
            }
            if (x >= 230 && x < 230 + Box.Right && y >= 180 && y < 180 + Box.Bottom) {
                ASSERT_TRUE(P == Red || P == Yellow) << x << "," << y;
                if (P == Yellow) {
                    ++Ink;
                    InkLeft = std::min(InkLeft, x);
                    InkTop = std::min(InkTop, y);
                }
                continue;
            }
            // Image2 has the holes but no moles, so a leftover mole pixel fails here.
            ASSERT_EQ(P, Field.Image2.PixelAt(x, y)) << "not the empty field at " << x << "," << y;
        }
    EXPECT_GT(Ink, 500);
    // The G starts at the left of its cell, the capitals near the top of theirs.
    EXPECT_LT(InkLeft, 230 + 6);
    EXPECT_LT(InkTop, 180 + 12);
    EXPECT_EQ(Field.Image1.FontSize, 24);
    EXPECT_EQ(Field.Image1.FontColor, clYellow);
    EXPECT_EQ(Field.Image1.BrushColor, clRed);
}

} // namespace

int main(int argc, char** argv) {
    // Qt's fonts need the application object, so it is made before the tests run and outlives
    // them.
    QGuiApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
