// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the version dialog, driven as a player would: clicks, keys and menu
// commands, offscreen. Each test runs in a fresh current directory, where "Pokkel.ini" lives.
#include "FailingSync.h"
#include "HiScoreFile.h"
#include "ModalLoop.h"
#include "PlayfieldView.h"
#include "Printers.h"
#include "StatusLine.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WindowSystem.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

constexpr int Patience = 20000; // ms; a loaded machine may be slow, a broken window never ends

// Waits for a condition while events are handled; a failure is GoogleTest's. (QTRY_VERIFY only
// returns from the function when it gives up, which GoogleTest does not see as a failure.)
#define EXPECT_SOON(Condition)                                                                     \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(Condition); }, Patience)) << #Condition
#define ASSERT_SOON(Condition)                                                                     \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(Condition); }, Patience)) << #Condition

QString Utf8(const char* Text) {
    return QString::fromUtf8(Text);
}

class RecordingSound final : public HitSoundOutput {
public:
    void Prepare() override { Prepared += 1; }
    void Play() override { Played += 1; }
    void RoundOver() override { Over += 1; }
    int Prepared = 0, Played = 0, Over = 0;
};

void WriteFile(const QString& Name, const QByteArray& Content) {
    QFile File(Name);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Content);
}

QByteArray ReadFile(const QString& Name) {
    QFile File(Name);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(QDir::setCurrent(Folder.path()));
    }

    // The window as the program starts it, shown. The version dialog is made here up front, so
    // that tests can look into it before it opens; the program makes it when first opened.
    void Start() {
        Window = std::make_unique<TForm1>();
        Form1 = Window.get();
        Dialog = std::make_unique<TAboutBox>(Form1);
        AboutBox = Dialog.get();
        Window->SetSoundOutput(&Sound);
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }

    void TearDown() override {
        Dialog.reset();
        Window.reset();
        AboutBox = nullptr;
        Form1 = nullptr;
        QDir::setCurrent(QDir::tempPath());
    }

    QString Status() const {
        return QString::fromStdString(
            StatusCaption(Window->HiScore, Window->Score, Window->AppearedCount));
    }

    // Steps frames as the idle loop would, without waiting for the pauses.
    void RunRoundToItsEnd() {
        for (int Frame = 0; Window->Playing == 1 && Frame < 2000; ++Frame)
            Window->IdleCall();
        ASSERT_EQ(int{Window->Playing}, 0);
    }

    QTemporaryDir Folder;
    RecordingSound Sound;
    std::unique_ptr<TForm1> Window;
    std::unique_ptr<TAboutBox> Dialog;
};

// --- Layout ---

TEST_F(WindowTest, LaysOutTheControlsAndCannotBeResized) {
    Start();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Vornix"));
    EXPECT_EQ(Window->ClientArea->size(), QSize(619, 434));
    EXPECT_EQ(Window->minimumSize(), Window->maximumSize());
    EXPECT_FALSE(Window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Window->windowFlags() & Qt::WindowMinimizeButtonHint);
    const struct {
        QWidget* Control;
        QRect Geometry;
    } Controls[] = {
        {Window->Panel1, QRect(0, 0, 561, 33)},
        {Window->Button1, QRect(560, 0, 57, 33)},
        {Window->Image1, QRect(0, 32, 620, 400)},
    };
    for (const auto& [Control, Geometry] : Controls)
        EXPECT_EQ(Control->geometry(), Geometry) << Control->metaObject()->className();
    EXPECT_EQ(Window->Button1->text(), Utf8("スタート"));

    const QStringList Captions = {
        Utf8("ファイル"), Utf8("ハイスコア記録"),   Utf8("終了"),        Utf8("設定"),
        Utf8("効果音"),   Utf8("ハイスコアクリア"), Utf8("バージン情報")};
    QStringList Shown;
    for (QAction* Item : Window->menuBar()->actions()) {
        Shown << Item->text();
        EXPECT_TRUE(Item->shortcut().isEmpty());
        if (!Item->menu())
            continue;
        for (QAction* Sub : Item->menu()->actions()) {
            Shown << Sub->text();
            EXPECT_TRUE(Sub->shortcut().isEmpty());
        }
    }
    EXPECT_EQ(Shown, Captions);
    EXPECT_TRUE(Window->Sound->isChecked());
}

TEST_F(WindowTest, HammerOverTheFieldArrowOverBarAndButton) {
    Start();
    const QCursor Hammer = Window->Image1->cursor();
    EXPECT_EQ(Hammer.shape(), Qt::BitmapCursor);
    EXPECT_EQ(Hammer.hotSpot(), QPoint(15, 15));
    EXPECT_EQ(Window->ClientArea->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(Window->Panel1->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Window->Button1->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(Window->windowIcon().isNull());
}

TEST_F(WindowTest, OnlyTheButtonTakesTheFocus) {
    Start();
    EXPECT_EQ(QApplication::focusWidget(), Window->Button1);
    for (QWidget* Child : Window->findChildren<QWidget*>()) {
        if (Child != Window->Button1 && Child->isVisible()) {
            EXPECT_EQ(Child->focusPolicy(), Qt::NoFocus) << Child->metaObject()->className();
        }
    }
}

// --- Start and Stop ---

enum class Press { Click, Space, Enter };

class StartStopTest : public WindowTest, public testing::WithParamInterface<Press> {
protected:
    void PressButton() {
        switch (GetParam()) {
        case Press::Click:
            QTest::mouseClick(Window->Button1, Qt::LeftButton);
            break;
        case Press::Space:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            break;
        case Press::Enter:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        }
    }
};

TEST_P(StartStopTest, StartsAndStopsARound) {
    Start();
    PressButton();
    EXPECT_EQ(int{Window->Playing}, 1);
    EXPECT_EQ(Window->Button1->text(), Utf8("終了"));
    EXPECT_EQ(Window->Panel1->text(), Status());
    EXPECT_EQ(Sound.Prepared, 1);
    ASSERT_SOON(Window->FrameCount >= 2);

    PressButton();
    EXPECT_EQ(int{Window->Playing}, 0);
    EXPECT_EQ(Window->Button1->text(), Utf8("スタート"));
    // The game-over screen is drawn by the next idle call, and then nothing runs.
    ASSERT_SOON(Window->GameOverPending == 0);
    EXPECT_FALSE(Window->IdleCallPending());
    EXPECT_EQ(Window->Panel1->text(), Status());
    EXPECT_EQ(Sound.Over, 1);
}

void PrintTo(Press Way, std::ostream* Out) {
    constexpr const char* Names[] = {"Click", "Space", "Enter"};
    *Out << Names[static_cast<int>(Way)];
}

INSTANTIATE_TEST_SUITE_P(ByEachWay, StartStopTest,
                         testing::Values(Press::Click, Press::Space, Press::Enter),
                         [](const auto& Info) { return testing::PrintToString(Info.param); });

TEST_F(WindowTest, ARoundRunsToItsEndAndRests) {
    Start();
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    RunRoundToItsEnd();
    EXPECT_EQ(Window->Button1->text(), QStringLiteral("Start"));
    EXPECT_EQ(Window->AppearedCount, 50);
    ASSERT_SOON(Window->GameOverPending == 0);
    EXPECT_FALSE(Window->IdleCallPending());
    EXPECT_EQ(Window->Panel1->text(), Status());
    EXPECT_EQ(Sound.Over, 1);

    // Another round starts from the button as the first did.
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    EXPECT_EQ(int{Window->Playing}, 1);
    EXPECT_EQ(Window->Button1->text(), Utf8("終了"));
}

// --- The playfield ---

class PressTest : public WindowTest, public testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(PressTest, APressReachesTheHitTestInPlayfieldPixels) {
    Start();
    // Just inside hole 5's hit box, in the field's own pixels, which the control shows 1:1.
    QTest::mousePress(Window->Image1, GetParam(), {}, QPoint(320 + 29, 140 - 15));
    for (int Hole = 0; Hole < HoleCount; ++Hole)
        EXPECT_EQ(int{Window->HoleHit[Hole]}, Hole == 5 ? 1 : 0) << "hole " << Hole;
    QTest::mouseRelease(Window->Image1, GetParam(), {}, QPoint(320 + 29, 140 - 15));

    QTest::mousePress(Window->Image1, GetParam(), {}, QPoint(320 + 30, 140 - 15));
    EXPECT_EQ(int{Window->HoleHit[5]}, 0);
    QTest::mouseRelease(Window->Image1, GetParam(), {}, QPoint(320 + 30, 140 - 15));
}

std::string ButtonName(const testing::TestParamInfo<Qt::MouseButton>& Info) {
    switch (Info.param) {
    case Qt::LeftButton:
        return "Left";
    case Qt::RightButton:
        return "Right";
    case Qt::MiddleButton:
        return "Middle";
    default:
        return "Button" + std::to_string(int(Info.param));
    }
}

INSTANTIATE_TEST_SUITE_P(AnyButton, PressTest,
                         testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton),
                         ButtonName);

TEST_F(WindowTest, AHitDuringARoundPlaysTheSoundWhileItIsSwitchedOn) {
    Start();
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    EXPECT_EQ(Sound.Prepared, 1);
    for (const bool SoundOn : {true, false}) {
        if (!SoundOn)
            Window->Sound->trigger();
        // Wait for the next mole to come up, then press on its hole.
        int Mole = -1;
        for (int Frame = 0; Mole < 0 && Frame < 2000; ++Frame) {
            Window->IdleCall();
            for (int i = 0; i < MoleCount; ++i)
                if (Window->MoleState[i] == 1)
                    Mole = i;
        }
        ASSERT_GE(Mole, 0);
        const int Hole = Window->MoleHole[Mole];
        const int Played = Sound.Played;
        QTest::mouseClick(Window->Image1, Qt::LeftButton, {},
                          QPoint(Window->HoleX[Hole], Window->HoleY[Hole] - 15));
        Window->IdleCall();
        EXPECT_EQ(Window->MoleState[Mole], 13);
        EXPECT_EQ(Sound.Played, Played + (SoundOn ? 1 : 0));
    }
}

// --- The menu ---

TEST_F(WindowTest, RecordWritesTheHighScore) {
    Start();
    Window->HiScore = 37;
    Window->HI_SCORE->trigger();
    EXPECT_EQ(ReadFile(QString::fromLatin1(HiScoreFileName)), QByteArray("37"));
}

TEST_F(WindowTest, ClearSetsZeroAndTheStatusLine) {
    WriteFile(QString::fromLatin1(HiScoreFileName), "12");
    Start();
    ASSERT_SOON(Window->HiScore == 12);
    Window->HI_CLEAR->trigger();
    EXPECT_EQ(Window->HiScore, 0);
    EXPECT_EQ(Window->Panel1->text(), Status());
    EXPECT_EQ(ReadFile(QString::fromLatin1(HiScoreFileName)), QByteArray("12"));
}

TEST_F(WindowTest, TheSoundIsReadiedWhenARoundNeedsItNeverInAFrame) {
    Start();
    Window->Sound->trigger(); // off
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    EXPECT_EQ(Sound.Prepared, 0);
    // Switched on during the round: readied by the command, before any hit.
    Window->Sound->trigger();
    EXPECT_EQ(Sound.Prepared, 1);
    QTest::mouseClick(Window->Button1, Qt::LeftButton); // stop
    Window->Sound->trigger();
    Window->Sound->trigger();
    EXPECT_EQ(Sound.Prepared, 1);
}

TEST_F(WindowTest, TheSoundSwitchTogglesItsMark) {
    Start();
    for (const bool On : {false, true, false}) {
        Window->Sound->trigger();
        EXPECT_EQ(int{Window->SoundOn}, On ? 1 : 0);
        EXPECT_EQ(Window->Sound->isChecked(), On);
    }
}

TEST_F(WindowTest, ExitClosesTheWindow) {
    Start();
    Window->Exit1->trigger();
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(WindowTest, TheRoundGoesOnBehindTheVersionDialog) {
    Start();
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    bool SawItModal = false, EscLeftItOpen = false, FramesWentOn = false;
    OnNextModal([&](QWidget* Modal) {
        SawItModal = Modal == AboutBox;
        QTest::keyClick(AboutBox->OKButton, Qt::Key_Escape);
        EscLeftItOpen = AboutBox->isVisible();
        const int Frame = Window->FrameCount;
        FramesWentOn = QTest::qWaitFor([&] { return Window->FrameCount >= Frame + 3; }, Patience);
        AboutBox->OKButton->click();
    });
    Window->N1->trigger();
    EXPECT_TRUE(SawItModal);
    EXPECT_TRUE(EscLeftItOpen);
    EXPECT_TRUE(FramesWentOn);
    EXPECT_FALSE(AboutBox->isVisible());
    EXPECT_EQ(AboutBox->result(), QDialog::Accepted);
    EXPECT_EQ(int{Window->Playing}, 1);

    // Hidden, not destroyed: it opens again where it was left.
    AboutBox->move(AboutBox->pos() + QPoint(13, 7));
    const QPoint LeftAt = AboutBox->pos();
    QPoint ReopenedAt;
    OnNextModal([&](QWidget*) {
        ReopenedAt = AboutBox->pos();
        QTest::keyClick(AboutBox->OKButton, Qt::Key_Space);
    });
    Window->N1->trigger();
    EXPECT_EQ(ReopenedAt, LeftAt);
}

TEST_F(WindowTest, TheVersionDialogLayout) {
    Start();
    EXPECT_EQ(AboutBox->windowTitle(), Utf8("バージョン情報"));
    EXPECT_EQ(AboutBox->size(), QSize(298, 213));
    EXPECT_EQ(AboutBox->ProgramIcon->geometry(), QRect(16, 16, 60, 61));
    EXPECT_EQ(AboutBox->ProgramIcon->pixmap().size(), QSize(60, 61));
    EXPECT_EQ(AboutBox->ProductName->text(), Utf8("ぽこりん"));
    EXPECT_EQ(AboutBox->Version->text(), QStringLiteral("Version 1.10"));
    EXPECT_EQ(AboutBox->Comments->text(), QStringLiteral("For Windows98"));
    EXPECT_EQ(AboutBox->OKButton->geometry(), QRect(111, 180, 75, 25));
    EXPECT_TRUE(AboutBox->OKButton->isDefault());
}

// --- The window system's maximize is refused ---

enum class Which { MainWindow, VersionDialog };

struct MaximizeCase {
    Which Target;
    Qt::WindowState State;
};

void PrintTo(Which Target, std::ostream* Out) {
    *Out << (Target == Which::MainWindow ? "MainWindow" : "VersionDialog");
}

void PrintTo(const MaximizeCase& Row, std::ostream* Out) {
    PrintTo(Row.Target, Out);
    *Out << (Row.State == Qt::WindowMaximized ? "Maximized" : "FullScreen");
}

class MaximizeTest : public WindowTest, public testing::WithParamInterface<MaximizeCase> {};

// Offscreen, the platform window takes the state and the screen's size, as a window manager that
// grants the request does, and reports it; the game must take the normal state back in place.
TEST_P(MaximizeTest, TheWindowSystemsStateIsTakenBackInPlace) {
    Start();
    const auto [Target, State] = GetParam();
    auto Check = [State = State](QWidget* Fixed) {
        QWindow* Native = Fixed->windowHandle();
        const QRect Geometry = Fixed->geometry();
        const Qt::WindowModality Modality = Native->modality();
        // Outside Wayland the window manager answers a request for the normal state, so the
        // window never needs to go down and up again.
        bool WentDown = false;
        const QObject Watch; // the connection ends with the check, on every path out of it
        QObject::connect(Native, &QWindow::visibleChanged, &Watch,
                         [&](bool Visible) { WentDown |= !Visible; });

        // As the platform reports a window manager's decision: a spontaneous state change.
        Native->setWindowStates(State);
        ASSERT_SOON(Fixed->windowState() == Qt::WindowNoState &&
                    Native->windowStates() == Qt::WindowNoState);
        EXPECT_EQ(Fixed->geometry(), Geometry);
        EXPECT_EQ(Native->geometry().size(), Fixed->size());
        EXPECT_FALSE(WentDown);
        EXPECT_TRUE(Fixed->isVisible());
        EXPECT_EQ(Native->modality(), Modality);
    };
    if (Target == Which::MainWindow) {
        Check(Window.get());
    } else {
        bool Checked = false;
        OnNextModal([&](QWidget* Modal) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(Modal));
            Check(AboutBox);
            EXPECT_EQ(QApplication::activeModalWidget(), AboutBox);
            Checked = true;
            AboutBox->OKButton->click();
        });
        Window->N1->trigger();
        EXPECT_TRUE(Checked);
    }
    EXPECT_EQ(Window->windowState(), Qt::WindowNoState);
}

INSTANTIATE_TEST_SUITE_P(EachWindowEachState, MaximizeTest,
                         testing::Values(MaximizeCase{Which::MainWindow, Qt::WindowMaximized},
                                         MaximizeCase{Which::MainWindow, Qt::WindowFullScreen},
                                         MaximizeCase{Which::VersionDialog, Qt::WindowMaximized},
                                         MaximizeCase{Which::VersionDialog, Qt::WindowFullScreen}),
                         [](const testing::TestParamInfo<MaximizeCase>& Info) {
                             return testing::PrintToString(Info.param);
                         });

// The dialog's window names the main window as its parent, which is what a Wayland compositor
// is given to place it over the game (xdg_toplevel.set_parent).
TEST_F(WindowTest, TheVersionDialogBelongsToTheMainWindow) {
    Start();
    QWindow* Parent = nullptr;
    OnNextModal([&](QWidget*) {
        Parent = AboutBox->windowHandle()->transientParent();
        AboutBox->OKButton->click();
    });
    Window->N1->trigger();
    EXPECT_EQ(Parent, Window->windowHandle());
}

// How the version dialog goes down and up again while it shows: as RemapWindow asks, or as Qt 6.8
// and later carry that out (RemapWindow tells what that does to exec()), on the dialog itself
// with hide() and show(), so that every Qt version meets it.
enum class Remap { AsTheGameAsks, AsNewerQtCarriesItOut };

const char* Name(Remap Way) {
    return Way == Remap::AsTheGameAsks ? "AsTheGameAsks" : "AsNewerQtCarriesItOut";
}

void PrintTo(Remap Way, std::ostream* Out) {
    *Out << Name(Way);
}

class RemapTest : public WindowTest, public testing::WithParamInterface<Remap> {};

// On Wayland a refused maximize takes the dialog's surface down and puts it up again while the
// dialog shows. It must stay modal while it shows, and once closed leave the main window
// answering.
TEST_P(RemapTest, TheVersionDialogStaysModalAndLetsTheGameGoOnceClosed) {
    Start();
    bool ModalWhenBack = false;
    OnNextModal([&](QWidget*) {
        if (GetParam() == Remap::AsTheGameAsks) {
            RemapWindow(AboutBox, Qt::WindowNoState);
        } else {
            AboutBox->hide();
            AboutBox->show();
        }
        ModalWhenBack = AboutBox->isVisible() && QApplication::activeModalWidget() == AboutBox;
        // Closed later, from the main loop where the hide may have ended the dialog's own.
        QTimer::singleShot(0, AboutBox->OKButton, &QPushButton::click);
    });
    Window->N1->trigger();
    ASSERT_SOON(!AboutBox->isVisible());
    EXPECT_TRUE(ModalWhenBack);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << "the closed dialog still blocks the game";
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    EXPECT_EQ(int{Window->Playing}, 1);
}

INSTANTIATE_TEST_SUITE_P(ByEachWay, RemapTest,
                         testing::Values(Remap::AsTheGameAsks, Remap::AsNewerQtCarriesItOut),
                         [](const testing::TestParamInfo<Remap>& Info) {
                             return std::string(Name(Info.param));
                         });

class PutUpAgainTest : public WindowTest, public testing::WithParamInterface<Which> {};

// Qt 6.11 gives a window a Wayland compositor maximizes the compositor's size, past the widget's
// maximum; offscreen, a resize of the native window does the same. Put up again, the window has
// its own size back, before its new surface is first shown.
TEST_P(PutUpAgainTest, AWindowPutUpAgainHasItsOwnSize) {
    Start();
    auto Check = [](QWidget* Fixed) {
        QWindow* Native = Fixed->windowHandle();
        const QSize Size = Fixed->size();
        Native->resize(Size * 2);
        ASSERT_SOON(Fixed->size() == Size * 2);
        QSize Shown;
        const QObject Watch; // the connection ends with the check
        QObject::connect(Native, &QWindow::visibleChanged, &Watch,
                         [&](bool Visible) { Shown = Visible ? Native->size() : Shown; });
        RemapWindow(Fixed, Qt::WindowNoState);
        EXPECT_EQ(Shown, Size) << "the size the native window was shown at";
        EXPECT_EQ(Fixed->size(), Size);
        EXPECT_SOON(Native->size() == Size);
    };
    if (GetParam() == Which::MainWindow) {
        Check(Window.get());
    } else {
        bool Checked = false;
        OnNextModal([&](QWidget*) {
            Check(AboutBox);
            Checked = true;
            QTimer::singleShot(0, AboutBox->OKButton, &QPushButton::click);
        });
        Window->N1->trigger();
        ASSERT_SOON(!AboutBox->isVisible());
        EXPECT_TRUE(Checked);
    }
}

INSTANTIATE_TEST_SUITE_P(EachWindow, PutUpAgainTest,
                         testing::Values(Which::MainWindow, Which::VersionDialog),
                         [](const testing::TestParamInfo<Which>& Info) {
                             return testing::PrintToString(Info.param);
                         });

// A compositor may activate the main window over the modal dialog (sway on a click on the game);
// the dialog comes back over it with the focus.
TEST_F(WindowTest, TheMainWindowActivatedBringsTheVersionDialogBack) {
    Start();
    bool MainWasActive = false, CameBack = false;
    OnNextModal([&](QWidget*) {
        ASSERT_SOON(QApplication::activeWindow() == AboutBox);
        const QObject Watch; // the connection ends with the check
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &Watch,
                         [&](QWindow* Focus) { MainWasActive |= Focus == Window->windowHandle(); });
        Window->windowHandle()->requestActivate();
        CameBack = QTest::qWaitFor(
            [&] { return MainWasActive && QApplication::activeWindow() == AboutBox; }, Patience);
        AboutBox->OKButton->click();
    });
    Window->N1->trigger();
    EXPECT_TRUE(MainWasActive);
    EXPECT_TRUE(CameBack) << "the main window stayed active over the version dialog";
}

struct PlatformCase {
    const char* Name;
    bool Wayland;
};

void PrintTo(const PlatformCase& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class PlatformTest : public testing::TestWithParam<PlatformCase> {};

// Every plugin of Qt's Wayland client is Wayland: its windows need the Wayland ways.
TEST_P(PlatformTest, WaylandIsToldByThePluginsName) {
    EXPECT_EQ(IsWaylandPlatform(QString::fromLatin1(GetParam().Name)), GetParam().Wayland);
}

INSTANTIATE_TEST_SUITE_P(
    EachPlugin, PlatformTest,
    testing::Values(PlatformCase{"wayland", true}, PlatformCase{"wayland-egl", true},
                    PlatformCase{"wayland-brcm", true},
                    PlatformCase{"wayland-xcomposite-glx", true}, PlatformCase{"xcb", false},
                    PlatformCase{"offscreen", false}, PlatformCase{"eglfs", false}),
    [](const testing::TestParamInfo<PlatformCase>& Info) {
        std::string Name = Info.param.Name;
        std::replace(Name.begin(), Name.end(), '-', '_');
        return Name;
    });

struct ExpectedPlatformCase {
    const char* Name;
    const char* QtQpaPlatform;
    const char* XdgSessionType;
    bool Wayland;
};

void PrintTo(const ExpectedPlatformCase& Row, std::ostream* Out) {
    *Out << "QT_QPA_PLATFORM=" << Row.QtQpaPlatform << " XDG_SESSION_TYPE=" << Row.XdgSessionType;
}

class ExpectedPlatformTest : public testing::TestWithParam<ExpectedPlatformCase> {};

// Qt's own choice, told before it is made: QT_QPA_PLATFORM's first plugin, else the session's.
TEST_P(ExpectedPlatformTest, WaylandIsExpectedAsQtWillChooseIt) {
    EXPECT_EQ(WaylandExpected(GetParam().QtQpaPlatform, GetParam().XdgSessionType),
              GetParam().Wayland);
}

INSTANTIATE_TEST_SUITE_P(
    EachSetting, ExpectedPlatformTest,
    testing::Values(ExpectedPlatformCase{"WaylandSession", "", "wayland", true},
                    ExpectedPlatformCase{"X11Session", "", "x11", false},
                    ExpectedPlatformCase{"NothingSaid", "", "", false},
                    ExpectedPlatformCase{"XcbAskedInAWaylandSession", "xcb", "wayland", false},
                    ExpectedPlatformCase{"WaylandAskedInAnX11Session", "wayland", "x11", true},
                    ExpectedPlatformCase{"WaylandEglFirstOfTwo", "wayland-egl;xcb", "", true},
                    ExpectedPlatformCase{"XcbFirstOfTwo", "xcb;wayland", "wayland", false},
                    ExpectedPlatformCase{"Offscreen", "offscreen", "wayland", false}),
    [](const testing::TestParamInfo<ExpectedPlatformCase>& Info) {
        return std::string(Info.param.Name);
    });

// --- A pulled-down menu holds the round ---

// Moves the pointer to Point of Widget through the window system, which tells Qt where it is, as
// a real pointer's moves do. A menu that opens then knows where the pointer was (see ChooseItem).
void MovePointer(QWidget* Widget, QPoint Point) {
    QWidget* Top = Widget->window();
    QTest::mouseMove(Top->windowHandle(), Widget->mapTo(Top, Point));
}

// Clicks the title of an item of the menu bar, with the pointer on it.
void ClickTitle(TForm1& Window, QAction* Item) {
    QMenuBar* Bar = Window.menuBar();
    const QPoint Title = Bar->actionGeometry(Item).center();
    MovePointer(Bar, Title);
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Title);
}

// Chooses Item of the showing Menu as a player does: the pointer moves onto the item and presses
// and releases there, through the window system. Qt 6.4 runs the item on any press and release
// on it. Qt 6.8 closes the menu, without running the item, on a press where the pointer has not
// moved since the menu opened (by more than the drag distance, or over several motions), as far
// as the window system has told it; so the menu must have been opened with the pointer where Qt
// knows it to be (MovePointer), as a real pointer always is. Seen offscreen: a QTest::mouseClick
// on the item alone runs it on 6.4; on 6.8 its press closes the menu.
void ChooseItem(QMenu& Menu, QAction* Item) {
    const QPoint Centre = Menu.actionGeometry(Item).center();
    MovePointer(&Menu, Centre);
    QTest::mouseClick(Menu.windowHandle(), Qt::LeftButton, {}, Centre);
}

class MenuHoldTest : public WindowTest {
protected:
    // A round running, with frames stepped.
    void StartRound() {
        Start();
        QTest::mouseClick(Window->Button1, Qt::LeftButton);
        ASSERT_SOON(Window->FrameCount >= 2);
    }

    // Checks that no frame is stepped while Menu is showing: a frame comes due meanwhile and
    // waits. Returns the frame the round stands at.
    int SeeItHold(const QMenu& Menu) {
        EXPECT_SOON(Menu.isVisible());
        const int Frame = Window->FrameCount;
        EXPECT_SOON(Window->IdleCallHeld());
        EXPECT_EQ(Window->FrameCount, Frame);
        EXPECT_TRUE(Window->IdleCallPending());
        return Frame;
    }

    // Pulls down a menu of the bar (the settings menu unless told) by its title.
    int PullDownAndSeeItHold(QMenu* Menu = nullptr) {
        Menu = Menu ? Menu : Window->N2;
        ClickTitle(*Window, Menu->menuAction());
        return SeeItHold(*Menu);
    }

    void ExpectFramesGoOn() {
        const int Frame = Window->FrameCount;
        ASSERT_SOON(Window->FrameCount >= Frame + 3);
        EXPECT_FALSE(Window->IdleCallHeld());
    }
};

enum class CloseBy { Hiding, Escape, ClickOnTheField, ClickOnTheTitle, Command, Alt };

class MenuCloseTest : public MenuHoldTest, public testing::WithParamInterface<CloseBy> {};

TEST_P(MenuCloseTest, TheRoundStandsStillWhileTheMenuShowsAndGoesOnOnceItCloses) {
    StartRound();
    const int Frame = PullDownAndSeeItHold();
    switch (GetParam()) {
    case CloseBy::Hiding:
        Window->N2->hide();
        break;
    case CloseBy::Escape:
        QTest::keyClick(Window->N2, Qt::Key_Escape);
        break;
    case CloseBy::ClickOnTheField:
        // The open menu takes every press; one outside it closes it.
        QTest::mouseClick(Window->N2, Qt::LeftButton, {},
                          Window->N2->mapFromGlobal(Window->Image1->mapToGlobal(QPoint(5, 300))));
        break;
    case CloseBy::ClickOnTheTitle:
        ClickTitle(*Window, Window->N2->menuAction());
        break;
    case CloseBy::Command:
        ChooseItem(*Window->N2, Window->Sound);
        EXPECT_EQ(int{Window->SoundOn}, 0);
        break;
    case CloseBy::Alt:
        QTest::keyClick(Window->N2, Qt::Key_Alt);
        break;
    }
    ASSERT_SOON(!Window->N2->isVisible());
    EXPECT_EQ(Window->FrameCount, Frame) << "frames were stepped while the menu was showing";
    ExpectFramesGoOn();
}

void PrintTo(CloseBy Way, std::ostream* Out) {
    constexpr const char* Names[] = {"Hiding",          "Escape",  "ClickOnTheField",
                                     "ClickOnTheTitle", "Command", "Alt"};
    *Out << Names[static_cast<int>(Way)];
}

INSTANTIATE_TEST_SUITE_P(ByEachWay, MenuCloseTest,
                         testing::Values(CloseBy::Hiding, CloseBy::Escape, CloseBy::ClickOnTheField,
                                         CloseBy::ClickOnTheTitle, CloseBy::Command, CloseBy::Alt),
                         [](const auto& Info) { return testing::PrintToString(Info.param); });

TEST_F(MenuHoldTest, MovingFromOneMenuToTheNextKeepsTheRoundHeld) {
    StartRound();
    const int Frame = PullDownAndSeeItHold();
    QTest::keyClick(Window->N2, Qt::Key_Left); // to the file menu
    ASSERT_SOON(Window->File1->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(Window->IdleCallHeld());
    EXPECT_EQ(Window->FrameCount, Frame);
    QTest::keyClick(Window->File1, Qt::Key_Escape);
    ExpectFramesGoOn();
}

TEST_F(MenuHoldTest, TheBarHoldingTheKeyboardWithNoMenuDoesNotHoldTheRound) {
    StartRound();
    QTest::keyClick(Window.get(), Qt::Key_Alt);
    ExpectFramesGoOn();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ExpectFramesGoOn();
}

TEST_F(MenuHoldTest, TheVersionDialogFromTheBarThenAMenuClosedByOneEscape) {
    StartRound();
    OnNextModal([&](QWidget*) { QTest::keyClick(AboutBox->OKButton, Qt::Key_Return); });
    ClickTitle(*Window, Window->N1);
    ASSERT_SOON(!AboutBox->isVisible());
    ExpectFramesGoOn();

    const int Frame = PullDownAndSeeItHold(Window->File1);
    QTest::keyClick(Window->File1, Qt::Key_Escape);
    ASSERT_SOON(!Window->File1->isVisible());
    EXPECT_EQ(Window->FrameCount, Frame) << "frames were stepped while the menu was showing";
    ExpectFramesGoOn();
}

// Any menu holds the round while it shows, not only the bar's: a context menu, a style's, the
// bar's extension menu.
enum class PopupClose { Escape, Hiding, Command };

const char* Name(PopupClose Way) {
    switch (Way) {
    case PopupClose::Escape:
        return "Escape";
    case PopupClose::Hiding:
        return "Hiding";
    case PopupClose::Command:
        return "Command";
    }
    return "Unknown";
}

void PrintTo(PopupClose Way, std::ostream* Out) {
    *Out << Name(Way);
}

class AnyMenuTest : public MenuHoldTest, public testing::WithParamInterface<PopupClose> {};

TEST_P(AnyMenuTest, APopupMenuHoldsTheRoundUntilItCloses) {
    StartRound();
    QMenu Popup;
    QAction* Item = Popup.addAction(QStringLiteral("Item"));
    bool Triggered = false;
    QObject::connect(Item, &QAction::triggered, [&] { Triggered = true; });
    // Opened where the pointer is, as a context menu is.
    MovePointer(Window->Image1, QPoint(300, 200));
    Popup.popup(Window->Image1->mapToGlobal(QPoint(300, 200)));
    const int Frame = SeeItHold(Popup);
    switch (GetParam()) {
    case PopupClose::Escape:
        QTest::keyClick(&Popup, Qt::Key_Escape);
        break;
    case PopupClose::Hiding:
        Popup.hide();
        break;
    case PopupClose::Command:
        ChooseItem(Popup, Item);
        EXPECT_TRUE(Triggered);
        break;
    }
    ASSERT_SOON(!Popup.isVisible());
    EXPECT_EQ(Window->FrameCount, Frame) << "frames were stepped while the menu was showing";
    ExpectFramesGoOn();
}

INSTANTIATE_TEST_SUITE_P(ByEachWay, AnyMenuTest,
                         testing::Values(PopupClose::Escape, PopupClose::Hiding,
                                         PopupClose::Command),
                         [](const testing::TestParamInfo<PopupClose>& Info) {
                             return std::string(Name(Info.param));
                         });

// --- The high-score file ---

TEST_F(WindowTest, AFailedRecordShowsTheMessageBox) {
    // A folder where the file should be: no write succeeds, not even for root.
    ASSERT_TRUE(QDir().mkdir(QString::fromLatin1(HiScoreFileName)));
    Start();
    QString Text, Title;
    QMessageBox::Icon Icon = QMessageBox::Critical;
    QMessageBox::StandardButtons Buttons;
    Qt::TextFormat Format = Qt::AutoText;
    OnNextModal([&](QWidget* Modal) {
        auto* Box = qobject_cast<QMessageBox*>(Modal);
        ASSERT_NE(Box, nullptr);
        Text = Box->text();
        Title = Box->windowTitle();
        Icon = Box->icon();
        Buttons = Box->standardButtons();
        Format = Box->textFormat();
        Box->button(QMessageBox::Ok)->click();
    });
    Window->HI_SCORE->trigger();
    EXPECT_EQ(Text, Utf8(SaveFailedMessage));
    EXPECT_EQ(Title, Utf8("ぽこりん"));
    EXPECT_EQ(Icon, QMessageBox::NoIcon);
    EXPECT_EQ(Buttons, QMessageBox::Ok);
    EXPECT_EQ(Format, Qt::PlainText);
}

// A record whose bytes may not have reached the disk keeps the old file and shows the message.
// No process can take back the filter that makes its fsync fail, so the record runs in a child
// process: GoogleTest's death-test child, which runs this test again from the start and does
// what EXPECT_EXIT is given, and tells by its exit status what it saw.
TEST_F(WindowTest, ARecordWhoseSyncFailsKeepsTheOldFileAndShowsTheMessageBox) {
    REQUIRE_FAILING_SYNCS();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString File = QString::fromLatin1(HiScoreFileName);
    WriteFile(File, "1234567");
    Start();
    Window->HiScore = 42;
    auto RecordWithoutSync = [&] {
        if (!FailSyncs()) {
            std::fputs("no seccomp filter\n", stderr);
            std::_Exit(2);
        }
        QString Text;
        OnNextModal([&](QWidget* Modal) {
            auto* Box = qobject_cast<QMessageBox*>(Modal);
            ASSERT_NE(Box, nullptr);
            Text = Box->text();
            Box->button(QMessageBox::Ok)->click();
        });
        Window->HI_SCORE->trigger();
        const QByteArray Kept = ReadFile(File);
        std::fprintf(stderr, "shown: %s\nfile: %s\n", qPrintable(Text), Kept.constData());
        const bool AsPromised = Text == Utf8(SaveFailedMessage) && Kept == "1234567";
        // Cleaned up here: the child ends without returning to the test.
        TearDown();
        Folder.remove();
        std::_Exit(AsPromised ? 0 : 1);
    };
    EXPECT_EXIT(RecordWithoutSync(), testing::ExitedWithCode(0), "");
}

TEST_F(WindowTest, TheFileIsReadAtTheFirstActivationOnly) {
    WriteFile(QString::fromLatin1(HiScoreFileName), "42");
    Start();
    ASSERT_SOON(Window->HiScore == 42);
    EXPECT_EQ(Window->Panel1->text(), Status());

    WriteFile(QString::fromLatin1(HiScoreFileName), "7");
    QWidget Other;
    Other.show();
    Other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    EXPECT_EQ(Window->HiScore, 42);
}

// --- Errors ---

// A sound that fails as asked, to make the game's own handlers throw.
class FailingSound final : public HitSoundOutput {
public:
    void Prepare() override {
        if (FailPrepare)
            throw std::runtime_error("<b>Out</b> of memory");
    }
    void Play() override {
        if (FailPlays > 0) {
            FailPlays -= 1;
            throw std::runtime_error("No sound");
        }
    }
    void RoundOver() override {}
    bool FailPrepare = false;
    int FailPlays = 0; // how many of the next plays fail
};

struct ShownError {
    QString Text, Title;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    Qt::TextFormat Format = Qt::AutoText;
};

// Records the error box when it comes, and closes it.
void RecordNextErrorBox(ShownError& Shown) {
    OnNextModal([&Shown](QWidget* Modal) {
        auto* Box = qobject_cast<QMessageBox*>(Modal);
        ASSERT_NE(Box, nullptr);
        Shown = {Box->text(), Box->windowTitle(), Box->icon(), Box->textFormat()};
        Box->button(QMessageBox::Ok)->click();
    });
}

TEST_F(WindowTest, AnErrorInAHandlerIsShownAsPlainTextAndTheProgramGoesOn) {
    Start();
    FailingSound Failing;
    Failing.FailPrepare = true;
    Window->SetSoundOutput(&Failing);
    ShownError Shown;
    RecordNextErrorBox(Shown);
    // The handler of the button's click signal throws after the round has started.
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    ASSERT_SOON(!Shown.Title.isEmpty());
    EXPECT_EQ(Shown.Text, QStringLiteral("<b>Out</b> of memory."));
    EXPECT_EQ(Shown.Format, Qt::PlainText);
    EXPECT_EQ(Shown.Title, Utf8("ぽこりん"));
    EXPECT_EQ(Shown.Icon, QMessageBox::Critical);
    // The round is running, and the button is not left pressed: it stops the round.
    const int Frame = Window->FrameCount;
    ASSERT_SOON(Window->FrameCount > Frame);
    EXPECT_FALSE(Window->Button1->isDown());
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    EXPECT_EQ(int{Window->Playing}, 0);
}

TEST_F(WindowTest, AnErrorInAFrameIsShownAndTheRoundGoesOn) {
    Start();
    FailingSound Failing;
    Window->SetSoundOutput(&Failing);
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    // Every hole flagged: the first mole up is hit, and the hit sound throws in that frame, before
    // the point is scored.
    Failing.FailPlays = 1;
    std::fill(std::begin(Window->HoleHit), std::end(Window->HoleHit), 1);
    ShownError Shown;
    RecordNextErrorBox(Shown);
    ASSERT_SOON(!Shown.Title.isEmpty());
    EXPECT_EQ(Shown.Text, QStringLiteral("No sound."));
    // Once the box is closed the round goes on, and the mole, still up over its flagged hole, is
    // hit then.
    const int Frame = Window->FrameCount;
    ASSERT_SOON(Window->FrameCount >= Frame + 3);
    EXPECT_EQ(Window->Score, 1);
}

int ErrorBoxesShowing() {
    int Showing = 0;
    for (QWidget* Top : QApplication::topLevelWidgets()) {
        const auto* Box = qobject_cast<QMessageBox*>(Top);
        Showing += Box && Box->isVisible() && Box->icon() == QMessageBox::Critical;
    }
    return Showing;
}

// Watches the error boxes from inside their own loops: how many came, how many showed at once,
// and under how many a frame was stepped. Closes each once a frame has come due under it (and
// was held, or was stepped), the top one first.
class ErrorBoxWatch {
public:
    explicit ErrorBoxWatch(const TForm1& Window) : Window(Window) {
        Poll.setInterval(5);
        QObject::connect(&Poll, &QTimer::timeout, [this] { Look(); });
        Poll.start();
    }

    int Shown = 0;
    int MostAtOnce = 0;
    int SteppedUnder = 0;
    int NeverHeld = 0; // boxes closed on giving up: no frame came due under them

private:
    void Look() {
        const int Showing = ErrorBoxesShowing();
        MostAtOnce = std::max(MostAtOnce, Showing);
        if (Showing == 0) {
            Watching = false;
            return;
        }
        if (!Watching) {
            Watching = true;
            Shown += 1;
            FrameAtOpen = Window.FrameCount;
            GiveUp.setRemainingTime(Patience);
        }
        const bool Stepped = Window.FrameCount != FrameAtOpen;
        if (!Stepped && !Window.IdleCallHeld() && !GiveUp.hasExpired())
            return;
        SteppedUnder += Stepped;
        NeverHeld += !Stepped && !Window.IdleCallHeld();
        Watching = false;
        qobject_cast<QMessageBox*>(QApplication::activeModalWidget())
            ->button(QMessageBox::Ok)
            ->click();
    }

    const TForm1& Window;
    QTimer Poll;
    bool Watching = false;
    int FrameAtOpen = 0;
    QDeadlineTimer GiveUp;
};

// What fails during a round, every time it runs.
enum class Fault { FrameStep, Command };

class ErrorBoxTest : public WindowTest, public testing::WithParamInterface<Fault> {};

TEST_P(ErrorBoxTest, OneBoxAtATimeAndNoFrameWhileItShows) {
    Start();
    FailingSound Failing;
    Window->SetSoundOutput(&Failing);
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    ASSERT_SOON(Window->FrameCount >= 2);
    ErrorBoxWatch Watch(*Window);
    switch (GetParam()) {
    case Fault::FrameStep:
        // Every hole flagged: each frame with a mole up plays the hit sound, which fails before
        // the flags are cleared, so the next frame fails too.
        Failing.FailPlays = std::numeric_limits<int>::max();
        std::fill(std::begin(Window->HoleHit), std::end(Window->HoleHit), 1);
        ASSERT_SOON(Watch.Shown >= 3);
        Failing.FailPlays = 0;
        break;
    case Fault::Command:
        // Switched on during a round, the sound is readied by the command, which fails.
        Window->Sound->trigger();
        Failing.FailPrepare = true;
        Window->Sound->trigger();
        EXPECT_EQ(Watch.Shown, 1);
        break;
    }
    EXPECT_EQ(Watch.MostAtOnce, 1) << "an error box opened inside another";
    EXPECT_EQ(Watch.SteppedUnder, 0) << "frames were stepped while an error box showed";
    EXPECT_EQ(Watch.NeverHeld, 0);
    const int Frame = Window->FrameCount;
    ASSERT_SOON(Window->FrameCount >= Frame + 3);
    EXPECT_FALSE(Window->IdleCallHeld());
}

INSTANTIATE_TEST_SUITE_P(ByWhatFails, ErrorBoxTest,
                         testing::Values(Fault::FrameStep, Fault::Command),
                         [](const testing::TestParamInfo<Fault>& Info) {
                             return Info.param == Fault::FrameStep ? "FrameStep" : "Command";
                         });

TEST_F(WindowTest, AFailureWhileAnErrorBoxShowsGetsTheNextBox) {
    // Records the error boxes as they are closed and how many showed at once. Under the first
    // box a second failure is reported, from a handler of its own; the first box is closed
    // once that handler is done.
    QStringList Closed;
    int MostAtOnce = 0;
    bool Reported = false, ReportDone = false;
    QTimer Watch;
    Watch.setInterval(5);
    QObject::connect(&Watch, &QTimer::timeout, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box)
            return;
        MostAtOnce = std::max(MostAtOnce, ErrorBoxesShowing());
        if (!Reported) {
            Reported = true;
            QTimer::singleShot(0, [&] {
                TApplication::ShowException(QStringLiteral("Second"));
                ReportDone = true;
            });
            return;
        }
        if (Box->text() == QStringLiteral("First.") && !ReportDone)
            return;
        Closed << Box->text();
        Box->button(QMessageBox::Ok)->click();
    });
    Watch.start();
    TApplication::ShowException(QStringLiteral("First"));
    ASSERT_SOON(ReportDone);
    EXPECT_EQ(Closed, QStringList({QStringLiteral("First."), QStringLiteral("Second.")}));
    EXPECT_EQ(MostAtOnce, 1);
}

// A start-up that fails shows its error and ends the program with a failure status, whatever was
// thrown; one that does not ends with the loop's status.
struct StartCase {
    const char* Name;
    std::function<int()> Run;
    int Status;
    const char* Shown; // nullptr: no box
};

void PrintTo(const StartCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class StartUpTest : public testing::TestWithParam<StartCase> {};

TEST_P(StartUpTest, AFailedStartIsShownAndEndsInFailure) {
    // Records every error box and closes it.
    QStringList Shown;
    QTimer Watch;
    Watch.setInterval(5);
    QObject::connect(&Watch, &QTimer::timeout, [&Shown] {
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(Box->windowTitle(), Utf8("ぽこりん"));
            EXPECT_EQ(Box->icon(), QMessageBox::Critical);
            Shown << Box->text();
            Box->button(QMessageBox::Ok)->click();
        }
    });
    Watch.start();
    EXPECT_EQ(RunProgram(GetParam().Run), GetParam().Status);
    EXPECT_EQ(Shown, GetParam().Shown ? QStringList{Utf8(GetParam().Shown)} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    ByWhatHappens, StartUpTest,
    testing::Values(StartCase{"Runs", [] { return 3; }, 3, nullptr},
                    StartCase{"StandardError",
                              []() -> int { throw std::runtime_error("ウィンドウを作れません"); },
                              EXIT_FAILURE, "ウィンドウを作れません."},
                    StartCase{"OtherThrow", []() -> int { throw 7; }, EXIT_FAILURE, ""}),
    [](const testing::TestParamInfo<StartCase>& Info) { return std::string(Info.param.Name); });

struct FullStopCase {
    const char* Message;
    const char* Shown;
};

void PrintTo(const FullStopCase& Case, std::ostream* Out) {
    *Out << testing::PrintToString(std::string(Case.Message)) << " shown as "
         << testing::PrintToString(std::string(Case.Shown));
}

class FullStopTest : public testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopTest, IsAddedAfterLettersDigitsAndJapanese) {
    EXPECT_EQ(WithFullStop(Utf8(GetParam().Message)), Utf8(GetParam().Shown));
}

INSTANTIATE_TEST_SUITE_P(
    ByLastCharacter, FullStopTest,
    testing::Values(FullStopCase{"", ""}, FullStopCase{"Error", "Error."},
                    FullStopCase{"code 7", "code 7."}, FullStopCase{"path/", "path/."},
                    FullStopCase{"ファイルがありません", "ファイルがありません."},
                    FullStopCase{"Done.", "Done."}, FullStopCase{"Stop!", "Stop!"},
                    FullStopCase{"(x)", "(x)"}, FullStopCase{"a,", "a,"}, FullStopCase{"a-", "a-"},
                    FullStopCase{"a ", "a "}, FullStopCase{"line\n", "line\n"}),
    [](const auto& Info) { return NameOfText(Info.param.Message); });

} // namespace
