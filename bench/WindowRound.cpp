// SPDX-License-Identifier: GPL-3.0-or-later
// One whole round in the real window, without presses, on whatever display Qt is given (Xvfb
// for the figures): the CPU a frame costs, painting included, and how closely the frame periods
// follow the pauses the frames asked for.
#include "CpuTime.h"
#include "PlayfieldView.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QPaintEvent>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <cstdio>

namespace {

// Adds up the field pixels the playfield control repaints: what the round presents.
class PaintedPixels final : public QObject {
public:
    long long Pixels = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint)
            for (const QRect& Area : static_cast<QPaintEvent*>(Event)->region())
                Pixels += (long long)Area.width() * Area.height();
        return QObject::eventFilter(Watched, Event);
    }
};

// The pauses a round without presses asks for: the pause follows the moles appeared so far.
long SumOfPauses(const TForm1& Form) {
    long Sum = 0;
    for (int Frame = 1; Frame <= Form.FrameCount; ++Frame) {
        int Appeared = 0;
        for (int i = 0; i < MoleCount; ++i)
            Appeared += Form.MoleFrame[i] <= Frame;
        Sum += FramePause(Appeared);
    }
    return Sum;
}

} // namespace

int main(int argc, char** argv) {
    TApplication Application(argc, argv);
    TApplication::SetTitle(QString::fromUtf8("ぽこりん"));
    TForm1 Form;
    Form1 = &Form;
    Form.show();
    if (!QTest::qWaitForWindowExposed(&Form))
        return 1;
    QTest::qWait(500);

    PaintedPixels Presented;
    Form.Image1->installEventFilter(&Presented);
    const double CpuStart = CpuMs();
    QElapsedTimer Wall;
    Wall.start();
    Form.Button1->click();
    // A slow poll inside the real event loop, so that watching costs next to nothing and the
    // frame timer fires as it would in the game.
    QEventLoop Loop;
    QTimer Watch;
    QObject::connect(&Watch, &QTimer::timeout, [&] {
        if (Form.Playing == 0)
            Loop.quit();
    });
    Watch.start(250);
    Loop.exec();
    const double WallMs = double(Wall.nsecsElapsed()) / 1e6;
    const double CpuUsed = CpuMs() - CpuStart;
    const long Pauses = SumOfPauses(Form);
    const double PerFrame = CpuUsed / Form.FrameCount;

    std::printf("frames %d, wall %.0f ms, sum of pauses %ld ms, CPU %.0f ms\n", Form.FrameCount,
                WallMs, Pauses, CpuUsed);
    std::printf("CPU per frame %.3f ms = %.2f %% of a core at 50 frames a second\n", PerFrame,
                PerFrame * 50 / 10);
    std::printf("presented field pixels per frame %.0f of %d\n",
                double(Presented.Pixels) / Form.FrameCount, FieldWidth * FieldHeight);
    std::printf("wall / (pauses + CPU) = %.4f; wall / pauses = %.4f\n", WallMs / (Pauses + CpuUsed),
                WallMs / Pauses);
    Form1 = nullptr;
    return 0;
}
