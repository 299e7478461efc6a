// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of a round: the game members, the schedule, the frame step and the hit test.
// No Qt, no clock, no file: drawing, status, caption, sound and pacing go through GameHost.
#pragma once

#include "FieldLayout.h"
#include "GameHost.h"
#include "RandomSource.h"

#include <cstdint>

inline constexpr int MoleCount = 50;

// Milliseconds to wait after a frame, by decade of AppearedCount (40 and more: the last entry).
inline constexpr int PauseTable[] = {100, 80, 60, 40, 20};
inline constexpr int FramePause(int AppearedCount) {
    constexpr int LastDecade = sizeof PauseTable / sizeof PauseTable[0] - 1;
    const int Decade = AppearedCount / 10;
    return PauseTable[Decade < LastDecade ? Decade : LastDecade];
}

class MoleGame {
public:
    explicit MoleGame(GameHost& Host);

    // Game members, in their declaration order. Integers are 32-bit signed, flags one byte (0/1).
    int32_t AppearedCount = 0;
    int32_t FrameCount = 0;
    int32_t MoleState[MoleCount] = {};
    int32_t MoleHole[MoleCount] = {};
    int32_t MoleFrame[MoleCount] = {};
    int32_t HoleX[HoleCount] = {};
    int32_t HoleY[HoleCount] = {};
    int32_t Score = 0;
    int32_t HiScore = 0;
    uint8_t Playing = 0;
    uint8_t GameOverPending = 0;
    uint8_t HoleHit[HoleCount] = {};
    uint8_t SoundOn = 0;

    // Window creation: seed the random source, set the initial members, fill the hole table.
    void SeedRandom(uint32_t Seed);
    void InitMembers();
    void FillHoleTable();

    // Replace the random source (tests script it); nullptr restores the game's own.
    void SetRandomSource(RandomSource* Source);
    int32_t RandomBelow(int32_t n);

    void StartRound();
    void StopRound();

    // Hit test of a press at playfield pixel (X, Y), any mouse button.
    void Image1MouseDown(int X, int Y);

    // One idle call. Done comes in true; it is set false while a round runs.
    void AppIdle(bool& Done);
    void StepFrame();
    void ShowGameOver();

protected:
    GameHost& Host;

private:
    SeededRandom OwnRandom;
    RandomSource* Random = &OwnRandom;
};
