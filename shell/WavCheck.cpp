// SPDX-License-Identifier: GPL-3.0-or-later
// Walking the chunks of a hit sound file without trusting a single size in it.
#include "WavCheck.h"

namespace {

constexpr uint32_t LowestRate = 8000;
constexpr uint32_t HighestRate = 96000;
constexpr std::size_t ChunkHeader = 8;
constexpr std::size_t FmtFields = 16;

uint16_t Le16(std::string_view Bytes, std::size_t At) {
    return uint16_t(uint8_t(Bytes[At]) | uint8_t(Bytes[At + 1]) << 8);
}

uint32_t Le32(std::string_view Bytes, std::size_t At) {
    return uint32_t(Le16(Bytes, At)) | uint32_t(Le16(Bytes, At + 2)) << 16;
}

bool SampleForm(uint16_t Encoding, uint16_t Bits) {
    if (Encoding == WavPcm)
        return Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
    return Encoding == WavFloat && Bits == 32;
}

// The fmt chunk's fields: format tag, channels, rate, bytes a second, block alignment, bits.
// Bytes a second is not looked at, as the WAV reader does not.
std::optional<WavSound> ReadFmt(std::string_view Body) {
    if (Body.size() < FmtFields)
        return std::nullopt;
    WavSound Sound;
    Sound.Encoding = Le16(Body, 0);
    Sound.Channels = Le16(Body, 2);
    Sound.Rate = Le32(Body, 4);
    const uint16_t BlockAlign = Le16(Body, 12);
    Sound.Bits = Le16(Body, 14);
    if (!SampleForm(Sound.Encoding, Sound.Bits) || Sound.Channels < 1 || Sound.Channels > 2 ||
        Sound.Rate < LowestRate || Sound.Rate > HighestRate ||
        BlockAlign != Sound.Channels * Sound.Bits / 8)
        return std::nullopt;
    return Sound;
}

} // namespace

std::optional<WavSound> CheckHitSoundWav(std::string_view File) {
    if (File.size() < 12 || File.size() > HitSoundFileLimit || File.substr(0, 4) != "RIFF" ||
        File.substr(8, 4) != "WAVE" || uint64_t{Le32(File, 4)} + ChunkHeader != File.size())
        return std::nullopt;
    std::optional<WavSound> Sound;
    bool HasData = false;
    std::size_t Pos = 12;
    while (Pos < File.size()) {
        if (File.size() - Pos < ChunkHeader)
            return std::nullopt;
        const std::string_view Id = File.substr(Pos, 4);
        const std::size_t Body = Pos + ChunkHeader;
        const uint32_t Size = Le32(File, Pos + 4);
        if (Size > File.size() - Body)
            return std::nullopt;
        if (Id == "fmt ") {
            if (Sound)
                return std::nullopt;
            Sound = ReadFmt(File.substr(Body, Size));
            if (!Sound)
                return std::nullopt;
        } else if (Id == "data") {
            if (!Sound || HasData)
                return std::nullopt;
            HasData = true;
            Sound->DataOffset = Body;
            Sound->DataBytes = Size;
        }
        // Chunks are padded to an even length; a file may end without the last pad byte.
        Pos = Body + Size + (Size & 1);
    }
    if (!HasData)
        return std::nullopt;
    const uint32_t FrameBytes = Sound->Channels * Sound->Bits / 8u;
    const uint64_t Frames = Sound->DataBytes / FrameBytes;
    if (Frames == 0 || Sound->DataBytes % FrameBytes != 0 ||
        Frames * 1000 > uint64_t{HitSoundMillisecondsLimit} * Sound->Rate)
        return std::nullopt;
    return Sound;
}
