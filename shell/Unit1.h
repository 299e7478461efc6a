// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the controls, the menu and every handler of the game. It owns the game
// members (as the rules type it derives from) and the playfield surfaces, implements the rules'
// way out, and stands in for the platform's idle loop with one single-shot precise timer.
#pragma once

#include "GameHost.h"
#include "HitSound.h"
#include "MoleGame.h"
#include "Playfield.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QMainWindow>

class PlayfieldView;
class QAction;
class QLabel;
class QMenu;
class QPushButton;

class TForm1 final : public QMainWindow, private GameHost, public MoleGame {
public:
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    // The client area below the menu bar, and the controls on it.
    QWidget* ClientArea;
    QLabel* Panel1;
    QPushButton* Button1;
    PlayfieldView* Image1;

    QMenu* File1;
    QAction* HI_SCORE;
    QAction* Exit1;
    QMenu* N2;
    QAction* Sound;
    QAction* HI_CLEAR;
    QAction* N1;

    // The surfaces Image1..Image5 behind the playfield control.
    Playfield Field;

    void FormCreate();
    void FormActivate();
    void Button1Click();
    void HI_SCOREClick();
    void Exit1Click();
    void SoundClick();
    void HI_CLEARClick();
    void N1Click();
    void LoadHiScore();
    void SaveHiScore();

    // One idle call, as the platform's loop makes it when its queue is empty; schedules the
    // next one while the rules answer that they are not done.
    void IdleCall();
    // Whether a next idle call is waiting (on the timer, or held by a pulled-down menu).
    bool IdleCallPending() const { return FrameTimer.isActive() || HeldForMenu; }
    // Whether an idle call came due while a menu was pulled down and waits for it to close.
    bool IdleCallHeld() const { return HeldForMenu; }
    // Whether a menu is pulled down, read from what is on the screen.
    static bool MenuPulledDown();

    // Replaces the sound (tests record the hits); nullptr puts the real one back.
    void SetSoundOutput(HitSoundOutput* Output);

protected:
    bool event(QEvent* Event) override;

private:
    // GameHost
    void RestoreBackBuffer() override;
    void DrawMole(int Hole, int State) override;
    void PresentBackBuffer() override;
    void DrawGameOver() override;
    void UpdateStatus() override;
    void SetButtonCaption(std::string_view Caption) override;
    void StartHitSound() override;
    void Pause(int Milliseconds) override;
    void InstallIdleHandler() override;

    void BuildControls();
    void BuildMenu();
    // Connects a signal to a handler that runs guarded (see Guarded).
    template <class Signal, class Sender, class Handler>
    void OnSignal(Sender* From, Signal Which, Handler Run);
    void RequestIdle();
    void MenuClosed();

    bool IdleInstalled = false;
    bool Activated = false;

    // The idle loop's stand-in: the next call comes when the pause the frame asked for is over,
    // counted from the moment it asked, so a frame lasts its drawing time plus its pause.
    QTimer FrameTimer;
    int PauseAsked = 0;
    QElapsedTimer PauseClock;

    // A pulled-down menu runs its own loop on the platform, which makes no idle calls: the round
    // stands still until it closes. Qt keeps the timer firing, so a call that comes due while a
    // menu is showing waits here for it to close.
    bool HeldForMenu = false;

    HitSound OwnSound;
    HitSoundOutput* SoundOutput = &OwnSound;
};

extern TForm1* Form1;
