// SPDX-License-Identifier: GPL-3.0-or-later
// What one frame of a round costs: the floor of copying the field in and out, the frame as the
// rules draw it (copying only what changed, and over the whole field) against the memory-copy
// floor of what it copies, the same frame composed with QPainter as a Qt program usually would,
// and the stretch to a scaled screen's pixels. And the field's share of the start-up: its
// pictures read and its holes painted.
#include "Playfield.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// Four moles rising or sinking, one squashed: a busy frame late in a round, and the frame after
// it, each mole one state on.
struct MoleUp {
    int Hole, State;
};
constexpr MoleUp Moles[] = {{0, 3}, {2, 6}, {7, 7}, {9, 9}, {5, 13}};
constexpr MoleUp NextMoles[] = {{0, 4}, {2, 7}, {7, 8}, {9, 10}, {5, 14}};

void BM_Floor(benchmark::State& State) {
    const size_t Bytes = size_t(FieldWidth) * FieldHeight * 4;
    std::vector<uint32_t> Background(size_t(FieldWidth) * FieldHeight, 0xff808080u);
    std::vector<uint32_t> Back(Background.size()), Screen(Background.size());
    for (auto _ : State) {
        std::memcpy(Back.data(), Background.data(), Bytes);
        benchmark::ClobberMemory();
        std::memcpy(Screen.data(), Back.data(), Bytes);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Screen.data());
}
BENCHMARK(BM_Floor);

template <size_t N>
void ComposeFrame(Playfield& Field, const MoleUp (&Up)[N], bool WholeField) {
    if (WholeField)
        Field.ComposeWholeNextFrame();
    Field.RestoreBackBuffer();
    for (const MoleUp& M : Up)
        Field.DrawMole(HoleCentreX[M.Hole], HoleCentreY[M.Hole], M.State);
    Field.PresentBackBuffer();
}

// Two frames a time, the busy one and the next, as the rules draw them: with Arg 1 each copies
// only what changed, with Arg 0 it restores and presents the whole field.
void BM_Frame(benchmark::State& State) {
    const bool WholeField = State.range(0) == 0;
    Playfield Field;
    Field.PaintHoles(HoleCentreX, HoleCentreY);
    Field.ReadyFrameBuffers();
    for (auto _ : State) {
        ComposeFrame(Field, Moles, WholeField);
        ComposeFrame(Field, NextMoles, WholeField);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Field.Image1.Bits());
}
BENCHMARK(BM_Frame)->ArgName("changed_only")->Arg(1)->Arg(0);

// The memory-copy floor of what the two frames with Arg 1 copy: every rectangle they copy,
// row by row with memcpy, as often as they copy it (the last frame's moles restored, two stamps
// for each mole, the changed places presented).
void BM_FrameCopyFloor(benchmark::State& State) {
    std::vector<Rect> Copies;
    auto Place = [](const MoleUp& M) {
        Rect D, S;
        Playfield::MoleRects(HoleCentreX[M.Hole], HoleCentreY[M.Hole], M.State, D, S);
        return D;
    };
    auto Frame = [&](const auto& Before, const auto& Now) {
        FieldDamage Restored, Presented;
        Restored.Clear();
        Presented.Clear();
        for (const MoleUp& M : Before)
            Restored.Add(Place(M));
        Copies.insert(Copies.end(), Restored.begin(), Restored.end());
        Presented.Add(Restored);
        for (const MoleUp& M : Now) {
            Copies.push_back(Place(M)); // the mask
            Copies.push_back(Place(M)); // the sprite
            Presented.Add(Place(M));
        }
        Copies.insert(Copies.end(), Presented.begin(), Presented.end());
    };
    Frame(NextMoles, Moles);
    Frame(Moles, NextMoles);
    std::vector<uint32_t> From(size_t(640) * FieldHeight, 0xff808080u), To(From.size());
    for (auto _ : State) {
        for (const Rect& R : Copies)
            for (int y = R.Top; y < R.Bottom; ++y)
                std::memcpy(To.data() + size_t(y) * 640 + size_t(R.Left),
                            From.data() + size_t(y) * 640 + size_t(R.Left),
                            size_t(R.Right - R.Left) * 4);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(To.data());
}
BENCHMARK(BM_FrameCopyFloor);

void BM_FieldSetUp(benchmark::State& State) {
    for (auto _ : State) {
        Playfield Field;
        Field.PaintHoles(HoleCentreX, HoleCentreY);
        benchmark::DoNotOptimize(Field.Image1.Bits());
    }
}
BENCHMARK(BM_FieldSetUp)->Unit(benchmark::kMillisecond);

void BM_FrameQPainter(benchmark::State& State) {
    Playfield Field;
    Field.PaintHoles(HoleCentreX, HoleCentreY);
    const QImage Background = Field.Image2.View().copy();
    const QImage Sprite = Field.Image4.View().copy();
    const QImage Mask = Field.Image5.View().copy();
    QImage Back(FieldWidth, FieldHeight, QImage::Format_RGB32),
        Screen(FieldWidth, FieldHeight, QImage::Format_RGB32);
    Back.fill(Qt::white);
    Screen.fill(Qt::white);
    const QRect Field_(0, 0, FieldWidth, FieldHeight);
    for (auto _ : State) {
        {
            QPainter P(&Back);
            P.setCompositionMode(QPainter::CompositionMode_Source);
            P.drawImage(QPoint(0, 0), Background, Field_);
            for (const MoleUp& M : Moles) {
                Rect D, S;
                Playfield::MoleRects(HoleCentreX[M.Hole], HoleCentreY[M.Hole], M.State, D, S);
                const QRect Target(D.Left, D.Top, D.Right - D.Left, D.Bottom - D.Top);
                const QRect Source(S.Left, S.Top, S.Right - S.Left, S.Bottom - S.Top);
                P.setCompositionMode(QPainter::RasterOp_SourceAndNotDestination);
                P.drawImage(Target, Mask, Source);
                P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                P.drawImage(Target, Sprite, Source);
            }
        }
        {
            QPainter P(&Screen);
            P.setCompositionMode(QPainter::CompositionMode_Source);
            P.drawImage(QPoint(0, 0), Back);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Screen.constBits());
}
BENCHMARK(BM_FrameQPainter);

// The extra work of a frame on a scaled screen: the field stretched to the device's pixels, as
// the playfield control paints it. The argument is the scale in hundredths.
void BM_StretchToDevice(benchmark::State& State) {
    Playfield Field;
    Field.PaintHoles(HoleCentreX, HoleCentreY);
    Field.ReadyFrameBuffers();
    Field.PresentBackBuffer();
    const double Scale = double(State.range(0)) / 100;
    const int W = int(FieldWidth * Scale + 0.5), Hgt = int(FieldHeight * Scale + 0.5);
    Surface Device(W, Hgt);
    for (auto _ : State) {
        Device.CopyRect({0, 0, W, Hgt}, Field.Image1, {0, 0, FieldWidth, FieldHeight});
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Device.Bits());
}
BENCHMARK(BM_StretchToDevice)->Arg(125)->Arg(150)->Arg(200)->Arg(300);

} // namespace

BENCHMARK_MAIN();
