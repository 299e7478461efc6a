// SPDX-License-Identifier: GPL-3.0-or-later
// A host that does nothing: runs the rules with no window, for tools, benchmarks and tests
// that only want the game members.
#pragma once

#include "GameHost.h"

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
};
