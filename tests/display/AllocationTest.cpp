// SPDX-License-Identifier: GPL-3.0-or-later
// The frame step draws without allocating: every operator new in the program is counted
// (CountedAllocation.h).
#include "CountedAllocation.h"
#include "Playfield.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStep, AllocatesNothing) {
    const long AtStart = AllocationCount();
    Playfield Field;
    ASSERT_GT(AllocationCount(), AtStart) << "the counter sees no allocation at all";
    Field.PaintHoles(HoleCentreX, HoleCentreY);
    Field.ReadyFrameBuffers();
    const long Before = AllocationCount();
    for (int Frame = 0; Frame < 40; ++Frame) {
        Field.RestoreBackBuffer();
        for (int h = 0; h < HoleCount; ++h)
            Field.DrawMole(HoleCentreX[h], HoleCentreY[h], (Frame + h) % 22 - 1);
        Field.PresentBackBuffer();
    }
    EXPECT_EQ(AllocationCount() - Before, 0);
}

} // namespace
