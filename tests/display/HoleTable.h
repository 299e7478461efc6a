// The game's own hole table, taken from the rules so that the drawing tests follow it.
#pragma once

#include "MoleGame.h"

#include <cstdint>

struct HoleTable {
    int32_t X[HoleCount] = {};
    int32_t Y[HoleCount] = {};

    HoleTable() {
        struct SilentHost : GameHost {
            void RestoreBackBuffer() override {}
            void DrawMole(int, int) override {}
            void PresentBackBuffer() override {}
            void DrawGameOver() override {}
            void UpdateStatus() override {}
            void SetButtonCaption(std::string_view) override {}
            void StartHitSound() override {}
            void Pause(int) override {}
            void InstallIdleHandler() override {}
        } Host;
        MoleGame Game(Host);
        Game.FillHoleTable();
        for (int h = 0; h < HoleCount; ++h) {
            X[h] = Game.HoleX[h];
            Y[h] = Game.HoleY[h];
        }
    }
};
