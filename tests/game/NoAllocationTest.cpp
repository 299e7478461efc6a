// SPDX-License-Identifier: GPL-3.0-or-later
// The frame step must not allocate: this executable counts every call of the global allocation
// functions and plays whole rounds through the idle handler. It is an executable of its own so
// that the replaced operators touch no other test.
#include "GameTestKit.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <random>

namespace {

std::atomic<long> Allocations{0};

void* Allocate(std::size_t Size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(Size ? Size : 1);
}

void* AllocateAligned(std::size_t Size, std::align_val_t Align) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t A = static_cast<std::size_t>(Align);
    const std::size_t Rounded = (Size + A - 1) / A * A;
    return std::aligned_alloc(A, Rounded ? Rounded : A);
}

void* OrThrow(void* P) {
    if (!P)
        throw std::bad_alloc();
    return P;
}

} // namespace

// Every replaceable form, so that nothing reaches the library's own operator new uncounted and
// every pointer is released by the function that matches its allocation (malloc / free).
void* operator new(std::size_t Size) {
    return OrThrow(Allocate(Size));
}
void* operator new[](std::size_t Size) {
    return OrThrow(Allocate(Size));
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    return Allocate(Size);
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
    return Allocate(Size);
}
void* operator new(std::size_t Size, std::align_val_t A) {
    return OrThrow(AllocateAligned(Size, A));
}
void* operator new[](std::size_t Size, std::align_val_t A) {
    return OrThrow(AllocateAligned(Size, A));
}
void* operator new(std::size_t Size, std::align_val_t A, const std::nothrow_t&) noexcept {
    return AllocateAligned(Size, A);
}
void* operator new[](std::size_t Size, std::align_val_t A, const std::nothrow_t&) noexcept {
    return AllocateAligned(Size, A);
}
void operator delete(void* P) noexcept {
    std::free(P);
}
void operator delete[](void* P) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::size_t) noexcept {
    std::free(P);
}
void operator delete(void* P, const std::nothrow_t&) noexcept {
    std::free(P);
}
void operator delete[](void* P, const std::nothrow_t&) noexcept {
    std::free(P);
}
void operator delete(void* P, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::size_t, std::align_val_t) noexcept {
    std::free(P);
}
void operator delete(void* P, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(P);
}

namespace {

TEST(NoAllocation, TheCounterSeesAnAllocation) {
    const long Before = Allocations.load();
    void* P = ::operator new(24); // a direct call, which the compiler may not elide
    ::operator delete(P);
    EXPECT_EQ(Allocations.load() - Before, 1);
}

TEST(NoAllocation, WholeRoundsWithPressesAndStopsThroughTheIdleHandler) {
    CountingHost Host;
    MoleGame Game(Host);
    Game.SeedRandom(11);
    Game.InitMembers();
    Game.FillHoleTable();
    std::mt19937 Player(3);
    int Frames = 0;

    const long Before = Allocations.load();
    for (int Round = 0; Round < 60; ++Round) {
        const bool Stops = Round % 3 == 2;
        Game.StartRound();
        bool Done = true;
        while (Game.Playing == 1 && Game.FrameCount < 1000) {
            if (Player() % 3 == 0)
                Game.Image1MouseDown(static_cast<int>(Player() % FieldWidth),
                                     static_cast<int>(Player() % FieldHeight));
            if (Stops && Game.FrameCount == 150)
                Game.StopRound();
            Done = true;
            Game.AppIdle(Done);
            ++Frames;
        }
        Done = true;
        Game.AppIdle(Done); // the game-over screen
        Game.AppIdle(Done); // idle between rounds
    }
    const long During = Allocations.load() - Before;

    EXPECT_EQ(During, 0) << "over " << Frames << " idle calls";
    EXPECT_GT(Host.Sounds, 0);
    EXPECT_EQ(Host.GameOvers, 60);
}

} // namespace
