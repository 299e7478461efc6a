// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the hit sound's WAV check arbitrary bytes and holds what it accepts to the promises the
// mixer relies on: samples of an accepted form inside the file, a short sound, and a file that
// is whole, so the same bytes cut short or run on are refused.
#include "WavCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool Kept(const WavSound& Sound, std::string_view File) {
    const unsigned FrameBytes = Sound.Channels * Sound.Bits / 8u;
    const bool Form = (Sound.Encoding == WavPcm || Sound.Encoding == WavFloat) &&
                      (Sound.Channels == 1 || Sound.Channels == 2) && Sound.Rate >= 8000 &&
                      Sound.Rate <= 96000 && FrameBytes > 0;
    return Form && File.substr(0, 4) == "RIFF" && File.substr(8, 4) == "WAVE" &&
           File.size() <= HitSoundFileLimit && Sound.DataOffset >= 12 + 8 + 16 + 8 &&
           Sound.DataBytes > 0 && Sound.DataBytes <= File.size() - Sound.DataOffset &&
           Sound.DataBytes % FrameBytes == 0 &&
           Sound.DataBytes / FrameBytes * 1000 <= uint64_t{HitSoundMillisecondsLimit} * Sound.Rate;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string_view File(reinterpret_cast<const char*>(Data), Size);
    const std::optional<WavSound> Sound = CheckHitSoundWav(File);
    if (!Sound) {
        return 0;
    }
    if (!Kept(*Sound, File) || CheckHitSoundWav(File.substr(0, Size - 1)) ||
        CheckHitSoundWav(std::string(File) + '\0')) {
        std::abort();
    }
    return 0;
}
