// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule drawn at Start: holes, appearance frames, and what Start resets and keeps.
#include "GameTestKit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int SmallestLastFrame = 2 + 9 * 7 + 10 * 6 + 10 * 5 + 10 * 4 + 10 * 3;
constexpr int LargestLastFrame = 2 + 9 * 16 + 10 * 15 + 10 * 14 + 10 * 13 + 10 * 12;

TEST(Schedule, EverySeedKeepsTheRulesOfHolesAndGaps) {
    // Smallest gap to the previous mole by decade of the index; the spread on top is 0..9.
    constexpr int GapBase[] = {7, 6, 5, 4, 3};
    int MinLast = LargestLastFrame, MaxLast = SmallestLastFrame;
    for (uint32_t Seed = 0; Seed < 3000; ++Seed) {
        SCOPED_TRACE(testing::Message() << "seed " << Seed);
        Rig R(Seed);
        R.Game.StartRound();
        const MoleGame& G = R.Game;
        ASSERT_EQ(G.MoleFrame[0], 2);
        for (int i = 0; i < MoleCount; ++i) {
            ASSERT_GE(G.MoleHole[i], 0);
            ASSERT_LT(G.MoleHole[i], HoleCount);
            if (i >= 1) {
                ASSERT_NE(G.MoleHole[i], G.MoleHole[i - 1]) << "mole " << i;
                const int Gap = G.MoleFrame[i] - G.MoleFrame[i - 1];
                ASSERT_GE(Gap, GapBase[i / 10]) << "mole " << i;
                ASSERT_LE(Gap, GapBase[i / 10] + 9) << "mole " << i;
            }
            if (i >= 2) {
                ASSERT_NE(G.MoleHole[i], G.MoleHole[i - 2]) << "mole " << i;
            }
        }
        ASSERT_GE(G.MoleFrame[49], SmallestLastFrame);
        ASSERT_LE(G.MoleFrame[49], LargestLastFrame);
        MinLast = std::min(MinLast, G.MoleFrame[49]);
        MaxLast = std::max(MaxLast, G.MoleFrame[49]);
    }
    // The seeded source does spread: the last frame is not stuck at one value.
    EXPECT_LT(MinLast + 50, MaxLast);
}

struct ExtremeCase {
    int32_t SpreadDraw;
    int32_t LastFrame;
};

void PrintTo(const ExtremeCase& C, std::ostream* Out) {
    *Out << "spread draws " << C.SpreadDraw << ", last frame " << C.LastFrame;
}

class ScheduleExtremes : public testing::TestWithParam<ExtremeCase> {};

TEST_P(ScheduleExtremes, LastFrameReachesItsBoundExactly) {
    Rig R;
    Schedule S;
    S.Spreads.fill(GetParam().SpreadDraw);
    R.Start(S);
    EXPECT_EQ(R.Game.MoleFrame[49], GetParam().LastFrame);
    for (int i = 1; i < MoleCount; ++i)
        EXPECT_LT(R.Game.MoleFrame[i - 1], R.Game.MoleFrame[i]);
}

// A draw is taken modulo 10, so 19 is the same spread as 9.
INSTANTIATE_TEST_SUITE_P(
    Bounds, ScheduleExtremes,
    testing::Values(ExtremeCase{0, SmallestLastFrame}, ExtremeCase{9, LargestLastFrame},
                    ExtremeCase{10, SmallestLastFrame}, ExtremeCase{19, LargestLastFrame}),
    [](const auto& Info) { return "Draws" + std::to_string(Info.param.SpreadDraw); });

TEST(Schedule, HolesAreRedrawnUntilTheyDifferFromTheTwoBeforeThenGapsAreDrawn) {
    Rig R;
    // Mole 0 takes 3. Mole 1 rejects 3 twice, then takes 17 % 12 = 5. Mole 2 rejects 3 (two back)
    // and 5 (one back), then takes 7. The remaining moles take the draws as given, then the
    // spreads follow, so the first spread draw must land on mole 1.
    R.Script.Values = {3, 3, 15, 17, 3, 5, 7};
    for (int i = 3; i < MoleCount; ++i)
        R.Script.Values.push_back(i % 3); // 0, 1, 2, ...: never a repeat within three
    const std::size_t HoleDraws = R.Script.Values.size();
    for (int i = 1; i < MoleCount; ++i)
        R.Script.Values.push_back(i % 10);
    R.Game.SetRandomSource(&R.Script);
    R.Game.StartRound();

    EXPECT_EQ(R.Game.MoleHole[0], 3);
    EXPECT_EQ(R.Game.MoleHole[1], 5);
    EXPECT_EQ(R.Game.MoleHole[2], 7);
    EXPECT_EQ(R.Script.Used, HoleDraws + MoleCount - 1);
    EXPECT_EQ(R.Game.MoleFrame[1], 2 + 7 + 1);
    EXPECT_EQ(R.Game.MoleFrame[2], 2 + 7 + 1 + 7 + 2);
    EXPECT_EQ(R.Game.MoleFrame[10] - R.Game.MoleFrame[9], 6 + 0);
    EXPECT_EQ(R.Game.MoleFrame[49] - R.Game.MoleFrame[48], 3 + 9);
}

TEST(Schedule, OneSeedGivesOneSchedule) {
    auto ScheduleOf = [](uint32_t Seed) {
        Rig R(Seed);
        R.Game.StartRound();
        std::vector<int32_t> V(R.Game.MoleHole, R.Game.MoleHole + MoleCount);
        V.insert(V.end(), R.Game.MoleFrame, R.Game.MoleFrame + MoleCount);
        return V;
    };
    for (uint32_t Seed : {0u, 1u, 42u, 0xFFFFFFFFu})
        EXPECT_EQ(ScheduleOf(Seed), ScheduleOf(Seed)) << "seed " << Seed;
    EXPECT_NE(ScheduleOf(1), ScheduleOf(2));

    // Re-seeding the game's own source replays the schedule, as a restart at the same second does.
    Rig R(7);
    R.Game.StartRound();
    const std::vector<int32_t> First(R.Game.MoleHole, R.Game.MoleHole + MoleCount);
    R.Game.SeedRandom(7);
    R.Game.StartRound();
    EXPECT_EQ(First, std::vector<int32_t>(R.Game.MoleHole, R.Game.MoleHole + MoleCount));
}

TEST(Schedule, ScriptedSourceCanBeDroppedForTheGamesOwn) {
    Rig A(5), B(5);
    A.Game.SetRandomSource(&A.Script); // all zeros would break the hole rule; must not be used
    A.Game.SetRandomSource(nullptr);
    A.Game.StartRound();
    B.Game.StartRound();
    EXPECT_EQ(A.Script.Used, 0u);
    EXPECT_TRUE(std::equal(A.Game.MoleFrame, A.Game.MoleFrame + MoleCount, B.Game.MoleFrame));
}

TEST(RandomBelow, IsTheDrawModuloNAndZeroForZero) {
    Rig R;
    R.Script.Values = {25, 9, 10, INT32_MAX, -13};
    R.Game.SetRandomSource(&R.Script);
    EXPECT_EQ(R.Game.RandomBelow(12), 1);
    EXPECT_EQ(R.Game.RandomBelow(10), 9);
    EXPECT_EQ(R.Game.RandomBelow(10), 0);
    EXPECT_EQ(R.Game.RandomBelow(12), INT32_MAX % 12);
    // Only 31 bits of a draw count, so even a source that breaks its word stays in range.
    const int32_t Wild = R.Game.RandomBelow(12);
    EXPECT_GE(Wild, 0);
    EXPECT_LT(Wild, 12);
    EXPECT_EQ(R.Game.RandomBelow(0), 0);
}

TEST(WindowCreation, SetsTheInitialMembersAndTheHoleTable) {
    // The layout written out again on purpose: this copy pins the game's own table.
    constexpr int X[HoleCount] = {70, 230, 390, 550, 150, 320, 320, 490, 70, 230, 390, 550};
    constexpr int Y[HoleCount] = {100, 50, 50, 100, 200, 140, 260, 200, 300, 350, 350, 300};
    Rig R;
    const MoleGame& G = R.Game;
    EXPECT_EQ(int{G.Playing}, 0);
    EXPECT_EQ(int{G.GameOverPending}, 0);
    EXPECT_EQ(G.HiScore, 0);
    EXPECT_EQ(int{G.SoundOn}, 1);
    for (int h = 0; h < HoleCount; ++h) {
        EXPECT_EQ(G.HoleX[h], X[h]) << "hole " << h;
        EXPECT_EQ(G.HoleY[h], Y[h]) << "hole " << h;
        EXPECT_EQ(int{G.HoleHit[h]}, 0);
    }
    // Nothing is drawn before the first Start: every state is 0, not -1.
    for (int i = 0; i < MoleCount; ++i)
        EXPECT_EQ(G.MoleState[i], 0);
    EXPECT_TRUE(R.Host.Calls.empty());
}

TEST(StartRound, ResetsTheRoundButKeepsHiScoreFlagsAndPendingGameOver) {
    Rig R;
    Schedule S;
    R.Start(S);
    R.StepUntil(5);
    R.PressHole(S.Holes[0]);
    R.StepUntil(6); // mole 0 hit: Score 1, HiScore 1
    ASSERT_EQ(R.Game.Score, 1);
    R.Game.StopRound();
    R.PressHole(4);

    const std::size_t Mark = R.Mark();
    S.Holes[0] = 6; // a different schedule this time
    R.Start(S);
    const MoleGame& G = R.Game;
    EXPECT_EQ(int{G.Playing}, 1);
    EXPECT_EQ(G.FrameCount, 0);
    EXPECT_EQ(G.AppearedCount, 0);
    EXPECT_EQ(G.Score, 0);
    EXPECT_EQ(G.HiScore, 1);
    EXPECT_EQ(int{G.GameOverPending}, 1) << "Start leaves the owed game-over flag alone";
    EXPECT_EQ(G.MoleHole[0], 6);
    for (int i = 0; i < MoleCount; ++i)
        EXPECT_EQ(G.MoleState[i], -1) << "mole " << i;
    for (int h = 0; h < HoleCount; ++h)
        EXPECT_EQ(int{G.HoleHit[h]}, int{h == 4}) << "hole " << h;
    // The status line is rebuilt after the reset, so it shows score 00 and 50 to come.
    const std::vector<Call> Expected = {
        {Op::Caption, 0, 0, 0, "終了"}, {Op::Status, 1, 0, 0}, {Op::Install}};
    EXPECT_EQ(R.Host.Since(Mark), Expected);
}

TEST(StopRound, SetsTheFlagsAndCaptionAndNothingElse) {
    Rig R;
    R.Start(Schedule{});
    R.StepUntil(20);
    const std::vector<int32_t> StatesBefore = States(R.Game);
    const int32_t FrameBefore = R.Game.FrameCount, AppearedBefore = R.Game.AppearedCount;
    const std::size_t Mark = R.Mark();
    R.Game.StopRound();
    EXPECT_EQ(int{R.Game.Playing}, 0);
    EXPECT_EQ(int{R.Game.GameOverPending}, 1);
    EXPECT_EQ(R.Host.Since(Mark), (std::vector<Call>{{Op::Caption, 0, 0, 0, "スタート"}}));
    EXPECT_EQ(R.Game.FrameCount, FrameBefore);
    EXPECT_EQ(R.Game.AppearedCount, AppearedBefore);
    EXPECT_EQ(States(R.Game), StatesBefore);
}

} // namespace
