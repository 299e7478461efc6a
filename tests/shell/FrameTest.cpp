// SPDX-License-Identifier: GPL-3.0-or-later
// Every frame the window presents, read back from the screen's own pixels, against the same frame
// composed over the whole field and stretched as the playfield control stretches it: bit for bit,
// through seeded rounds with hits, a stopped round and the game-over screens between them, at the
// scale factor the test is started with (QT_SCALE_FACTOR).
#include "PlayfieldView.h"
#include "Printers.h"
#include "Unit1.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QBackingStore>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

class SilentSound final : public HitSoundOutput {
public:
    void Prepare() override {}
    void Play() override {}
    void RoundOver() override {}
};

// The device pixels of the playfield control inside the window: the part of the field the screen
// shows. The control's last column lies beyond the client area (619 wide) and is never seen.
QRect SeenField(const TForm1& Window) {
    const qreal Ratio = Window.devicePixelRatioF();
    const QPoint At = Window.Image1->mapTo(&Window, QPoint(0, 0));
    const QRect Field(QPoint(int(std::lround(At.x() * Ratio)), int(std::lround(At.y() * Ratio))),
                      Window.Image1->DeviceSize(Ratio));
    return Field & QRect(QPoint(0, 0), Window.size() * Ratio);
}

// The field as the screen has it: the seen device pixels of the playfield control in the
// window's backing store, the picture Qt paints and flushes. Empty when the store is no image.
QImage Presented(TForm1& Window) {
    const auto* Store = dynamic_cast<const QImage*>(Window.backingStore()->paintDevice());
    if (!Store)
        return {};
    return Store->copy(SeenField(Window) & Store->rect()).convertToFormat(QImage::Format_RGB32);
}

// The first device pixel of Shown that does not show the field pixel the stretch to Device puts
// under it, as "x,y: shown, expected"; empty when every one does. The field's row 0 lies under
// the status bar and the button, and its column 619 beyond the client area: the device pixels
// that show them are not the field's.
std::string FirstDifference(const QImage& Shown, QSize Device, const Surface& Field) {
    const int W = Device.width(), H = Device.height();
    std::vector<int> Column(size_t(Shown.width()), -1);
    for (int x = 0; x < Shown.width() && x * FieldWidth / W < FieldWidth - 1; ++x)
        Column[size_t(x)] = x * FieldWidth / W;
    for (int y = 0; y < Shown.height(); ++y) {
        const int FieldRow = y * FieldHeight / H;
        if (FieldRow == 0)
            continue;
        const auto* Row = reinterpret_cast<const QRgb*>(Shown.constScanLine(y));
        const uint32_t* Expected = Field.Bits() + size_t(FieldRow) * size_t(Field.RowLength());
        for (int x = 0; x < Shown.width() && Column[size_t(x)] >= 0; ++x) {
            if ((Row[x] | 0xff000000u) != Expected[Column[size_t(x)]])
                return QStringLiteral("%1,%2: %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(Row[x], 8, 16, QChar(u'0'))
                    .arg(Expected[Column[size_t(x)]], 8, 16, QChar(u'0'))
                    .toStdString();
        }
    }
    return {};
}

class FrameTest : public testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(QDir::setCurrent(Folder.path()));
        Form1 = &Window;
        Window.SetSoundOutput(&Sound);
        Window.SeedRandom(GetParam());
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Whole.PaintHoles(HoleCentreX, HoleCentreY);
        Whole.ReadyFrameBuffers();
    }

    void TearDown() override {
        Form1 = nullptr;
        QDir::setCurrent(QDir::tempPath());
    }

    // One idle call, its paint, and the picture on the screen against the whole-field one. Hits
    // every third mole the frame after it is half out, so squashed moles come and go too.
    void StepAndCompare() {
        for (int i = 0; i < MoleCount; i += 3)
            if (Window.MoleState[i] == 3)
                Window.Image1MouseDown(Window.HoleX[Window.MoleHole[i]],
                                       Window.HoleY[Window.MoleHole[i]] - HitBoxRaise);
        const bool Stepped = Window.Playing == 1;
        const bool GameOver = !Stepped && Window.GameOverPending == 1;
        Window.IdleCall();
        if (Stepped) {
            Whole.ComposeWholeNextFrame();
            Whole.RestoreBackBuffer();
            for (int i = 0; i < MoleCount; ++i)
                Whole.DrawMole(Window.HoleX[Window.MoleHole[i]], Window.HoleY[Window.MoleHole[i]],
                               Window.MoleState[i]);
            Whole.PresentBackBuffer();
        } else if (GameOver) {
            Whole.DrawGameOver(TForm1::ClientWidth, TForm1::ClientHeight);
        }
        // The paint Qt has posted, without letting the frame timer fire.
        QCoreApplication::sendPostedEvents();
        const QImage Shown = Presented(Window);
        // Nothing compared would show no difference.
        ASSERT_EQ(Shown.size(), SeenField(Window).size()) << "the frame was not read back whole";
        const std::string Difference = FirstDifference(
            Shown, Window.Image1->DeviceSize(Window.devicePixelRatioF()), Whole.Image1);
        ASSERT_EQ(Difference, "") << "frame " << Window.FrameCount << " of round " << Round
                                  << " at scale " << Window.devicePixelRatioF();
        Frames += 1;
    }

    QTemporaryDir Folder;
    SilentSound Sound;
    TForm1 Window;
    Playfield Whole; // every frame composed over the whole field
    int Round = 0;
    int Frames = 0;
};

TEST_P(FrameTest, EveryPresentedFrameIsTheWholeFieldPicture) {
    // A round to its end, and its game-over screen.
    Round = 1;
    Window.Button1->click();
    while (Window.Playing == 1 || Window.GameOverPending == 1)
        ASSERT_NO_FATAL_FAILURE(StepAndCompare());
    // A round stopped with moles up: they freeze, then the game-over screen clears them.
    Round = 2;
    Window.Button1->click();
    while (Window.AppearedCount < 25)
        ASSERT_NO_FATAL_FAILURE(StepAndCompare());
    Window.Button1->click();
    ASSERT_NO_FATAL_FAILURE(StepAndCompare());
    // The first frames of the next round replace the game-over screen.
    Round = 3;
    Window.Button1->click();
    for (int Frame = 0; Frame < 40; ++Frame)
        ASSERT_NO_FATAL_FAILURE(StepAndCompare());
    EXPECT_GT(Window.Score, 0) << "no mole was hit";
    EXPECT_GT(Frames, 500);
}

INSTANTIATE_TEST_SUITE_P(BySeed, FrameTest, testing::Values(1u, 20261216u),
                         [](const auto& Info) { return "Seed" + std::to_string(Info.param); });

} // namespace
