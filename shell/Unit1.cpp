// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "Artwork.h"
#include "GothicFont.h"
#include "HiScoreFile.h"
#include "PlayfieldView.h"
#include "StatusLine.h"
#include "TApplication.h"
#include "Unit2.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtGui/QIcon>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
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
    setWindowIcon(QIcon(QString::fromLatin1(Artwork::MainIcon)));
    setFont(GothicFont(12));

    FrameTimer.setSingleShot(true);
    FrameTimer.setTimerType(Qt::PreciseTimer);
    connect(&FrameTimer, &QTimer::timeout, this, [this] { IdleCall(); });

    BuildControls();
    BuildMenu();

    // Fixed size: the client area decides, the menu bar adds its height.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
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
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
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

    connect(HI_SCORE, &QAction::triggered, this, [this] { HI_SCOREClick(); });
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    // The mark follows SoundOn, not Qt's own toggling.
    connect(Sound, &QAction::triggered, this, [this] { SoundClick(); });
    connect(HI_CLEAR, &QAction::triggered, this, [this] { HI_CLEARClick(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });

    for (QMenu* Menu : {File1, N2}) {
        Menu->setFont(font());
        connect(Menu, &QMenu::aboutToShow, this, [this] {
            ++OpenPopups;
            MenuLoopChanged();
        });
        connect(Menu, &QMenu::aboutToHide, this, [this] {
            OpenPopups = std::max(0, OpenPopups - 1);
            BarPressed = false;
            MenuLoopChanged();
        });
    }
    Bar->installEventFilter(this);
}

// --- Creation and activation ---

void TForm1::FormCreate() {
    SeedRandom(uint32_t(std::time(nullptr)));
    ClientArea->setCursor(QCursor(QPixmap(QString::fromLatin1(Artwork::Hammer)),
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
        StartRound();
        SoundOutput->RoundStarted(SoundOn == 1);
    }
    RequestIdle();
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::SoundClick() {
    SoundOn = SoundOn == 1 ? 0 : 1;
    Sound->setChecked(SoundOn == 1);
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
    Image1->UpdatePixels(QRect(0, 1, 620, 399));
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
        ScheduleIdle(0);
}

void TForm1::IdleCall() {
    bool Done = true;
    PauseAsked = 0;
    PauseClock.start();
    AppIdle(Done);
    if (Done) {
        // Between rounds nothing runs until the next command.
        FrameTimer.stop();
        HeldForMenu = false;
        if (Playing == 0)
            SoundOutput->RoundOver();
        return;
    }
    const qint64 SpentMs = (PauseClock.nsecsElapsed() + 500'000) / 1'000'000;
    ScheduleIdle(int(std::max<qint64>(0, PauseAsked - SpentMs)));
}

void TForm1::ScheduleIdle(int Milliseconds) {
    if (FramesHeld()) {
        HeldForMenu = true;
        HeldRemaining = Milliseconds;
        return;
    }
    FrameTimer.start(Milliseconds);
}

void TForm1::MenuLoopChanged() {
    if (FramesHeld()) {
        if (FrameTimer.isActive()) {
            HeldRemaining = std::max(0, FrameTimer.remainingTime());
            HeldForMenu = true;
            FrameTimer.stop();
        }
    } else if (HeldForMenu) {
        HeldForMenu = false;
        FrameTimer.start(HeldRemaining);
    }
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == menuBar()) {
        switch (Event->type()) {
        case QEvent::MouseButtonPress: {
            // A press on a command of the bar itself holds the round until it is released; a
            // press on a menu's title is covered by the menu it opens.
            const auto* Press = static_cast<QMouseEvent*>(Event);
            const QAction* Under = menuBar()->actionAt(Press->position().toPoint());
            BarPressed = Under && !Under->menu();
            MenuLoopChanged();
            break;
        }
        case QEvent::MouseButtonRelease:
            BarPressed = false;
            MenuLoopChanged();
            break;
        case QEvent::FocusIn:
            // Keyboard navigation of the bar (Alt, F10) is a menu loop of its own.
            BarFocused = true;
            MenuLoopChanged();
            break;
        case QEvent::FocusOut:
            BarFocused = false;
            MenuLoopChanged();
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(Watched, Event);
}
