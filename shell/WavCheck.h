// SPDX-License-Identifier: GPL-3.0-or-later
// The form a hit sound file must have before the mixer may read it: a RIFF/WAVE file of plain
// samples, short, every chunk inside the file. Pure C++, so the fuzzer can drive it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// A larger file is not read at all. Two seconds take 1.5 MB in the largest form accepted
// (96 kHz stereo, 32-bit); the rest leaves room for other chunks.
inline constexpr std::size_t HitSoundFileLimit = 2 * 1024 * 1024;
// A longer sound is refused: the mixer converts it to 44.1 kHz stereo 16-bit when the round
// starts, and from 8 kHz that takes time in proportion to the length (and 22 times the memory).
inline constexpr uint32_t HitSoundMillisecondsLimit = 2000;

inline constexpr uint16_t WavPcm = 1;
inline constexpr uint16_t WavFloat = 3;

struct WavSound {
    uint16_t Encoding = 0; // WavPcm or WavFloat
    uint16_t Channels = 0;
    uint32_t Rate = 0;
    uint16_t Bits = 0;
    // Where the samples lie in the file.
    std::size_t DataOffset = 0;
    std::size_t DataBytes = 0;
};

// The sound in File when File is a whole RIFF/WAVE file that the mixer's WAV reader reads as
// it is meant and a hit sound would use: at most HitSoundFileLimit bytes; "RIFF" with the
// file's own length, "WAVE"; chunks that each lie inside the file (the last one may lack its
// pad byte), one "fmt " chunk and after it one "data" chunk; 8, 16, 24 or 32-bit integer or
// 32-bit float samples, one or two channels, 8 to 96 kHz; whole frames, at least one, and at
// most HitSoundMillisecondsLimit of them. Anything else is nullopt.
std::optional<WavSound> CheckHitSoundWav(std::string_view File);
