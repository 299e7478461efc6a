// SPDX-License-Identifier: GPL-3.0-or-later
// The hit sound: "aite.wav" played on a hit without ever making the game wait, and the audio
// device kept open only while a round needs it, so the program rests at zero CPU between rounds.
#pragma once

#include <QtCore/QDeadlineTimer>
#include <QtCore/QTimer>
#include <cstdint>
#include <memory>
#include <string>

struct Mix_Chunk;
struct MixerLibrary;

// What the window asks of the sound; tests put a recording fake in its place.
class HitSoundOutput {
public:
    virtual ~HitSoundOutput() = default;
    // The sound may be wanted soon (a round starts with the sound on, or the sound is switched on
    // during a round): the device is opened and the file read now, so no frame waits for either.
    virtual void Prepare() = 0;
    // Starts the prepared sound asynchronously, cutting off one that is still playing. Opens and
    // reads nothing: without a prepared sound it plays nothing.
    virtual void Play() = 0;
    // The round is over: the device is closed once the last sound has finished.
    virtual void RoundOver() = 0;
};

// The mixer's versioned name, which its run-time package provides (not the development link).
inline constexpr const char* MixerSoname = "libSDL2_mixer-2.0.so.0";

// The SDL2_mixer player, which loads the mixer the first time the sound is prepared. Every
// failure (no mixer, no audio device, no file, a file that is not a short plain WAV) plays and
// says nothing; a mixer or device that cannot be opened is not tried again in this run.
class HitSound final : public HitSoundOutput {
public:
    // "aite.wav" is looked up in the current directory first, then at BesideProgram. The mixer
    // is loaded by MixerName when the sound is first prepared.
    explicit HitSound(std::string BesideProgram, std::string MixerName = MixerSoname);
    // Plays through a mixer whose entry points are already resolved (tests pass a fake).
    HitSound(std::string BesideProgram, const MixerLibrary& Library);
    ~HitSound() override;
    HitSound(const HitSound&) = delete;
    HitSound& operator=(const HitSound&) = delete;

    void Prepare() override;
    void Play() override;
    void RoundOver() override;

    bool DeviceOpen() const { return Open; }

private:
    bool OpenDevice();
    bool TryOpenDevice();
    void CloseDevice();
    Mix_Chunk* ResolveChunk();
    Mix_Chunk* LoadChunk(const char* Path);

    // One slot per place the file can be found; each is loaded at most once.
    struct Slot {
        std::string Path;
        Mix_Chunk* Chunk = nullptr;
        bool Tried = false;
    };
    Slot InCurrentDir;
    Slot Beside;
    // What Play() plays, found by Prepare().
    Mix_Chunk* Ready = nullptr;

    std::string Soname;
    // Loaded by the first Prepare; null until then, and for good if the mixer is missing.
    std::unique_ptr<MixerLibrary> Mixer;
    bool Open = false;
    // The mixer or the device could not be opened: the rest of the run is silent.
    bool OpenFailed = false;
    // Closing waits for the sound that is still playing; one single-shot timer, not a poll.
    QDeadlineTimer SoundEnds;
    QTimer CloseLater;
};

// How long a sound of that many bytes of the device's format plays, in milliseconds.
qint64 SoundMilliseconds(uint32_t Bytes);
