// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own hole table, taken from the rules so that the drawing tests follow it.
#pragma once

#include "MoleGame.h"
#include "SilentHost.h"

#include <cstdint>

struct HoleTable {
    int32_t X[HoleCount] = {};
    int32_t Y[HoleCount] = {};

    HoleTable() {
        SilentHost Host;
        MoleGame Game(Host);
        Game.FillHoleTable();
        for (int h = 0; h < HoleCount; ++h) {
            X[h] = Game.HoleX[h];
            Y[h] = Game.HoleY[h];
        }
    }
};
