// SPDX-License-Identifier: GPL-3.0-or-later
// What showing a frame costs any Qt window on this display, as a yardstick for the game's own
// figure: a 620 x 400 widget repainted from an image, every 20 ms, optionally with the two
// whole-field copies the game's frames once made; or paced like a round, each frame after the
// pause a round's frame asks for (a round without presses, seeded), since a frame after a long
// pause finds less of what it needs still in the caches. Prints the CPU a frame.
// Usage: repaint_floor [copies|paced]   (on Xvfb or a desktop; not a test: it measures)
#include "CpuTime.h"
#include "FieldLayout.h"
#include "MoleGame.h"
#include "SilentHost.h"

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

class Field final : public QWidget {
public:
    QImage Shown{FieldWidth, FieldHeight, QImage::Format_RGB32};
    Field() {
        setFixedSize(FieldWidth, FieldHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
        Shown.fill(Qt::darkGreen);
    }

protected:
    void paintEvent(QPaintEvent* Event) override {
        QPainter Painter(this);
        Painter.drawImage(Event->rect().topLeft(), Shown, Event->rect());
    }
};

// The pause after each frame of a round without presses.
std::vector<int> RoundPauses() {
    SilentHost Host;
    MoleGame Game(Host);
    Game.SeedRandom(1);
    Game.StartRound();
    std::vector<int> Pauses;
    for (int Frame = 1; Frame <= Game.MoleFrame[MoleCount - 1] + 10; ++Frame) {
        int Appeared = 0;
        for (int i = 0; i < MoleCount; ++i)
            Appeared += Game.MoleFrame[i] <= Frame;
        Pauses.push_back(FramePause(Appeared));
    }
    return Pauses;
}

} // namespace

int main(int argc, char** argv) {
    QApplication Application(argc, argv);
    const bool Copies = argc > 1 && std::strcmp(argv[1], "copies") == 0;
    const bool Paced = argc > 1 && std::strcmp(argv[1], "paced") == 0;
    const std::vector<int> Pauses = Paced ? RoundPauses() : std::vector<int>(500, 20);
    Field View;
    View.show();
    if (!QTest::qWaitForWindowExposed(&View))
        return 1;
    QTest::qWait(500);

    QImage Background(640, 480, QImage::Format_RGB32),
        Back(FieldWidth, FieldHeight, QImage::Format_RGB32);
    Background.fill(Qt::darkYellow);
    const int Frames = int(Pauses.size());
    int Frame = 0;
    QTimer Timer;
    Timer.setTimerType(Qt::PreciseTimer);
    // Every 20 ms by a repeating timer; paced, each frame sets the next pause.
    Timer.setSingleShot(Paced);
    QObject::connect(&Timer, &QTimer::timeout, [&] {
        if (Copies) {
            for (int y = 0; y < FieldHeight; ++y)
                std::memcpy(Back.scanLine(y), Background.constScanLine(y), FieldWidth * 4);
            std::memcpy(View.Shown.bits(), Back.constBits(), size_t(FieldWidth) * FieldHeight * 4);
        }
        View.update(0, 1, FieldWidth, FieldHeight - 1);
        if (++Frame == Frames)
            Application.quit();
        else if (Paced)
            Timer.start(Pauses[size_t(Frame)]);
    });
    const double Start = CpuMs();
    Timer.start(Pauses[0]);
    QApplication::exec();
    const double PerFrame = (CpuMs() - Start) / Frames;
    std::printf("%s: CPU per frame %.3f ms = %.2f %% of a core at 50 frames a second\n",
                Copies  ? "repaint with two field copies"
                : Paced ? "repaint only, paced like a round"
                        : "repaint only",
                PerFrame, PerFrame * 50 / 10);
    return 0;
}
