// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the version dialog, driven as a player would: clicks, keys and menu
// commands, offscreen. Each test runs in a fresh current directory, where "Pokkel.ini" lives.
#include "HiScoreFile.h"
#include "PlayfieldView.h"
#include "StatusLine.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

constexpr int Patience = 20000; // ms; a loaded machine may be slow, a broken window never ends

QString Utf8(const char* Text) {
    return QString::fromUtf8(Text);
}

class RecordingSound final : public HitSoundOutput {
public:
    void RoundStarted(bool SoundOn) override { Started += 1, StartedWithSound = SoundOn; }
    void Play() override { Played += 1; }
    void RoundOver() override { Over += 1; }
    int Started = 0, Played = 0, Over = 0;
    bool StartedWithSound = false;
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

// Runs Inspect on the next modal window once it is up, from inside its own loop. Inspect is
// expected to close it. Polls rather than waits, so a box opened further down is found too.
void OnNextModal(std::function<void(QWidget*)> Inspect) {
    auto* Poll = new QTimer;
    Poll->setInterval(5);
    QObject::connect(Poll, &QTimer::timeout, [Poll, Inspect] {
        if (QWidget* Modal = QApplication::activeModalWidget()) {
            Poll->stop();
            Poll->deleteLater();
            Inspect(Modal);
        }
    });
    Poll->start();
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(QDir::setCurrent(Folder.path()));
    }

    // The program's start-up: the window, then the version dialog, then the window shown.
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
        ASSERT_EQ(Window->Playing, 0);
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
    EXPECT_EQ(Window->Playing, 1);
    EXPECT_EQ(Window->Button1->text(), Utf8("終了"));
    EXPECT_EQ(Window->Panel1->text(), Status());
    EXPECT_EQ(Sound.Started, 1);
    QTRY_VERIFY_WITH_TIMEOUT(Window->FrameCount >= 2, Patience);

    PressButton();
    EXPECT_EQ(Window->Playing, 0);
    EXPECT_EQ(Window->Button1->text(), Utf8("スタート"));
    // The game-over screen is drawn by the next idle call, and then nothing runs.
    QTRY_VERIFY_WITH_TIMEOUT(Window->GameOverPending == 0, Patience);
    EXPECT_FALSE(Window->IdleCallPending());
    EXPECT_EQ(Window->Panel1->text(), Status());
    EXPECT_EQ(Sound.Over, 1);
}

INSTANTIATE_TEST_SUITE_P(ByEachWay, StartStopTest,
                         testing::Values(Press::Click, Press::Space, Press::Enter));

TEST_F(WindowTest, ARoundRunsToItsEndAndRests) {
    Start();
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    RunRoundToItsEnd();
    EXPECT_EQ(Window->Button1->text(), QStringLiteral("Start"));
    EXPECT_EQ(Window->AppearedCount, 50);
    QTRY_VERIFY_WITH_TIMEOUT(Window->GameOverPending == 0, Patience);
    EXPECT_FALSE(Window->IdleCallPending());
    EXPECT_EQ(Window->Panel1->text(), Status());
    EXPECT_EQ(Sound.Over, 1);

    // Another round starts from the button as the first did.
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    EXPECT_EQ(Window->Playing, 1);
    EXPECT_EQ(Window->Button1->text(), Utf8("終了"));
}

// --- The playfield ---

class PressTest : public WindowTest, public testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(PressTest, APressReachesTheHitTestInPlayfieldPixels) {
    Start();
    // Just inside hole 5's hit box, in the field's own pixels, which the control shows 1:1.
    QTest::mousePress(Window->Image1, GetParam(), {}, QPoint(320 + 29, 140 - 15));
    for (int Hole = 0; Hole < HoleCount; ++Hole)
        EXPECT_EQ(Window->HoleHit[Hole], Hole == 5 ? 1 : 0) << "hole " << Hole;
    QTest::mouseRelease(Window->Image1, GetParam(), {}, QPoint(320 + 29, 140 - 15));

    QTest::mousePress(Window->Image1, GetParam(), {}, QPoint(320 + 30, 140 - 15));
    EXPECT_EQ(Window->HoleHit[5], 0);
    QTest::mouseRelease(Window->Image1, GetParam(), {}, QPoint(320 + 30, 140 - 15));
}

INSTANTIATE_TEST_SUITE_P(AnyButton, PressTest,
                         testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton));

TEST_F(WindowTest, AHitDuringARoundPlaysTheSoundWhileItIsSwitchedOn) {
    Start();
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    EXPECT_TRUE(Sound.StartedWithSound);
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
    QTRY_COMPARE_WITH_TIMEOUT(Window->HiScore, 12, Patience);
    Window->HI_CLEAR->trigger();
    EXPECT_EQ(Window->HiScore, 0);
    EXPECT_EQ(Window->Panel1->text(), Status());
    EXPECT_EQ(ReadFile(QString::fromLatin1(HiScoreFileName)), QByteArray("12"));
}

TEST_F(WindowTest, TheSoundSwitchTogglesItsMark) {
    Start();
    for (const bool On : {false, true, false}) {
        Window->Sound->trigger();
        EXPECT_EQ(Window->SoundOn, On ? 1 : 0);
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
    EXPECT_EQ(Window->Playing, 1);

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

TEST_F(WindowTest, AMenuOfTheBarHoldsTheRoundUntilItCloses) {
    Start();
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Window->FrameCount >= 2, Patience);
    Window->File1->popup(Window->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY_WITH_TIMEOUT(Window->File1->isVisible(), Patience);
    EXPECT_TRUE(Window->FramesHeld());
    EXPECT_TRUE(Window->IdleCallPending());
    const int Frame = Window->FrameCount;
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->FrameCount, Frame);

    Window->File1->hide();
    EXPECT_FALSE(Window->FramesHeld());
    QTRY_VERIFY_WITH_TIMEOUT(Window->FrameCount > Frame, Patience);
}

// --- The high-score file ---

TEST_F(WindowTest, AFailedRecordShowsTheMessageBox) {
    // A folder where the file should be: no write succeeds, not even for root.
    ASSERT_TRUE(QDir().mkdir(QString::fromLatin1(HiScoreFileName)));
    Start();
    QString Text, Title;
    QMessageBox::Icon Icon = QMessageBox::Critical;
    QMessageBox::StandardButtons Buttons;
    OnNextModal([&](QWidget* Modal) {
        auto* Box = qobject_cast<QMessageBox*>(Modal);
        ASSERT_NE(Box, nullptr);
        Text = Box->text();
        Title = Box->windowTitle();
        Icon = Box->icon();
        Buttons = Box->standardButtons();
        Box->button(QMessageBox::Ok)->click();
    });
    Window->HI_SCORE->trigger();
    EXPECT_EQ(Text, Utf8(SaveFailedMessage));
    EXPECT_EQ(Title, Utf8("ぽこりん"));
    EXPECT_EQ(Icon, QMessageBox::NoIcon);
    EXPECT_EQ(Buttons, QMessageBox::Ok);
}

TEST_F(WindowTest, TheFileIsReadAtTheFirstActivationOnly) {
    WriteFile(QString::fromLatin1(HiScoreFileName), "42");
    Start();
    QTRY_COMPARE_WITH_TIMEOUT(Window->HiScore, 42, Patience);
    EXPECT_EQ(Window->Panel1->text(), Status());

    WriteFile(QString::fromLatin1(HiScoreFileName), "7");
    QWidget Other;
    Other.show();
    QApplication::setActiveWindow(&Other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    EXPECT_EQ(Window->HiScore, 42);
}

// --- Errors ---

TEST_F(WindowTest, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
    Start();
    QString Text, Title;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    OnNextModal([&](QWidget* Modal) {
        auto* Box = qobject_cast<QMessageBox*>(Modal);
        ASSERT_NE(Box, nullptr);
        Text = Box->text();
        Title = Box->windowTitle();
        Icon = Box->icon();
        Box->button(QMessageBox::Ok)->click();
    });
    QObject::connect(Window->HI_CLEAR, &QAction::triggered, Window.get(),
                     [] { throw std::runtime_error("Out of memory"); });
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    bool Cleared = false;
    QTimer::singleShot(0, [&] {
        Window->HI_CLEAR->trigger();
        Cleared = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(!Title.isEmpty(), Patience);
    EXPECT_EQ(Text, QStringLiteral("Out of memory."));
    EXPECT_EQ(Title, Utf8("ぽこりん"));
    EXPECT_EQ(Icon, QMessageBox::Critical);
    EXPECT_FALSE(Cleared);
    // The round is still running.
    const int Frame = Window->FrameCount;
    QTRY_VERIFY_WITH_TIMEOUT(Window->FrameCount > Frame, Patience);
}

struct FullStopCase {
    const char* Message;
    const char* Shown;
};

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
                    FullStopCase{"a ", "a "}, FullStopCase{"line\n", "line\n"}));

} // namespace
