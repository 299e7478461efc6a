// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of seeded rounds with a random player who presses and stops at random, checking after
// every frame what must hold whatever the player does.
#include "GameTestKit.h"

#include <gtest/gtest.h>
#include <random>

namespace {

constexpr int Rounds = 4000;

bool LegalAfterAFrame(int32_t State, int32_t FrameCount) {
    return State == -1 || (State >= 1 && State <= 10) || (State >= 13 && State <= 19) ||
           (State >= 20 && State <= 20 + FrameCount);
}

// What must hold after every frame of a running round, checked without the cost of an assertion
// per mole. Hits counts the moles seen just hit (state 13), which a hit mole shows exactly once.
// Returns what broke, or nullptr.
const char* FrameFault(const MoleGame& Game, const CountingHost& Host, bool Done,
                       const CountingHost& Before, int SoundsAtStart, int& Hits, int32_t HiSeen) {
    if (Done)
        return "Done stayed true while the round runs";
    if (Host.Restores - Before.Restores != 1 || Host.Presents - Before.Presents != 1 ||
        Host.Draws - Before.Draws != MoleCount || Host.Pauses - Before.Pauses != 1)
        return "a frame restores, draws every mole, presents and pauses once";
    if (Host.GameOvers != Before.GameOvers)
        return "game-over screen during a round";
    int Appeared = 0;
    for (int i = 0; i < MoleCount; ++i) {
        const int32_t S = Game.MoleState[i];
        if (!LegalAfterAFrame(S, Game.FrameCount))
            return "a mole state outside the legal set";
        if ((S == -1) != (Game.MoleFrame[i] > Game.FrameCount))
            return "a mole out before its frame, or not out after it";
        Appeared += Game.MoleFrame[i] <= Game.FrameCount;
        Hits += S == 13;
    }
    if (Game.AppearedCount != Appeared)
        return "AppearedCount differs from the moles whose frame has come";
    if (Host.LastPause != FramePause(Appeared))
        return "pause does not match AppearedCount";
    if (Game.Score != Hits || Game.Score > MoleCount)
        return "Score differs from the moles seen hit";
    if (Host.Sounds - SoundsAtStart != (Game.SoundOn ? Game.Score : 0))
        return "a hit without its sound, or a sound while the sound is off";
    if (Game.HiScore < HiSeen || Game.HiScore < Game.Score)
        return "HiScore fell or lags the score";
    if (Game.FrameCount > Game.MoleFrame[49] + 17)
        return "round runs past its last possible frame";
    return nullptr;
}

// The player: how often they press, where, and whether and when they stop.
struct Player {
    std::mt19937 Dice;
    explicit Player(uint32_t Seed) : Dice(Seed) {}
    int Below(int N) { return static_cast<int>(Dice() % static_cast<uint32_t>(N)); }
};

TEST(Soak, RandomPlayersNeverBreakTheRules) {
    CountingHost Host;
    MoleGame Game(Host);
    Game.SeedRandom(0);
    Game.InitMembers();
    Game.FillHoleTable();
    Player P(20240601);
    int32_t HiSeen = 0;
    int NaturalEnds = 0, Stops = 0, SkippedGameOvers = 0, RoundsWithHits = 0;

    for (int Round = 0; Round < Rounds; ++Round) {
        SCOPED_TRACE(testing::Message() << "round " << Round);
        Game.SeedRandom(static_cast<uint32_t>(Round));
        Game.SoundOn = P.Below(4) != 0;
        const int PressEvery = 1 + P.Below(12); // 1: a press before every frame
        const bool AimsWell = P.Below(3) != 0;
        const int StopAt = P.Below(3) == 0 ? 1 + P.Below(600) : -1;

        const int GameOversBefore = Host.GameOvers;
        Game.StartRound();
        const int SoundsBefore = Host.Sounds;
        int Hits = 0;
        bool Stopped = false;

        while (Game.Playing == 1) {
            if (P.Below(PressEvery) == 0) {
                if (AimsWell) {
                    const int H = P.Below(HoleCount);
                    Game.Image1MouseDown(Game.HoleX[H] - 29 + P.Below(59),
                                         Game.HoleY[H] - 44 + P.Below(59));
                } else {
                    Game.Image1MouseDown(P.Below(FieldWidth), P.Below(FieldHeight));
                }
            }
            if (Game.FrameCount == StopAt) {
                Game.StopRound();
                Stopped = true;
                break;
            }
            const CountingHost Before = Host;
            bool Done = true;
            Game.AppIdle(Done);
            if (const char* Fault =
                    FrameFault(Game, Host, Done, Before, SoundsBefore, Hits, HiSeen))
                FAIL() << Fault << " after frame " << Game.FrameCount;
            HiSeen = Game.HiScore;
        }
        RoundsWithHits += Game.Score > 0;

        if (Stopped) {
            ++Stops;
        } else {
            ++NaturalEnds;
            ASSERT_EQ(Game.AppearedCount, MoleCount);
            ASSERT_GE(Game.FrameCount, Game.MoleFrame[49] + 7);
            ASSERT_LE(Game.FrameCount, Game.MoleFrame[49] + 17);
            if (Game.Score == 0) {
                ASSERT_EQ(Game.FrameCount, Game.MoleFrame[49] + 10);
            }
            for (int i = 0; i < MoleCount; ++i)
                ASSERT_GE(Game.MoleState[i], 20) << "mole " << i;
            ASSERT_EQ(Host.LastCaption, "Start");
        }
        ASSERT_EQ(int{Game.GameOverPending}, 1);

        // Now and then the player starts again before the game-over screen could be drawn.
        if (P.Below(8) == 0) {
            ++SkippedGameOvers;
            continue;
        }
        const std::vector<int32_t> Frozen = States(Game);
        const int32_t FrameAtEnd = Game.FrameCount;
        bool Done = P.Below(2) == 0;
        Game.AppIdle(Done);
        ASSERT_TRUE(Done);
        ASSERT_EQ(Host.GameOvers, GameOversBefore + 1);
        const bool DoneIn = P.Below(2) == 0;
        Done = DoneIn;
        Game.AppIdle(Done);
        ASSERT_EQ(Done, DoneIn);
        ASSERT_EQ(Host.GameOvers, GameOversBefore + 1);
        ASSERT_EQ(States(Game), Frozen);
        ASSERT_EQ(Game.FrameCount, FrameAtEnd);
    }
    // The mix did exercise every path.
    EXPECT_GT(NaturalEnds, Rounds / 2);
    EXPECT_GT(Stops, Rounds / 10);
    EXPECT_GT(SkippedGameOvers, Rounds / 20);
    EXPECT_GT(RoundsWithHits, Rounds / 2);
    EXPECT_GT(HiSeen, 10);
}

} // namespace
