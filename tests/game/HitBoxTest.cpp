// SPDX-License-Identifier: GPL-3.0-or-later
// The hit test of a press: which hole's flag it sets, and that it rewrites all twelve.
#include "GameTestKit.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <numeric>
#include <ostream>
#include <string>
#include <tuple>

namespace {

int FlagsSet(const MoleGame& G) {
    return std::accumulate(G.HoleHit, G.HoleHit + HoleCount, 0);
}

// A press relative to a hole's centre, and whether it lands in that hole's box.
struct Offset {
    int DX, DY;
    bool Inside;
};

// The box is every point strictly closer than 30 in each axis to (x, y - 15): the numbers are
// written out again on purpose, so the edges pin HitBoxHalf and HitBoxRaise.
constexpr Offset Edges[] = {
    {0, -15, true},  {29, -15, true}, {30, -15, false}, {-29, -15, true},  {-30, -15, false},
    {0, 14, true},   {0, 15, false},  {0, -44, true},   {0, -45, false},   {29, 14, true},
    {30, 14, false}, {29, 15, false}, {-29, -44, true}, {-30, -44, false}, {-29, -45, false},
    {29, -44, true}, {-29, 14, true},
};

void PrintTo(const Offset& O, std::ostream* Out) {
    *Out << "(" << O.DX << ", " << O.DY << (O.Inside ? ") inside" : ") outside");
}

class HitBoxEdge : public testing::TestWithParam<std::tuple<int, Offset>> {};

TEST_P(HitBoxEdge, SetsOnlyTheFlagOfAHoleWhoseBoxHoldsThePress) {
    const auto [Hole, O] = GetParam();
    Rig R;
    std::fill(R.Game.HoleHit, R.Game.HoleHit + HoleCount, 1); // every press rewrites all twelve
    R.Game.Image1MouseDown(R.Game.HoleX[Hole] + O.DX, R.Game.HoleY[Hole] + O.DY);
    for (int h = 0; h < HoleCount; ++h)
        EXPECT_EQ(int{R.Game.HoleHit[h]}, int{h == Hole && O.Inside}) << "flag " << h;
    EXPECT_TRUE(R.Host.Calls.empty()) << "a press only records; the frame step judges it";
}

std::string Signed(int V) {
    return (V < 0 ? "Minus" : "Plus") + std::to_string(V < 0 ? -V : V);
}

INSTANTIATE_TEST_SUITE_P(AllHoles, HitBoxEdge,
                         testing::Combine(testing::Range(0, HoleCount), testing::ValuesIn(Edges)),
                         [](const auto& Info) {
                             const Offset O = std::get<1>(Info.param);
                             return "Hole" + std::to_string(std::get<0>(Info.param)) + "_X" +
                                    Signed(O.DX) + "_Y" + Signed(O.DY);
                         });

TEST(HitBox, EveryPixelOfTheFieldSetsAtMostOneFlagAndEachBoxIs59By59) {
    Rig R;
    int PixelsPerHole[HoleCount] = {};
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X) {
            R.Game.Image1MouseDown(X, Y);
            const int Set = FlagsSet(R.Game);
            ASSERT_LE(Set, 1) << "(" << X << ", " << Y << ")";
            for (int h = 0; h < HoleCount; ++h)
                PixelsPerHole[h] += R.Game.HoleHit[h];
        }
    for (int h = 0; h < HoleCount; ++h)
        EXPECT_EQ(PixelsPerHole[h], 59 * 59) << "hole " << h;
}

TEST(HitBox, PressesFarOutsideTheFieldClearEveryFlag) {
    constexpr int Far[][2] = {{-1, -1},           {FieldWidth, FieldHeight},
                              {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX},
                              {INT_MIN, 85},      {70, INT_MAX},
                              {INT_MAX, INT_MIN}, {70 - 30, 85}};
    Rig R;
    for (const auto& P : Far) {
        R.PressHole(0);
        ASSERT_EQ(int{R.Game.HoleHit[0]}, 1);
        R.Game.Image1MouseDown(P[0], P[1]);
        EXPECT_EQ(FlagsSet(R.Game), 0) << "(" << P[0] << ", " << P[1] << ")";
    }
}

TEST(HitBox, TheLatestPressWins) {
    Rig R;
    R.PressHole(3);
    R.PressHole(9);
    for (int h = 0; h < HoleCount; ++h)
        EXPECT_EQ(int{R.Game.HoleHit[h]}, int{h == 9}) << "flag " << h;
}

} // namespace
