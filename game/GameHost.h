// SPDX-License-Identifier: GPL-3.0-or-later
// The one way out of the rules: everything a frame does that is not a rule.
// The main window implements it; tests use a recording fake.
#pragma once

#include <string_view>

class GameHost {
public:
    virtual ~GameHost() = default;

    // Drawing (the playfield's back buffer and the visible field).
    virtual void RestoreBackBuffer() = 0;
    virtual void DrawMole(int Hole, int State) = 0;
    virtual void PresentBackBuffer() = 0;
    virtual void DrawGameOver() = 0;

    // Rebuild the status line from HiScore, Score and AppearedCount.
    virtual void UpdateStatus() = 0;
    // Caption of the Start/Stop button, UTF-8.
    virtual void SetButtonCaption(std::string_view Caption) = 0;
    // Start the hit sound asynchronously; never waits.
    virtual void StartHitSound() = 0;
    // Ask for the next idle call to come no sooner than this many milliseconds from now.
    // The host waits with a timer, never by blocking.
    virtual void Pause(int Milliseconds) = 0;
    // Make sure AppIdle keeps being called; repeated installs are harmless.
    virtual void InstallIdleHandler() = 0;
};
