// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the controls, the menu and every handler of the game. It owns the game
// members (as the rules type it derives from) and the playfield surfaces, implements the rules'
// way out, and stands in for the platform's idle loop with one single-shot precise timer.
#pragma once

#include "GameHost.h"
#include "HitSound.h"
#include "MainWindowLayout.h"
#include "MoleGame.h"
#include "Playfield.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QMainWindow>

class PlayfieldView;

// The controls (ClientArea, Panel1, Button1, File1, HI_SCORE, ...) come from MainWindowLayout.
class TForm1 final : public QMainWindow,
                     public MainWindowLayout,
                     private GameHost,
                     public MoleGame {
public:
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    // The playfield control, on the client area under Panel1 and Button1.
    PlayfieldView* Image1;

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
    // Whether a next idle call is waiting (on the timer, or held while the round stands still).
    bool IdleCallPending() const { return FrameTimer.isActive() || Held; }
    // Whether an idle call came due while the round stands still and waits for it to go on.
    bool IdleCallHeld() const { return Held; }
    // Whether the round stands still: a menu is pulled down (Qt's active popup is a menu), or
    // an error box shows.
    static bool RoundStandsStill();

    // Replaces the sound (tests record the hits); nullptr puts the real one back.
    void SetSoundOutput(HitSoundOutput* Output);

protected:
    bool event(QEvent* Event) override;
    // Sees every window hide, to end a hold.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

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

    void ConnectHandlers();
    // Runs FormActivate at the program's first activation.
    void FirstActivation();
    // Puts the version dialog, while it shows, back over this window when this window is active.
    void BringBackVersionDialog();
    // Connects a signal to a handler that runs guarded (see Guarded).
    template <class Signal, class Sender, class Handler>
    void OnSignal(Sender* From, Signal Which, Handler Run);
    void RequestIdle();
    // Holds the next idle call, or lets it go; a hold watches every window's hide.
    void Hold(bool On);
    void HoldMayEnd();

    bool IdleInstalled = false;
    bool Activated = false;

    // The idle loop's stand-in: the next call comes when the pause the frame asked for is over,
    // counted from the moment it asked, so a frame lasts its drawing time plus its pause.
    QTimer FrameTimer;
    int PauseAsked = 0;
    QElapsedTimer PauseClock;

    // A pulled-down menu runs its own loop on the platform, which makes no idle calls: the round
    // stands still until it closes; and no frame runs while an error box shows, so a fault that
    // repeats every frame shows one box after another, never one inside another. Qt keeps the
    // timer firing, so a call that comes due meanwhile waits here until the window that held it
    // hides.
    bool Held = false;

    HitSound OwnSound;
    HitSoundOutput* SoundOutput = &OwnSound;
};

extern TForm1* Form1;
