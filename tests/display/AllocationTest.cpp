// SPDX-License-Identifier: GPL-3.0-or-later
// The frame step draws without allocating: every operator new in the program is counted here.
#include "Playfield.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {
std::atomic<long> Allocations{0};
}

void* operator new(std::size_t Size) {
    ++Allocations;
    if (void* P = std::malloc(Size ? Size : 1))
        return P;
    throw std::bad_alloc();
}
void operator delete(void* P) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
    std::free(P);
}

namespace {

TEST(FrameStep, AllocatesNothing) {
    const long AtStart = Allocations.load();
    Playfield Field;
    ASSERT_GT(Allocations.load(), AtStart) << "the counter sees no allocation at all";
    Field.PaintHoles(HoleCentreX, HoleCentreY);
    Field.ReadyFrameBuffers();
    const long Before = Allocations.load();
    for (int Frame = 0; Frame < 40; ++Frame) {
        Field.RestoreBackBuffer();
        for (int h = 0; h < HoleCount; ++h)
            Field.DrawMole(HoleCentreX[h], HoleCentreY[h], (Frame + h) % 22 - 1);
        Field.PresentBackBuffer();
    }
    EXPECT_EQ(Allocations.load() - Before, 0);
}

} // namespace
