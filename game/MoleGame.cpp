// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoleGame.h"

namespace {

// Smallest gap, in frames, between a mole and the one before it, by decade of the mole's index.
constexpr int32_t GapBase[MoleCount / 10] = {7, 6, 5, 4, 3};
constexpr int32_t GapSpread = 10;
constexpr int32_t FirstMoleFrame = 2;

// Mole states.
constexpr int32_t NotYetOut = -1;
constexpr int32_t LastUpState = 10;
constexpr int32_t Missed = 11;
constexpr int32_t JustHit = 12;
constexpr int32_t Gone = 20;

// Only the last ten moles decide when the round is over.
constexpr int FirstDecidingMole = MoleCount - 10;

// Distances are taken in 64 bits: a press reported far outside the field (any int) must neither
// overflow the subtraction nor the absolute value.
int64_t Distance(int32_t A, int32_t B) {
    const int64_t D = int64_t{A} - int64_t{B};
    return D < 0 ? -D : D;
}

} // namespace

MoleGame::MoleGame(GameHost& Host) : Host(Host) {}

void MoleGame::SeedRandom(uint32_t Seed) {
    OwnRandom.Seed(Seed);
}

void MoleGame::SetRandomSource(RandomSource* Source) {
    Random = Source ? Source : &OwnRandom;
}

// The mask keeps a misbehaving source from ever yielding a negative hole index.
int32_t MoleGame::RandomBelow(int32_t n) {
    return n == 0 ? 0 : (Random->Next31() & INT32_MAX) % n;
}

void MoleGame::InitMembers() {
    Playing = 0;
    HiScore = 0;
    SoundOn = 1;
    GameOverPending = 0;
}

void MoleGame::FillHoleTable() {
    for (int h = 0; h < HoleCount; ++h) {
        HoleX[h] = HoleCentreX[h];
        HoleY[h] = HoleCentreY[h];
    }
}

void MoleGame::StartRound() {
    Playing = 1;
    Host.SetButtonCaption("終了");

    // All hole draws come before the first gap draw, so one seed gives one schedule.
    MoleHole[0] = RandomBelow(HoleCount);
    do {
        MoleHole[1] = RandomBelow(HoleCount);
    } while (MoleHole[1] == MoleHole[0]);
    for (int i = 2; i < MoleCount; ++i) {
        do {
            MoleHole[i] = RandomBelow(HoleCount);
        } while (MoleHole[i] == MoleHole[i - 2] || MoleHole[i] == MoleHole[i - 1]);
    }

    MoleFrame[0] = FirstMoleFrame;
    for (int i = 1; i < MoleCount; ++i)
        MoleFrame[i] = MoleFrame[i - 1] + GapBase[i / 10] + RandomBelow(GapSpread);

    FrameCount = 0;
    AppearedCount = 0;
    Score = 0;
    Host.UpdateStatus();
    for (int32_t& State : MoleState)
        State = NotYetOut;
    Host.InstallIdleHandler();
}

void MoleGame::StopRound() {
    Playing = 0;
    GameOverPending = 1;
    Host.SetButtonCaption("スタート");
}

void MoleGame::Image1MouseDown(int X, int Y) {
    for (int h = 0; h < HoleCount; ++h)
        HoleHit[h] =
            Distance(X, HoleX[h]) < HitBoxHalf && Distance(Y, HoleY[h] - HitBoxRaise) < HitBoxHalf;
}

void MoleGame::AppIdle(bool& Done) {
    if (Playing == 1) {
        StepFrame();
        Done = false;
    } else if (GameOverPending == 1) {
        ShowGameOver();
        Done = true;
    }
}

void MoleGame::ShowGameOver() {
    Host.DrawGameOver();
    Host.UpdateStatus();
    GameOverPending = 0;
}

void MoleGame::StepFrame() {
    FrameCount += 1;
    Host.RestoreBackBuffer();

    for (int i = 0; i < MoleCount; ++i) {
        int32_t& State = MoleState[i];
        if (FrameCount == MoleFrame[i]) {
            State = 0;
            AppearedCount += 1;
        }
        if (State >= 0 && State <= LastUpState) {
            State += 1;
            // The press is judged after the state advanced, so a mole can be hit in the frame
            // it would vanish; the first mole up consumes the press whether it was hit or not.
            if (HoleHit[MoleHole[i]] == 1) {
                if (SoundOn == 1)
                    Host.StartHitSound();
                State = JustHit;
                Score += 1;
                if (Score > HiScore)
                    HiScore = Score;
                Host.UpdateStatus();
            }
            for (uint8_t& Flag : HoleHit)
                Flag = 0;
        }
        if (State == Missed)
            State = Gone;
        if (State > Missed)
            State += 1;
        Host.DrawMole(MoleHole[i], State);
    }

    Host.PresentBackBuffer();

    bool Over = true;
    for (int i = FirstDecidingMole; i < MoleCount; ++i)
        Over = Over && MoleState[i] >= Gone;
    if (Over) {
        Playing = 0;
        GameOverPending = 1;
        Host.SetButtonCaption("Start");
    }

    Host.Pause(FramePause(AppearedCount));
    Host.UpdateStatus();
}
