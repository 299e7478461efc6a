// SPDX-License-Identifier: GPL-3.0-or-later
#include "HitSound.h"

#include "BoundedRead.h"
#include "MixerLibrary.h"
#include "WavCheck.h"

#include <sys/stat.h>

namespace {

constexpr const char* SoundFileName = "aite.wav";

// The format the chunks are converted to when loaded. The device is always opened with exactly
// this format (SDL converts to the hardware's), so a chunk loaded once stays valid across rounds.
constexpr int Frequency = 44100;
constexpr Uint16 SampleFormat = AUDIO_S16SYS;
constexpr int Channels = 2;
constexpr int BytesPerFrame = Channels * 2;
// About 23 ms: short enough that a hit is heard at once, long enough for a lazy mixer thread.
constexpr int BufferFrames = 1024;

// One fixed channel, so a new hit cuts off the sound still playing.
constexpr int HitChannel = 0;

// The mixer may still hold a buffer or two of the sound when it ends on paper.
constexpr int CloseMarginMs = 60;

bool IsRegularFile(const char* Path) {
    struct stat Info;
    return stat(Path, &Info) == 0 && S_ISREG(Info.st_mode);
}

} // namespace

HitSound::HitSound(std::string BesideProgram, std::string MixerName)
    : Soname(std::move(MixerName)) {
    InCurrentDir.Path = SoundFileName;
    Beside.Path = std::move(BesideProgram);
    CloseLater.setSingleShot(true);
    QObject::connect(&CloseLater, &QTimer::timeout, [this] { CloseDevice(); });
}

HitSound::HitSound(std::string BesideProgram, const MixerLibrary& Library)
    : HitSound(std::move(BesideProgram), std::string()) {
    Mixer = std::make_unique<MixerLibrary>(Library);
}

HitSound::~HitSound() {
    CloseDevice();
    if (!Mixer)
        return;
    Mixer->FreeChunk(InCurrentDir.Chunk);
    Mixer->FreeChunk(Beside.Chunk);
    Mixer->Quit();
}

qint64 SoundMilliseconds(uint32_t Bytes) {
    return qint64(Bytes) / BytesPerFrame * 1000 / Frequency;
}

void HitSound::Prepare() {
    CloseLater.stop();
    if (!OpenDevice())
        return;
    // The current directory first, as a bare file name would be looked up.
    Ready = ResolveChunk();
}

void HitSound::Play() {
    if (!Open || !Ready)
        return;
    if (Mixer->PlayChannel(HitChannel, Ready, 0) == HitChannel)
        SoundEnds.setRemainingTime(SoundMilliseconds(Ready->alen));
}

void HitSound::RoundOver() {
    if (!Open)
        return;
    const qint64 Remaining = Mixer->Playing(HitChannel) ? SoundEnds.remainingTime() : 0;
    if (Remaining > 0)
        CloseLater.start(int(Remaining) + CloseMarginMs);
    else
        CloseDevice();
}

bool HitSound::OpenDevice() {
    if (!Open && !OpenFailed) {
        Open = TryOpenDevice();
        OpenFailed = !Open;
    }
    return Open;
}

bool HitSound::TryOpenDevice() {
    if (!Mixer) {
        auto Loaded = std::make_unique<MixerLibrary>();
        if (!OpenMixerLibrary(Soname.c_str(), *Loaded))
            return false;
        Mixer = std::move(Loaded);
    }
    // SDL would take SIGINT and SIGTERM for its event queue, which the game never reads: a
    // logout or a kill would no longer end it.
    Mixer->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (Mixer->InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mixer->OpenAudioDevice(Frequency, SampleFormat, Channels, BufferFrames, nullptr, 0) != 0) {
        Mixer->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void HitSound::CloseDevice() {
    CloseLater.stop();
    if (!Open)
        return;
    Mixer->HaltChannel(-1);
    Mixer->CloseAudio();
    Mixer->QuitSubSystem(SDL_INIT_AUDIO);
    Open = false;
}

Mix_Chunk* HitSound::ResolveChunk() {
    Slot* Found = IsRegularFile(InCurrentDir.Path.c_str())                     ? &InCurrentDir
                  : !Beside.Path.empty() && IsRegularFile(Beside.Path.c_str()) ? &Beside
                                                                               : nullptr;
    if (!Found)
        return nullptr;
    if (!Found->Tried) {
        Found->Tried = true;
        Found->Chunk = LoadChunk(Found->Path.c_str());
    }
    return Found->Chunk;
}

Mix_Chunk* HitSound::LoadChunk(const char* Path) {
    // The mixer would decode whatever it recognises in the bytes (FLAC, Ogg, MP3, modules,
    // MIDI, ...) and convert it whole, however long: it is given only a checked WAV, from
    // memory, where the "RIFF" at its start takes it to SDL's WAV reader.
    const std::optional<std::string> File =
        ReadRegularFile(Path, HitSoundFileLimit, OverLimit::Refuse);
    if (!File || !CheckHitSoundWav(*File))
        return nullptr;
    return Mixer->LoadWAV_RW(Mixer->RWFromConstMem(File->data(), int(File->size())), 1);
}
