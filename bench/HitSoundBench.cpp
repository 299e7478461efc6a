// SPDX-License-Identifier: GPL-3.0-or-later
// What the hit sound adds to a round's start: HitSound::Prepare() opens the device and reads and
// converts aite.wav before the first frame. Without a file, with the game's own sound, and with
// the largest files the check lets through: the most converting (two seconds of 8 kHz 8-bit
// mono, which grows 22-fold) and the most reading (a file at the size limit). SDL's dummy
// driver stands in for the sound server, so the figures are the game's own work.
#include "HitSound.h"
#include "WavBytes.h"
#include "WavCheck.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

QByteArray GameSound() {
    QFile File(QStringLiteral(POKKEL_GAME_SOUND));
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Two seconds of 96 kHz stereo 32-bit samples and a chunk that fills the file to the limit.
QByteArray AtTheFileLimit() {
    const WavForm Form{1, 2, 96000, 32};
    const QByteArray Samples(2 * 96000 * 8, '\0');
    const qsizetype Fixed = Wav(Form, Samples).size() + 8;
    return Wav(Form, Samples, Chunk("junk", QByteArray(HitSoundFileLimit - Fixed, 'j')));
}

// Prepare() in a folder holding Bytes as aite.wav (none when null), each time with a new
// HitSound, so the file is read and converted every time, as at the first round of a run.
// Only Prepare() is timed; closing the device after it waits for SDL's audio thread, which is
// why the number of runs is fixed rather than left to the timed share.
void BM_Prepare(benchmark::State& State, const QByteArray& Bytes) {
    QTemporaryDir Folder;
    QDir::setCurrent(Folder.path());
    if (!Bytes.isNull()) {
        QFile File(QStringLiteral("aite.wav"));
        if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size()) {
            State.SkipWithError("cannot write aite.wav");
            return;
        }
    }
    for (auto _ : State) {
        State.PauseTiming();
        auto Sound = std::make_unique<HitSound>("");
        State.ResumeTiming();
        Sound->Prepare();
        State.PauseTiming();
        if (!Sound->DeviceOpen())
            State.SkipWithError("the dummy audio device did not open");
        Sound.reset();
        State.ResumeTiming();
    }
    State.counters["file_bytes"] = double(Bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QCoreApplication Application(argc, argv);
    const std::pair<const char*, QByteArray> Files[] = {
        {"Prepare/NoFile", QByteArray()},
        {"Prepare/GameSound", GameSound()},
        {"Prepare/TwoSecondsAt8kHz8BitMono", Wav({1, 1, 8000, 8}, QByteArray(16000, '\x80'))},
        {"Prepare/FileLimitAt96kHzStereo32Bit", AtTheFileLimit()}};
    for (const auto& [Name, Bytes] : Files)
        benchmark::RegisterBenchmark(Name, BM_Prepare, Bytes)
            ->Iterations(40)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
