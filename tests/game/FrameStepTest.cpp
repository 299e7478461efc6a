// SPDX-License-Identifier: GPL-3.0-or-later
// The frame step: appearing, rising and sinking, when a press is consumed and whether it hits,
// scoring, the end of a round, Stop and the game-over screen, pacing and the order of host calls.
#include "GameTestKit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

// One idle call; the host calls it made.
std::vector<Call> Frame(Rig& R) {
    const std::size_t Mark = R.Mark();
    R.Idle();
    return R.Host.Since(Mark);
}

// The state a frame drew for mole i: the frame draws every mole once, in index order.
int DrawnState(const std::vector<Call>& FrameCalls, int Mole) {
    int Seen = 0;
    for (const Call& C : FrameCalls)
        if (C.What == Op::Draw && Seen++ == Mole)
            return C.B;
    ADD_FAILURE() << "mole " << Mole << " was not drawn";
    return -100;
}

int CountOf(const std::vector<Call>& Calls, Op What) {
    return static_cast<int>(std::count_if(Calls.begin(), Calls.end(),
                                          [What](const Call& C) { return C.What == What; }));
}

// --- Presses and flags -------------------------------------------------------------------------

class PressBeforeStart : public testing::TestWithParam<int> {};

TEST_P(PressBeforeStart, IsConsumedByMoleZeroInFrameTwo) {
    const int PressedHole = GetParam();
    Schedule S;
    S.Holes[0] = 5;
    S.Holes[1] = 0;
    const bool Hits = PressedHole == S.Holes[0];
    Rig R;
    R.PressHole(PressedHole);
    R.Start(S);

    R.Idle(); // frame 1: no mole up, the flag waits
    EXPECT_EQ(int{R.Game.HoleHit[PressedHole]}, 1);
    EXPECT_EQ(R.Game.MoleState[0], -1);

    const std::vector<Call> Frame2 = Frame(R);
    EXPECT_EQ(R.Game.MoleState[0], Hits ? 13 : 1);
    EXPECT_EQ(DrawnState(Frame2, 0), Hits ? 13 : 1) << "hit before it was ever drawn";
    EXPECT_EQ(R.Game.Score, Hits ? 1 : 0);
    EXPECT_EQ(CountOf(Frame2, Op::Sound), Hits ? 1 : 0);
    EXPECT_EQ(std::count(R.Game.HoleHit, R.Game.HoleHit + HoleCount, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Holes, PressBeforeStart, testing::Values(5, 0, 11),
                         [](const auto& Info) { return "Hole" + std::to_string(Info.param); });

// Mole 0 (hole 0) is up in frames 2..11, mole 1 (hole 1) from frame 9 on: in frame 10 both are up.
struct TwoUpCase {
    int PressedMole;
    bool Mole0Hit, Mole1Hit;
};

void PrintTo(const TwoUpCase& C, std::ostream* Out) {
    *Out << "press on mole " << C.PressedMole << (C.Mole0Hit ? ", mole 0 hit" : "")
         << (C.Mole1Hit ? ", mole 1 hit" : "");
}

class TwoMolesUp : public testing::TestWithParam<TwoUpCase> {};

TEST_P(TwoMolesUp, TheEarlierMoleConsumesThePress) {
    const TwoUpCase C = GetParam();
    Rig R;
    Schedule S;
    R.Start(S);
    R.StepUntil(9);
    ASSERT_EQ(R.Game.MoleState[0], 8);
    ASSERT_EQ(R.Game.MoleState[1], 1);
    R.PressHole(S.Holes[static_cast<std::size_t>(C.PressedMole)]);
    R.Idle();
    EXPECT_EQ(R.Game.MoleState[0], C.Mole0Hit ? 13 : 9);
    EXPECT_EQ(R.Game.MoleState[1], C.Mole1Hit ? 13 : 2);
    EXPECT_EQ(R.Game.Score, C.Mole0Hit + C.Mole1Hit);
    EXPECT_EQ(std::count(R.Game.HoleHit, R.Game.HoleHit + HoleCount, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Presses, TwoMolesUp,
                         testing::Values(TwoUpCase{0, true, false},
                                         // the press on the later mole is lost
                                         TwoUpCase{1, false, false}),
                         [](const auto& Info) {
                             return "PressOnMole" + std::to_string(Info.param.PressedMole);
                         });

TEST(Flags, APressWithNoMoleUpWaitsForTheNextMole) {
    Rig R;
    Schedule S;
    S.Spreads[0] = 9; // mole 1 at frame 2 + 16 = 18; mole 0 is gone from frame 12
    R.Start(S);
    R.StepUntil(12);
    ASSERT_EQ(R.Game.MoleState[0], 21);
    R.PressHole(S.Holes[1]);
    for (int F = 13; F < 18; ++F) {
        R.Idle();
        ASSERT_EQ(int{R.Game.HoleHit[S.Holes[1]]}, 1) << "frame " << F;
    }
    const std::vector<Call> Frame18 = Frame(R);
    EXPECT_EQ(R.Game.FrameCount, 18);
    EXPECT_EQ(DrawnState(Frame18, 1), 13);
    EXPECT_EQ(R.Game.Score, 1);
    EXPECT_EQ(int{R.Game.HoleHit[S.Holes[1]]}, 0);
}

TEST(Flags, AFrameWithAMoleUpClearsAPressThatMissed) {
    Rig R;
    R.Start(Schedule{});
    R.StepUntil(3);
    R.PressNowhere();
    R.PressHole(7); // mole 0 stands in hole 0
    R.Idle();
    EXPECT_EQ(int{R.Game.HoleHit[7]}, 0);
    EXPECT_EQ(R.Game.Score, 0);
    EXPECT_EQ(R.Game.MoleState[0], 3);
}

// --- A mole's life ---------------------------------------------------------------------------

TEST(MoleLife, UnhitRisesSinksAndIsGoneInItsEleventhFrame) {
    Rig R;
    R.Start(Schedule{});
    std::vector<int> Drawn;
    for (int F = 1; F <= 13; ++F)
        Drawn.push_back(DrawnState(Frame(R), 0));
    // 10 -> 11 -> 20 -> 21 in frame 12.
    EXPECT_EQ(Drawn, (std::vector<int>{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 22}));
}

// Hit mole Mole in the k-th frame of its life (k = 1: the frame it appears in; k = 11: the frame
// it would otherwise vanish in).
class HitInFrame : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(HitInFrame, IsSquashedForFourFramesAndGoneSevenFramesAfterTheHit) {
    const auto [Mole, K] = GetParam();
    Rig R;
    Schedule S;
    // Nothing earlier is up while the mole under test is: an earlier mole would take the press.
    S.Spreads[8] = 9;  // mole 9 comes 16 frames after mole 8
    S.Spreads[48] = 9; // mole 49 comes 12 frames after mole 48
    R.Start(S);
    const int First = R.Game.MoleFrame[Mole];
    const int HitFrame = First + K - 1;
    R.StepUntil(HitFrame - 1);
    ASSERT_EQ(R.Game.MoleState[Mole], K == 1 ? -1 : K - 1);
    R.PressHole(S.Holes[static_cast<std::size_t>(Mole)]);

    std::vector<int> Drawn;
    std::vector<Call> Calls = Frame(R);
    EXPECT_EQ(CountOf(Calls, Op::Sound), 1);
    EXPECT_EQ(R.Game.Score, 1);
    Drawn.push_back(DrawnState(Calls, Mole));
    for (int F = HitFrame + 1; F <= HitFrame + 7; ++F) {
        ASSERT_EQ(int{R.Game.Playing}, 1) << "frame " << F;
        Drawn.push_back(DrawnState(Frame(R), Mole));
    }
    EXPECT_EQ(Drawn, (std::vector<int>{13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(R.Game.Score, 1);
    if (Mole == MoleCount - 1) {
        // The last mole decides the end: 7..17 frames after it appeared.
        EXPECT_EQ(int{R.Game.Playing}, 0);
        EXPECT_EQ(R.Game.FrameCount, First + K + 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, HitInFrame,
                         testing::Combine(testing::Values(0, 9, 49), testing::Range(1, 12)),
                         [](const auto& Info) {
                             return "Mole" + std::to_string(std::get<0>(Info.param)) + "_Frame" +
                                    std::to_string(std::get<1>(Info.param));
                         });

// --- The end of a round ----------------------------------------------------------------------

TEST(RoundEnd, WithoutPressesEndsTenFramesAfterTheLastMole) {
    for (uint32_t Seed = 0; Seed < 40; ++Seed) {
        SCOPED_TRACE(testing::Message() << "seed " << Seed);
        Rig R(Seed);
        R.Game.HiScore = 7;
        R.Game.StartRound();
        bool Done = true;
        std::size_t Mark = 0;
        while (R.Game.Playing == 1 && R.Game.FrameCount < Rig::FrameLimit) {
            Mark = R.Mark();
            Done = R.Idle();
        }
        const MoleGame& G = R.Game;
        EXPECT_FALSE(Done) << "the end frame is a frame like any other";
        EXPECT_EQ(G.FrameCount, G.MoleFrame[49] + 10);
        EXPECT_EQ(G.Score, 0);
        EXPECT_EQ(G.HiScore, 7);
        EXPECT_EQ(G.AppearedCount, 50);
        EXPECT_EQ(int{G.GameOverPending}, 1);
        for (int i = 0; i < MoleCount; ++i)
            EXPECT_GE(G.MoleState[i], 20) << "mole " << i;
        EXPECT_EQ(R.Host.Count(Op::GameOver), 0);
        // End frame: drawn and presented, then the caption, then the pause and the status.
        const std::vector<Call> Last = R.Host.Since(Mark);
        ASSERT_GE(Last.size(), 4u);
        const std::vector<Call> Tail(Last.end() - 4, Last.end());
        const std::vector<Call> Expected = {{Op::Present},
                                            {Op::Caption, 0, 0, 0, "Start"},
                                            {Op::Pause, 20},
                                            {Op::Status, 7, 0, 50}};
        EXPECT_EQ(Tail, Expected);
    }
}

TEST(RoundEnd, OnlyTheLastTenMolesAreLookedAt) {
    Rig R;
    R.Start(Schedule{});
    R.StepUntil(R.Game.MoleFrame[49] + 9);
    ASSERT_EQ(int{R.Game.Playing}, 1);
    // An earlier mole still short of 20 would not hold the round open.
    R.Game.MoleState[0] = 13;
    R.Idle();
    EXPECT_EQ(int{R.Game.Playing}, 0);
    EXPECT_EQ(R.Game.MoleState[0], 14);
}

// --- Stop and the game-over screen -----------------------------------------------------------

// Stop after this many frames (0: right after Start), and the Done the platform passes in.
class AfterStop : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(AfterStop, MolesFreezeGameOverIsDrawnOnceThenIdleLeavesDoneAlone) {
    const auto [StopFrame, DoneIn] = GetParam();
    Rig R;
    R.Game.HiScore = 3;
    R.Start(Schedule{});
    R.StepUntil(StopFrame);
    R.Game.StopRound();
    const std::vector<int32_t> Frozen = States(R.Game);
    R.PressHole(Schedule{}.Holes[5]);

    std::size_t Mark = R.Mark();
    EXPECT_TRUE(R.Idle(DoneIn));
    const std::vector<Call> Expected = {{Op::GameOver}, {Op::Status, 3, 0, R.Game.AppearedCount}};
    EXPECT_EQ(R.Host.Since(Mark), Expected);
    EXPECT_EQ(int{R.Game.GameOverPending}, 0);

    Mark = R.Mark();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(R.Idle(DoneIn), DoneIn);
    EXPECT_TRUE(R.Host.Since(Mark).empty());
    EXPECT_EQ(States(R.Game), Frozen);
    EXPECT_EQ(R.Game.FrameCount, StopFrame);
    EXPECT_EQ(R.Game.Score, 0);
}

INSTANTIATE_TEST_SUITE_P(DoneAsItCame, AfterStop,
                         testing::Combine(testing::Values(0, 1, 40), testing::Bool()),
                         [](const auto& Info) {
                             return "Frame" + std::to_string(std::get<0>(Info.param)) +
                                    (std::get<1>(Info.param) ? "_DoneTrue" : "_DoneFalse");
                         });

TEST(GameOver, IdleBeforeTheFirstStartDoesNothing) {
    Rig R;
    EXPECT_TRUE(R.Idle(true));
    EXPECT_FALSE(R.Idle(false));
    EXPECT_TRUE(R.Host.Calls.empty());
}

TEST(GameOver, FollowsANaturalEndOnceInTheNextIdleCall) {
    Rig R;
    R.Start(Schedule{});
    R.RunToEnd();
    std::size_t Mark = R.Mark();
    EXPECT_TRUE(R.Idle());
    EXPECT_EQ(R.Host.Since(Mark), (std::vector<Call>{{Op::GameOver}, {Op::Status, 0, 0, 50}}));
    Mark = R.Mark();
    EXPECT_TRUE(R.Idle());
    EXPECT_TRUE(R.Host.Since(Mark).empty());
}

TEST(GameOver, AStartBeforeTheNextIdleCallSkipsIt) {
    Rig R;
    R.Start(Schedule{});
    R.StepUntil(30);
    R.Game.StopRound();
    R.Start(Schedule{});
    const std::vector<Call> First = Frame(R);
    ASSERT_FALSE(First.empty());
    EXPECT_EQ(First.front().What, Op::Restore);
    EXPECT_EQ(R.Game.FrameCount, 1);
    R.RunToEnd();
    EXPECT_EQ(R.Host.Count(Op::GameOver), 0);
    R.Idle();
    EXPECT_EQ(R.Host.Count(Op::GameOver), 1);
}

// --- Scores ----------------------------------------------------------------------------------

struct HiScoreCase {
    int Before, Hits, After;
};

void PrintTo(const HiScoreCase& C, std::ostream* Out) {
    *Out << "high score " << C.Before << ", " << C.Hits << " hits, then " << C.After;
}

class HiScoreRule : public testing::TestWithParam<HiScoreCase> {};

TEST_P(HiScoreRule, RisesOnlyWhenExceededAndNeverFalls) {
    const HiScoreCase C = GetParam();
    Rig R;
    R.Game.HiScore = C.Before;
    Schedule S;
    R.Start(S);
    // Hit moles 0, 1, ... each in its first frame; a squashed mole is not up, so it does not
    // consume the press meant for the next one.
    for (int i = 0; i < C.Hits; ++i) {
        R.StepUntil(R.Game.MoleFrame[i] - 1);
        R.PressHole(S.Holes[static_cast<std::size_t>(i)]);
        const std::vector<Call> Calls = Frame(R);
        ASSERT_EQ(R.Game.Score, i + 1);
        // The status line rebuilt at the hit already shows the raised high score.
        const auto Hit = std::find_if(Calls.begin(), Calls.end(),
                                      [](const Call& X) { return X.What == Op::Status; });
        ASSERT_NE(Hit, Calls.end());
        EXPECT_EQ(Hit->A, std::max(C.Before, i + 1));
        EXPECT_EQ(Hit->B, i + 1);
    }
    R.RunToEnd();
    EXPECT_EQ(R.Game.Score, C.Hits);
    EXPECT_EQ(R.Game.HiScore, C.After);
    int Highest = C.Before;
    for (const Call& X : R.Host.Calls)
        if (X.What == Op::Status) {
            EXPECT_GE(X.A, Highest);
            Highest = X.A;
        }

    R.Start(S); // a second round starts from zero and keeps the high score
    EXPECT_EQ(R.Game.Score, 0);
    EXPECT_EQ(R.Game.HiScore, C.After);
}

INSTANTIATE_TEST_SUITE_P(Cases, HiScoreRule,
                         testing::Values(HiScoreCase{0, 0, 0}, HiScoreCase{0, 3, 3},
                                         HiScoreCase{3, 3, 3}, HiScoreCase{2, 3, 3},
                                         HiScoreCase{5, 3, 5}, HiScoreCase{3, 4, 4},
                                         HiScoreCase{0, 10, 10}),
                         [](const auto& Info) {
                             return "HiScore" + std::to_string(Info.param.Before) + "_Hits" +
                                    std::to_string(Info.param.Hits);
                         });

class Sound : public testing::TestWithParam<uint8_t> {};

TEST_P(Sound, PlaysOnlyWhenOnButTheHitScoresEitherWay) {
    Rig R;
    R.Game.SoundOn = GetParam();
    Schedule S;
    R.Start(S);
    R.StepUntil(4);
    R.PressHole(S.Holes[0]);
    R.Idle();
    EXPECT_EQ(R.Game.Score, 1);
    EXPECT_EQ(R.Game.MoleState[0], 13);
    EXPECT_EQ(R.Host.Count(Op::Sound), int{GetParam()});
}

INSTANTIATE_TEST_SUITE_P(OnOff, Sound, testing::Values(uint8_t{1}, uint8_t{0}),
                         [](const auto& Info) { return std::string(Info.param ? "On" : "Off"); });

// --- Host calls and pacing -------------------------------------------------------------------

TEST(HostCalls, AFrameWithAHitInOrder) {
    Rig R;
    Schedule S;
    R.Start(S);
    R.StepUntil(9); // mole 0 (hole 0) at state 8, mole 1 (hole 1) just up
    R.PressHole(S.Holes[0]);

    std::vector<Call> Expected = {{Op::Restore},
                                  {Op::Sound, 0},
                                  {Op::Status, 1, 1, 2},
                                  {Op::Draw, S.Holes[0], 13},
                                  {Op::Draw, S.Holes[1], 2}};
    for (int i = 2; i < MoleCount; ++i)
        Expected.push_back({Op::Draw, S.Holes[static_cast<std::size_t>(i)], -1});
    Expected.insert(Expected.end(), {{Op::Present}, {Op::Pause, 100}, {Op::Status, 1, 1, 2}});
    EXPECT_EQ(Frame(R), Expected);
}

TEST(HostCalls, TheFirstFrameDrawsNothingUpAndRebuildsTheStatus) {
    Rig R;
    Schedule S;
    R.Start(S);
    std::vector<Call> Expected = {{Op::Restore}};
    for (int i = 0; i < MoleCount; ++i)
        Expected.push_back({Op::Draw, S.Holes[static_cast<std::size_t>(i)], -1});
    Expected.insert(Expected.end(), {{Op::Present}, {Op::Pause, 100}, {Op::Status, 0, 0, 0}});
    EXPECT_EQ(Frame(R), Expected);
}

// The pause of a frame follows AppearedCount after that frame's appearances; PaceSteps pins the
// table's values.
TEST(Pacing, EveryFramePausesByTheMolesAppearedSoFar) {
    for (uint32_t Seed : {3u, 77u, 1234u}) {
        SCOPED_TRACE(testing::Message() << "seed " << Seed);
        Rig R(Seed);
        R.Game.StartRound();
        while (R.Game.Playing == 1 && R.Game.FrameCount < Rig::FrameLimit) {
            const std::vector<Call> Calls = Frame(R);
            const int Appeared = R.Game.AppearedCount;
            EXPECT_EQ(Appeared, std::count_if(R.Game.MoleFrame, R.Game.MoleFrame + MoleCount,
                                              [&](int F) { return F <= R.Game.FrameCount; }));
            ASSERT_EQ(CountOf(Calls, Op::Pause), 1);
            const auto P = std::find_if(Calls.begin(), Calls.end(),
                                        [](const Call& C) { return C.What == Op::Pause; });
            ASSERT_EQ(P->A, FramePause(Appeared)) << "frame " << R.Game.FrameCount;
        }
    }
}

// In the frame in which the n-th mole appears the pause steps down; the frame before keeps the
// longer one.
struct PaceStep {
    int NthMole, Before, From;
};

void PrintTo(const PaceStep& P, std::ostream* Out) {
    *Out << "mole " << P.NthMole << ": " << P.Before << " ms, then " << P.From << " ms";
}

class PaceSteps : public testing::TestWithParam<PaceStep> {};

TEST_P(PaceSteps, StepDownInTheFrameTheMoleAppears) {
    const PaceStep P = GetParam();
    Rig R(99);
    R.Game.StartRound();
    const int AppearFrame = R.Game.MoleFrame[P.NthMole - 1];
    R.StepUntil(AppearFrame - 1);
    EXPECT_EQ(R.Host.Calls[R.Mark() - 2], (Call{Op::Pause, P.Before}));
    R.Idle();
    EXPECT_EQ(R.Host.Calls[R.Mark() - 2], (Call{Op::Pause, P.From}));
}

INSTANTIATE_TEST_SUITE_P(Decades, PaceSteps,
                         testing::Values(PaceStep{1, 100, 100}, PaceStep{10, 100, 80},
                                         PaceStep{20, 80, 60}, PaceStep{30, 60, 40},
                                         PaceStep{40, 40, 20}, PaceStep{50, 20, 20}),
                         [](const auto& Info) {
                             return "Mole" + std::to_string(Info.param.NthMole);
                         });

} // namespace
