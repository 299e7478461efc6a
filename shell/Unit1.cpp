// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "Artwork.h"
#include "FixedWindow.h"
#include "GothicFont.h"
#include "HiScoreFile.h"
#include "PlayfieldView.h"
#include "StatusLine.h"
#include "TApplication.h"
#include "Unit2.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtGui/QIcon>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <ctime>

TForm1* Form1 = nullptr;

namespace {

constexpr int ClientWidth = 619;
constexpr int ClientHeight = 434;

QString Text(const char* Utf8) {
    return QString::fromUtf8(Utf8);
}

std::string SoundBesideProgram() {
    return QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/aite.wav"))
        .toStdString();
}

} // namespace

TForm1::TForm1(QWidget* Parent)
    : QMainWindow(Parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      MoleGame(static_cast<GameHost&>(*this)), OwnSound(SoundBesideProgram()) {
    setWindowTitle(QStringLiteral("Vornix"));
    setWindowIcon(QIcon(QPixmap::fromImage(ReadArtwork(Artwork::MainIcon))));
    setFont(GothicFont(12));

    FrameTimer.setSingleShot(true);
    FrameTimer.setTimerType(Qt::PreciseTimer);
    connect(&FrameTimer, &QTimer::timeout, this, [this] { Guarded([this] { IdleCall(); }); });

    BuildControls();
    BuildMenu();

    // Fixed size: the client area decides, the menu bar adds its height.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    KeepFixedSize(this);
    if (const QScreen* Screen = screen())
        move(Screen->availableGeometry().center() - rect().center());

    FormCreate();
}

TForm1::~TForm1() {
    FrameTimer.stop();
}

void TForm1::BuildControls() {
    ClientArea = new QWidget(this);
    ClientArea->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(ClientArea);

    // The playfield is one pixel wider than the client area and starts under the bar's bottom
    // row; the bar and the button lie over it, the button over the bar's last column.
    Image1 = new PlayfieldView(Field.Image1, ClientArea);
    Image1->setGeometry(0, 32, 620, 400);
    Image1->OnMouseDown = [this](int X, int Y) { Image1MouseDown(X, Y); };

    Panel1 = new QLabel(ClientArea);
    Panel1->setGeometry(0, 0, 561, 33);
    Panel1->setFont(GothicFont(21, true));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    QPalette Black = Panel1->palette();
    Black.setColor(QPalette::Window, Qt::black);
    Black.setColor(QPalette::WindowText, Qt::yellow);
    Panel1->setPalette(Black);
    Panel1->setAutoFillBackground(true);
    Panel1->setCursor(Qt::ArrowCursor);

    Button1 = new QPushButton(Text("スタート"), ClientArea);
    Button1->setGeometry(560, 0, 57, 33);
    // Enter clicks it as well as Space, as the focused button of a form does.
    Button1->setAutoDefault(true);
    Button1->setCursor(Qt::ArrowCursor);
    OnSignal(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    // The only control that takes the keyboard focus, from the first activation on.
    Button1->setFocus();
}

void TForm1::BuildMenu() {
    // Captions without "&": no item has an access key, and none has a shortcut.
    QMenuBar* Bar = menuBar();
    File1 = Bar->addMenu(Text("ファイル"));
    HI_SCORE = File1->addAction(Text("ハイスコア記録"));
    Exit1 = File1->addAction(Text("終了"));
    N2 = Bar->addMenu(Text("設定"));
    Sound = N2->addAction(Text("効果音"));
    Sound->setCheckable(true);
    Sound->setChecked(true);
    HI_CLEAR = N2->addAction(Text("ハイスコアクリア"));
    N1 = Bar->addAction(Text("バージン情報"));

    OnSignal(HI_SCORE, &QAction::triggered, [this] { HI_SCOREClick(); });
    OnSignal(Exit1, &QAction::triggered, [this] { Exit1Click(); });
    // The mark follows SoundOn, not Qt's own toggling.
    OnSignal(Sound, &QAction::triggered, [this] { SoundClick(); });
    OnSignal(HI_CLEAR, &QAction::triggered, [this] { HI_CLEARClick(); });
    OnSignal(N1, &QAction::triggered, [this] { N1Click(); });

    for (QMenu* Menu : {File1, N2}) {
        Menu->setFont(font());
        // Queued: while aboutToHide is emitted the menu is still the active popup, and when
        // the pointer moves on to the next title, the next menu is showing by the time this runs.
        connect(Menu, &QMenu::aboutToHide, this, &TForm1::MenuClosed, Qt::QueuedConnection);
    }
}

template <class Signal, class Sender, class Handler>
void TForm1::OnSignal(Sender* From, Signal Which, Handler Run) {
    connect(From, Which, this, [Run] { Guarded(Run); });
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
    // Runs once per program: later activations (after a dialog, another program, a restore)
    // do not read the file again.
    if (Event->type() == QEvent::WindowActivate && !Activated) {
        Activated = true;
        FormActivate();
    }
    return QMainWindow::event(Event);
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
        ShowMessage(Text(SaveFailedMessage));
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
        Field.ReadyBackBuffer();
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
    // A nested loop: the frame timer keeps firing behind the dialog, so the round goes on.
    if (AboutBox)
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
    Field.PresentBackBuffer();
    // Row 0 of the field lies under the bar and the button: leaving it out keeps Qt from
    // repainting those two widgets with every frame, which costs more than the field itself.
    Image1->update(QRect(0, 1, 620, 399));
}

void TForm1::DrawGameOver() {
    Field.DrawGameOver(ClientWidth, ClientHeight);
    Image1->update();
}

void TForm1::UpdateStatus() {
    Panel1->setText(QString::fromStdString(StatusCaption(HiScore, Score, AppearedCount)));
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
    if (MenuPulledDown()) {
        HeldForMenu = true;
        return;
    }
    HeldForMenu = false;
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
    FrameTimer.start(int(std::max<qint64>(0, PauseAsked - SpentMs)));
    if (Error)
        TApplication::ShowException(Error);
}

bool TForm1::MenuPulledDown() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
}

void TForm1::MenuClosed() {
    // The call that came due meanwhile runs now: its pause is long over.
    if (HeldForMenu && !MenuPulledDown())
        FrameTimer.start(0);
}
