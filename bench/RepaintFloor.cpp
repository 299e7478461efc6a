// SPDX-License-Identifier: GPL-3.0-or-later
// What showing a frame costs any Qt window on this display, as a yardstick for the game's own
// figure: a 620 x 400 widget repainted from an image every 20 ms, optionally with the two
// whole-field copies the game's frames make. Prints the CPU a frame, averaged over 500 frames.
// Usage: repaint_floor [copies]   (on Xvfb or a desktop; not a test: it measures)
#include "CpuTime.h"

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <cstdio>
#include <cstring>

namespace {

class Field final : public QWidget {
public:
    QImage Shown{620, 400, QImage::Format_RGB32};
    Field() {
        setFixedSize(620, 400);
        setAttribute(Qt::WA_OpaquePaintEvent);
        Shown.fill(Qt::darkGreen);
    }

protected:
    void paintEvent(QPaintEvent* Event) override {
        QPainter Painter(this);
        Painter.drawImage(Event->rect().topLeft(), Shown, Event->rect());
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication Application(argc, argv);
    const bool Copies = argc > 1 && std::strcmp(argv[1], "copies") == 0;
    Field View;
    View.show();
    if (!QTest::qWaitForWindowExposed(&View))
        return 1;
    QTest::qWait(500);

    QImage Background(640, 480, QImage::Format_RGB32), Back(620, 400, QImage::Format_RGB32);
    Background.fill(Qt::darkYellow);
    constexpr int Frames = 500;
    int Frame = 0;
    QTimer Timer;
    Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Timer, &QTimer::timeout, [&] {
        if (Copies) {
            for (int y = 0; y < 400; ++y)
                std::memcpy(Back.scanLine(y), Background.constScanLine(y), 620 * 4);
            std::memcpy(View.Shown.bits(), Back.constBits(), size_t(620) * 400 * 4);
        }
        View.update(0, 1, 620, 399);
        if (++Frame == Frames)
            Application.quit();
    });
    const double Start = CpuMs();
    Timer.start(20);
    QApplication::exec();
    const double PerFrame = (CpuMs() - Start) / Frames;
    std::printf("%s: CPU per frame %.3f ms = %.2f %% of a core at 50 frames a second\n",
                Copies ? "repaint with two field copies" : "repaint only", PerFrame,
                PerFrame * 50 / 10);
    return 0;
}
