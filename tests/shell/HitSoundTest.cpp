// SPDX-License-Identifier: GPL-3.0-or-later
// The hit sound through a real sound server: a private PulseAudio whose only sink writes what it
// plays into a pipe, recorded while hits are played, so each hit must arrive as a burst of sound.
// (A null sink's monitor recorded with parec loses stretches of the stream on this server.)
#include "HitSound.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Patience = 30000; // ms
constexpr int RecordRate = 8000;
constexpr int HitCount = 5;
constexpr int HitSpacingMs = 350;

// Process events until Condition holds or the patience is used up.
bool WaitFor(const std::function<bool()>& Condition, int TimeoutMs = Patience) {
    const QDeadlineTimer Deadline(TimeoutMs);
    while (!Condition()) {
        if (Deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return true;
}

// A short 1 kHz tone, 16-bit mono WAV.
void WriteTone(const QString& Path, int Milliseconds) {
    const int Rate = 44100;
    const int Samples = Rate * Milliseconds / 1000;
    QByteArray Data;
    auto Put32 = [&](uint32_t V) { Data.append(reinterpret_cast<const char*>(&V), 4); };
    auto Put16 = [&](uint16_t V) { Data.append(reinterpret_cast<const char*>(&V), 2); };
    Data.append("RIFF");
    Put32(36 + Samples * 2);
    Data.append("WAVEfmt ");
    Put32(16);
    Put16(1);
    Put16(1);
    Put32(Rate);
    Put32(Rate * 2);
    Put16(2);
    Put16(16);
    Data.append("data");
    Put32(Samples * 2);
    for (int i = 0; i < Samples; ++i)
        Put16(uint16_t(int16_t(12000 * std::sin(2 * M_PI * 1000 * i / Rate))));
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Data);
}

// Start times (ms) of separate bursts of sound in 16-bit mono samples: runs of loud 10 ms
// windows, with runs closer than 60 ms counted as one.
std::vector<int> FindBursts(const QByteArray& Raw) {
    const auto* Samples = reinterpret_cast<const int16_t*>(Raw.constData());
    const qsizetype Count = Raw.size() / 2;
    const int Window = RecordRate / 100;
    std::vector<int> Bursts;
    int QuietWindows = 1000;
    for (qsizetype Start = 0; Start + Window <= Count; Start += Window) {
        double Energy = 0;
        for (int i = 0; i < Window; ++i)
            Energy += double(Samples[Start + i]) * Samples[Start + i];
        const bool Loud = std::sqrt(Energy / Window) > 1000;
        if (Loud && QuietWindows >= 6)
            Bursts.push_back(int(Start * 1000 / RecordRate));
        QuietWindows = Loud ? 0 : QuietWindows + 1;
    }
    return Bursts;
}

class PulseServer {
public:
    explicit PulseServer(const QString& Folder) : Folder(Folder) {
        const QString Socket = Folder + QStringLiteral("/native");
        qputenv("HOME", Folder.toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", Folder.toLocal8Bit());
        qputenv("PULSE_RUNTIME_PATH", (Folder + QStringLiteral("/runtime")).toLocal8Bit());
        qputenv("PULSE_SERVER", ("unix:" + Socket).toLocal8Bit());
        qputenv("SDL_AUDIODRIVER", "pulseaudio");
        QDir(Folder).mkpath(QStringLiteral("runtime"));
        Daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Daemon.setStandardOutputFile(QProcess::nullDevice());
        Daemon.start(QStringLiteral("pulseaudio"),
                     {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                      "--log-level=error", "--disable-shm=yes",
                      "--load=module-pipe-sink sink_name=pokkel_pipe file=" + Pipe() +
                          " format=s16le rate=" + QString::number(RecordRate) +
                          " channels=1 use_system_clock_for_timing=yes",
                      "--load=module-native-protocol-unix auth-anonymous=1 socket=" + Socket});
    }
    ~PulseServer() {
        Recorder.terminate();
        Recorder.waitForFinished(Patience);
        Daemon.terminate();
        Daemon.waitForFinished(Patience);
    }

    bool Ready() {
        return WaitFor([] {
            QProcess Info;
            Info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
            return Info.waitForFinished(Patience) && Info.exitCode() == 0;
        });
    }

    bool StartRecording(const QString& Path) {
        Recorder.setStandardOutputFile(Path);
        Recorder.start(QStringLiteral("cat"), {Pipe()});
        return Recorder.waitForStarted(Patience);
    }

private:
    QString Pipe() const { return Folder + QStringLiteral("/sink.fifo"); }

    QString Folder;
    QProcess Daemon;
    QProcess Recorder;
};

TEST(HitSoundTest, EachHitArrivesAtTheSoundServer) {
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
        GTEST_SKIP() << "pulseaudio and pactl are needed";
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    ASSERT_TRUE(QDir::setCurrent(Folder.path()));
    WriteTone(QStringLiteral("aite.wav"), 80);

    PulseServer Server(Folder.path());
    ASSERT_TRUE(Server.Ready()) << "the private PulseAudio did not come up";
    const QString Recording = Folder.filePath(QStringLiteral("monitor.raw"));
    ASSERT_TRUE(Server.StartRecording(Recording));

    {
        HitSound Sound("");
        Sound.Prepare();
        ASSERT_TRUE(Sound.DeviceOpen());
        // As in a round, the first hit comes a while after the device was opened.
        for (int Hit = 0; Hit < HitCount; ++Hit) {
            QThread::msleep(HitSpacingMs);
            Sound.Play();
        }
        // The device closes once the round is over and the last sound has finished.
        Sound.RoundOver();
        EXPECT_TRUE(WaitFor([&] { return !Sound.DeviceOpen(); }));
    }

    // The recorder lags behind the server a little: wait until every hit is in the file.
    std::vector<int> Bursts;
    WaitFor([&] {
        QFile File(Recording);
        Bursts = FindBursts(File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray());
        return int(Bursts.size()) >= HitCount;
    });
    EXPECT_EQ(int(Bursts.size()), HitCount) << "bursts at (ms): " << testing::PrintToString(Bursts);
}

// Runs Body with the standard error going to a file, and returns what was written there.
QByteArray StandardErrorOf(const std::function<void()>& Body) {
    QTemporaryDir Folder;
    const QByteArray Path = QFile::encodeName(Folder.filePath(QStringLiteral("stderr")));
    std::fflush(stderr);
    const int Saved = dup(STDERR_FILENO);
    const int File = open(Path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(File, STDERR_FILENO);
    close(File);
    Body();
    std::fflush(stderr);
    dup2(Saved, STDERR_FILENO);
    close(Saved);
    QFile Written(QString::fromLocal8Bit(Path));
    return Written.open(QIODevice::ReadOnly) ? Written.readAll() : QByteArray("<unreadable>");
}

TEST(HitSoundTest, NoAudioDevicePlaysNothingAndSaysNothing) {
    // ALSA without a device (no card, as in a virtual machine, here made so by an empty
    // configuration) reports on the terminal unless told otherwise.
    qputenv("SDL_AUDIODRIVER", "alsa");
    qputenv("ALSA_CONFIG_PATH", "/dev/null");
    const QByteArray Said = StandardErrorOf([] {
        HitSound Sound("");
        Sound.Prepare();
        for (int Hit = 0; Hit < 3; ++Hit)
            Sound.Play();
        Sound.RoundOver();
        EXPECT_FALSE(Sound.DeviceOpen());
    });
    EXPECT_EQ(Said, QByteArray());
    qunsetenv("ALSA_CONFIG_PATH");
}

TEST(HitSoundTest, ADeviceThatFailedIsNotTriedAgainInTheRun) {
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    HitSound Sound("");
    Sound.Prepare();
    EXPECT_FALSE(Sound.DeviceOpen());
    Sound.RoundOver();
    // A driver that would open now is not asked: the next rounds stay silent at once.
    qputenv("SDL_AUDIODRIVER", "dummy");
    Sound.Prepare();
    EXPECT_FALSE(Sound.DeviceOpen());
    Sound.RoundOver();

    HitSound Fresh("");
    Fresh.Prepare();
    EXPECT_TRUE(Fresh.DeviceOpen()) << "the dummy driver should open";
    Fresh.RoundOver();
}

TEST(HitSoundTest, PlayingOpensAndReadsNothing) {
    // Play runs inside a frame: the device and the file are Prepare's, outside any frame.
    qputenv("SDL_AUDIODRIVER", "dummy");
    HitSound Sound("");
    Sound.Play();
    EXPECT_FALSE(Sound.DeviceOpen());
    Sound.Prepare();
    EXPECT_TRUE(Sound.DeviceOpen());
    Sound.RoundOver();
}

TEST(HitSoundTest, TheSignalsThatEndTheProgramAreLeftAlone) {
    qputenv("SDL_AUDIODRIVER", "dummy");
    HitSound Sound("");
    Sound.Prepare();
    ASSERT_TRUE(Sound.DeviceOpen());
    for (const int Signal : {SIGINT, SIGTERM}) {
        struct sigaction Action;
        ASSERT_EQ(sigaction(Signal, nullptr, &Action), 0);
        EXPECT_EQ(Action.sa_handler, SIG_DFL) << "signal " << Signal;
    }
    Sound.RoundOver();
}

struct LengthCase {
    uint32_t Bytes;
    qint64 Milliseconds;
};

class SoundLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(SoundLengthTest, IsCountedInTheDeviceFormatWithoutWrapping) {
    EXPECT_EQ(SoundMilliseconds(GetParam().Bytes), GetParam().Milliseconds);
}

// 44100 frames of 4 bytes a second.
INSTANTIATE_TEST_SUITE_P(ByLength, SoundLengthTest,
                         testing::Values(LengthCase{0, 0}, LengthCase{4 * 44100, 1000},
                                         LengthCase{4 * 44100 + 3, 1000},
                                         LengthCase{4 * 44100 * 100, 100000},
                                         LengthCase{4294967295u, 24347887}));

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication Application(argc, argv);
    return RUN_ALL_TESTS();
}
