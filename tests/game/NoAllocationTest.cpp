// SPDX-License-Identifier: GPL-3.0-or-later
// The frame step must not allocate: this executable counts every call of the global allocation
// functions (CountedAllocation.h) and plays whole rounds through the idle handler. It is an
// executable of its own so that the replaced operators touch no other test.
#include "CountedAllocation.h"
#include "GameTestKit.h"

#include <gtest/gtest.h>
#include <new>
#include <random>

namespace {

TEST(NoAllocation, TheCounterSeesAnAllocation) {
    const long Before = AllocationCount();
    void* P = ::operator new(24); // a direct call, which the compiler may not elide
    ::operator delete(P);
    EXPECT_EQ(AllocationCount() - Before, 1);
}

TEST(NoAllocation, WholeRoundsWithPressesAndStopsThroughTheIdleHandler) {
    CountingHost Host;
    MoleGame Game(Host);
    Game.SeedRandom(11);
    Game.InitMembers();
    Game.FillHoleTable();
    std::mt19937 Player(3);
    int Frames = 0;

    const long Before = AllocationCount();
    for (int Round = 0; Round < 60; ++Round) {
        const bool Stops = Round % 3 == 2;
        Game.StartRound();
        bool Done = true;
        while (Game.Playing == 1 && Game.FrameCount < 1000) {
            if (Player() % 3 == 0)
                Game.Image1MouseDown(static_cast<int>(Player() % FieldWidth),
                                     static_cast<int>(Player() % FieldHeight));
            if (Stops && Game.FrameCount == 150)
                Game.StopRound();
            Done = true;
            Game.AppIdle(Done);
            ++Frames;
        }
        Done = true;
        Game.AppIdle(Done); // the game-over screen
        Game.AppIdle(Done); // idle between rounds
    }
    const long During = AllocationCount() - Before;

    EXPECT_EQ(During, 0) << "over " << Frames << " idle calls";
    EXPECT_GT(Host.Sounds, 0);
    EXPECT_EQ(Host.GameOvers, 60);
}

} // namespace
