// SPDX-License-Identifier: GPL-3.0-or-later
// The hit sound: a short wooden "bonk", a falling tone over a brief thump of noise.
#include "ArtKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<std::int16_t> SynthesiseHit(int sampleRate) {
    constexpr double Length = 0.22;  // seconds
    constexpr double FadeOut = 0.03; // a raised-cosine tail so the last sample is silence
    constexpr double Peak = 0.6;     // about -4.4 dBFS, well clear of clipping
    const int count = static_cast<int>(Length * sampleRate);
    std::vector<double> wave(static_cast<std::size_t>(count));
    Rng rng(0xB0C4);
    double phase = 0, noise = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The pitch drops fast from a knock to a low body tone: the "bo-" then the "-nk".
        const double frequency = 170 + 480 * std::exp(-t / 0.022);
        phase += 2 * std::numbers::pi * frequency / sampleRate;
        const double tone =
            std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
        noise += 0.35 * (rng.Between(-1, 1) - noise); // one-pole low-pass: a dull thud, no hiss
        const double attack = 1 - std::exp(-t / 0.0012);
        double level = attack * (std::exp(-t / 0.05) * tone + 0.9 * std::exp(-t / 0.006) * noise);
        const double untilEnd = Length - t;
        if (untilEnd < FadeOut)
            level *= 0.5 - 0.5 * std::cos(std::numbers::pi * untilEnd / FadeOut);
        wave[static_cast<std::size_t>(i)] = level;
    }
    double loudest = 0;
    for (double v : wave)
        loudest = std::max(loudest, std::abs(v));
    std::vector<std::int16_t> samples;
    samples.reserve(wave.size());
    for (double v : wave)
        samples.push_back(static_cast<std::int16_t>(std::lround(v / loudest * Peak * 32767)));
    samples.back() = 0;
    return samples;
}
