// SPDX-License-Identifier: GPL-3.0-or-later
// The seedable source of the round's schedule: one seed, one schedule.
#pragma once

#include <cstdint>
#include <random>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform non-negative 31-bit number.
    virtual int32_t Next31() = 0;
};

// The game's own generator, seeded from the calendar time when the window is created.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint32_t Seed = 0) : Engine(Seed) {}
    void Seed(uint32_t Seed) { Engine.seed(Seed); }
    int32_t Next31() override { return static_cast<int32_t>(Engine() >> 1); }

private:
    std::mt19937 Engine;
};
