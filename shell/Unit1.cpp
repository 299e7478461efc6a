// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "Artwork.h"
#include "HiScoreFile.h"
#include "PlayfieldView.h"
#include "StatusLine.h"
#include "TApplication.h"
#include "Unit2.h"
#include "WindowSystem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtGui/QIcon>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <ctime>

TForm1* Form1 = nullptr;

namespace {

std::string SoundBesideProgram() {
    return QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/aite.wav"))
        .toStdString();
}

} // namespace

TForm1::TForm1(QWidget* Parent)
    : QMainWindow(Parent), MoleGame(static_cast<GameHost&>(*this)), OwnSound(SoundBesideProgram()) {
    Image1 = new PlayfieldView(Field, this);
    Image1->OnMouseDown = [this](int X, int Y) { Image1MouseDown(X, Y); };
    BuildMainWindow(*this, *Image1);
    setWindowIcon(QIcon(QPixmap::fromImage(ReadArtwork(Artwork::MainIcon))));

    FrameTimer.setSingleShot(true);
    FrameTimer.setTimerType(Qt::PreciseTimer);
    connect(&FrameTimer, &QTimer::timeout, this, [this] { Guarded([this] { IdleCall(); }); });
    ConnectHandlers();

    FormCreate();
}

TForm1::~TForm1() {
    FrameTimer.stop();
}

template <class Signal, class Sender, class Handler>
void TForm1::OnSignal(Sender* From, Signal Which, Handler Run) {
    connect(From, Which, this, [Run] { Guarded(Run); });
}

void TForm1::ConnectHandlers() {
    OnSignal(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    OnSignal(HI_SCORE, &QAction::triggered, [this] { HI_SCOREClick(); });
    OnSignal(Exit1, &QAction::triggered, [this] { Exit1Click(); });
    // The mark follows SoundOn, not Qt's own toggling.
    OnSignal(Sound, &QAction::triggered, [this] { SoundClick(); });
    OnSignal(HI_CLEAR, &QAction::triggered, [this] { HI_CLEARClick(); });
    OnSignal(N1, &QAction::triggered, [this] { N1Click(); });
}

// --- Creation and activation ---

void TForm1::FormCreate() {
    SeedRandom(uint32_t(std::time(nullptr)));
    ClientArea->setCursor(QCursor(QPixmap::fromImage(ReadArtwork(Artwork::Hammer)),
                                  Artwork::HammerHotX, Artwork::HammerHotY));
    InitMembers();
    Panel1->setText(QStringLiteral("0"));
    FillHoleTable();
    Field.PaintHoles(HoleX, HoleY);
    Image1->update();
}

bool TForm1::event(QEvent* Event) {
    if (Event->type() == QEvent::WindowActivate) {
        FirstActivation();
        BringBackVersionDialog();
    }
    return QMainWindow::event(Event);
}

void TForm1::FirstActivation() {
    // Once per program: later activations (after a dialog, another program, a restore) do not
    // read the file again.
    if (Activated)
        return;
    Activated = true;
    FormActivate();
}

void TForm1::BringBackVersionDialog() {
    // While the modal dialog shows, this window answers nothing; a compositor that raises and
    // activates it anyway (sway on a click, Weston after a title-bar button) would hide the one
    // window that does. The dialog comes back over it with the focus. An X11 window manager
    // raises and activates it when asked. On Wayland asking needs xdg_activation_v1, which not
    // every compositor offers (Weston does not) and whose answer Qt does not tell; a surface mapped
    // anew is put on top with the focus by every compositor.
    if (!AboutBox || !AboutBox->isVisible() || !isActiveWindow())
        return;
    qCInfo(WindowLog) << "the version dialog is brought back over the main window";
    if (OnWayland()) {
        RemapWindow(AboutBox, AboutBox->windowState());
    } else {
        AboutBox->raise();
        AboutBox->activateWindow();
    }
}

void TForm1::FormActivate() {
    LoadHiScore();
}

// --- The high-score file ---

void TForm1::LoadHiScore() {
    if (const std::optional<int32_t> Recorded = ReadHiScore())
        HiScore = *Recorded;
    UpdateStatus();
}

void TForm1::SaveHiScore() {
    if (!WriteHiScore(HiScore))
        ShowMessage(QString::fromUtf8(SaveFailedMessage));
}

void TForm1::HI_SCOREClick() {
    SaveHiScore();
}

void TForm1::HI_CLEARClick() {
    HiScore = 0;
    UpdateStatus();
}

// --- Commands ---

void TForm1::Button1Click() {
    if (Playing == 1) {
        StopRound();
    } else {
        Field.ReadyFrameBuffers();
        StartRound();
    }
    // The idle handler is due as soon as the command is done, even if readying the sound fails.
    RequestIdle();
    if (Playing == 1 && SoundOn == 1)
        SoundOutput->Prepare();
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::SoundClick() {
    SoundOn = SoundOn == 1 ? 0 : 1;
    Sound->setChecked(SoundOn == 1);
    // Switched on during a round: ready the sound here, not in the frame of the next hit.
    if (SoundOn == 1 && Playing == 1)
        SoundOutput->Prepare();
}

void TForm1::N1Click() {
    // Made the first time it is asked for, so that start-up does not pay for a window most
    // players never open; from then on it is only hidden and shown again.
    if (!AboutBox)
        AboutBox = new TAboutBox(this);
    // A nested loop: the frame timer keeps firing behind the dialog, so the round goes on.
    AboutBox->exec();
}

void TForm1::SetSoundOutput(HitSoundOutput* Output) {
    SoundOutput = Output ? Output : &OwnSound;
}

// --- The rules' way out ---

void TForm1::RestoreBackBuffer() {
    Field.RestoreBackBuffer();
}

void TForm1::DrawMole(int Hole, int State) {
    Field.DrawMole(HoleX[Hole], HoleY[Hole], State);
}

void TForm1::PresentBackBuffer() {
    Image1->ShowChanged(Field.PresentBackBuffer());
}

void TForm1::DrawGameOver() {
    Field.DrawGameOver(ClientWidth, ClientHeight);
    Image1->update();
}

void TForm1::UpdateStatus() {
    const std::string Caption = StatusCaption(HiScore, Score, AppearedCount);
    // Most frames leave the text as it was: it is compared as it stands, and only a new text is
    // made into the label's own.
    if (QAnyStringView::equal(Panel1->text(), QUtf8StringView(Caption)))
        return;
    Panel1->setText(QString::fromStdString(Caption));
}

void TForm1::SetButtonCaption(std::string_view Caption) {
    Button1->setText(QString::fromUtf8(Caption.data(), qsizetype(Caption.size())));
}

void TForm1::StartHitSound() {
    SoundOutput->Play();
}

void TForm1::Pause(int Milliseconds) {
    PauseAsked = Milliseconds;
    PauseClock.start();
}

void TForm1::InstallIdleHandler() {
    IdleInstalled = true;
}

// --- The idle loop's stand-in ---

void TForm1::RequestIdle() {
    if (IdleInstalled)
        FrameTimer.start(0);
}

void TForm1::IdleCall() {
    if (RoundStandsStill()) {
        Hold(true);
        return;
    }
    Hold(false);
    bool Done = true;
    PauseAsked = 0;
    PauseClock.start();
    std::exception_ptr Error;
    try {
        AppIdle(Done);
    } catch (...) {
        // The platform calls the idle handler again after showing the error: so does this loop.
        Error = std::current_exception();
        Done = false;
    }
    if (Done) {
        // Between rounds nothing runs until the next command.
        FrameTimer.stop();
        if (Playing == 0)
            SoundOutput->RoundOver();
        return;
    }
    const qint64 SpentMs = (PauseClock.nsecsElapsed() + 500'000) / 1'000'000;
    // Scheduled before the error box shows: the call comes due under the box and is held until
    // the box is closed.
    FrameTimer.start(int(std::max<qint64>(0, PauseAsked - SpentMs)));
    if (Error)
        TApplication::ShowException(Error);
}

bool TForm1::RoundStandsStill() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr ||
           TApplication::ErrorBoxShowing();
}

void TForm1::Hold(bool On) {
    if (On == Held)
        return;
    Held = On;
    // Every window's hide is watched only while a call is held, so the frames of a round do not
    // pay for a look at every event of the program.
    if (Held)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event) {
    // Whatever held the round (any menu, whoever made it, or an error box) is a window that
    // hides when it closes. Queued: while its Hide is sent a menu is still the active popup, and
    // when the pointer moves on to the next title, the next menu is showing by the time this runs.
    if (Event->type() == QEvent::Hide && Held && Watched->isWidgetType() &&
        static_cast<QWidget*>(Watched)->isWindow())
        QMetaObject::invokeMethod(this, &TForm1::HoldMayEnd, Qt::QueuedConnection);
    return QMainWindow::eventFilter(Watched, Event);
}

void TForm1::HoldMayEnd() {
    // The call that came due meanwhile runs now: its pause is long over.
    if (Held && !RoundStandsStill())
        FrameTimer.start(0);
}
