// SPDX-License-Identifier: GPL-3.0-or-later
// The hit sound through a real sound server: a private PulseAudio (or PipeWire) whose only sink
// writes what it plays into a pipe, recorded while hits are played, so each hit must arrive as a
// burst of sound.
// (A null sink's monitor recorded with parec loses stretches of the stream on this server.)
#include "HitSound.h"

#include "Printers.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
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
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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

bool Installed(const char* Program) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(Program)).isEmpty();
}

// A private sound server whose only sink writes what it plays into a pipe. Where pulseaudio is
// installed it is that; on a machine whose sound server is PipeWire (pulseaudio conflicts with
// its pipewire-pulse) it is a private PipeWire with its session manager and PulseAudio service,
// on a private D-Bus, with the sound cards left alone. Either way the game reaches it through
// PulseAudio's protocol.
class SoundServer {
public:
    explicit SoundServer(const QString& Folder) : Folder(Folder) {
        qputenv("HOME", Folder.toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", Folder.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (Folder + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_STATE_HOME", (Folder + QStringLiteral("/state")).toLocal8Bit());
        qputenv("PULSE_RUNTIME_PATH", (Folder + QStringLiteral("/runtime")).toLocal8Bit());
        qputenv("SDL_AUDIODRIVER", "pulseaudio");
        QDir(Folder).mkpath(QStringLiteral("runtime"));
        if (Installed("pulseaudio"))
            StartPulseAudio();
        else
            StartPipeWire();
    }
    ~SoundServer() {
        Recorder.terminate();
        Recorder.waitForFinished(Patience);
        // The PulseAudio service first, the bus last: each leans on the ones started before it.
        for (auto Daemon = Daemons.rbegin(); Daemon != Daemons.rend(); ++Daemon) {
            (*Daemon)->terminate();
            (*Daemon)->waitForFinished(Patience);
        }
    }

    // Why no server can be started here, or empty when one can.
    static QString Unavailable() {
        if (!Installed("pactl"))
            return QStringLiteral("pactl (pulseaudio-utils) is not installed");
        if (Installed("pulseaudio"))
            return {};
        for (const char* Program : {"pipewire", "pipewire-pulse", "wireplumber", "dbus-daemon"})
            if (!Installed(Program))
                return QStringLiteral("neither pulseaudio nor a complete PipeWire (%1 is missing) "
                                      "is installed")
                    .arg(QString::fromLatin1(Program));
        return {};
    }

    bool Ready() {
        if (!WaitFor([] { return Pactl({QStringLiteral("info")}); }))
            return false;
        return !UsesPipeWire || Pactl({QStringLiteral("load-module"),
                                       QStringLiteral("module-pipe-sink"), PipeSinkOptions()});
    }

    bool StartRecording(const QString& Path) {
        Recorder.setStandardOutputFile(Path);
        Recorder.start(QStringLiteral("cat"), {Pipe()});
        return Recorder.waitForStarted(Patience);
    }

private:
    QString Pipe() const { return Folder + QStringLiteral("/sink.fifo"); }
    QString Socket() const { return Folder + QStringLiteral("/native"); }
    QString PipeSinkOptions() const {
        return "sink_name=pokkel_pipe file=" + Pipe() +
               " format=s16le rate=" + QString::number(RecordRate) + " channels=1";
    }

    static bool Pactl(const QStringList& Arguments) {
        QProcess Pactl;
        Pactl.start(QStringLiteral("pactl"), Arguments);
        return Pactl.waitForFinished(Patience) && Pactl.exitStatus() == QProcess::NormalExit &&
               Pactl.exitCode() == 0;
    }

    // Where Quiet, the daemon's complaints about the missing desktop (no session limits, no
    // seat) stay out of the test's output.
    void Start(const QString& Program, const QStringList& Arguments, bool Quiet = false) {
        auto& Daemon = *Daemons.emplace_back(std::make_unique<QProcess>());
        Daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Daemon.setStandardOutputFile(QProcess::nullDevice());
        if (Quiet)
            Daemon.setStandardErrorFile(QProcess::nullDevice());
        Daemon.start(Program, Arguments);
    }

    void StartPulseAudio() {
        qputenv("PULSE_SERVER", ("unix:" + Socket()).toLocal8Bit());
        Start(QStringLiteral("pulseaudio"),
              {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
               "--log-level=error", "--disable-shm=yes",
               "--load=module-pipe-sink " + PipeSinkOptions() + " use_system_clock_for_timing=yes",
               "--load=module-native-protocol-unix auth-anonymous=1 socket=" + Socket()});
    }

    void StartPipeWire() {
        UsesPipeWire = true;
        // The session manager would otherwise open the machine's sound cards, and make one of
        // them the default sink instead of the pipe.
        const QString Config = Folder + QStringLiteral("/config/wireplumber/");
        const std::pair<const char*, const char*> Overrides[] = {
            {"main.lua.d", "alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\n"
                           "libcamera_monitor.enabled = false\n"},
            {"bluetooth.lua.d", "bluez_monitor.enabled = false\n"}};
        for (const auto& [Directory, Settings] : Overrides) {
            // Read after the packaged settings (50-…) and before they take effect (90-…).
            QDir().mkpath(Config + Directory);
            QFile File(Config + Directory + QStringLiteral("/60-no-devices.lua"));
            if (File.open(QIODevice::WriteOnly))
                File.write(Settings);
        }
        // PulseAudio makes the sink's pipe itself; PipeWire wants it there.
        mkfifo(QFile::encodeName(Pipe()).constData(), 0600);
        const QString Bus = Folder + QStringLiteral("/bus");
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + Bus).toLocal8Bit());
        qputenv("PIPEWIRE_RUNTIME_DIR", Folder.toLocal8Bit());
        qunsetenv("PIPEWIRE_REMOTE");
        // pipewire-pulse makes its socket in PULSE_RUNTIME_PATH.
        qputenv("PULSE_SERVER",
                ("unix:" + Folder + QStringLiteral("/runtime/native")).toLocal8Bit());
        Start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), "--address=unix:path=" + Bus},
            true);
        WaitFor([&] { return QFileInfo::exists(Bus); });
        Start(QStringLiteral("pipewire"), {}, true);
        WaitFor([&] { return QFileInfo::exists(Folder + QStringLiteral("/pipewire-0")); });
        Start(QStringLiteral("wireplumber"), {}, true);
        Start(QStringLiteral("pipewire-pulse"), {}, true);
    }

    QString Folder;
    bool UsesPipeWire = false;
    std::vector<std::unique_ptr<QProcess>> Daemons;
    QProcess Recorder;
};

TEST(HitSoundTest, EachHitArrivesAtTheSoundServer) {
    if (const QString Why = SoundServer::Unavailable(); !Why.isEmpty())
        GTEST_SKIP() << "no private sound server: " << Why.toStdString();
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    ASSERT_TRUE(QDir::setCurrent(Folder.path()));
    WriteTone(QStringLiteral("aite.wav"), 80);

    SoundServer Server(Folder.path());
    ASSERT_TRUE(Server.Ready()) << "the private sound server did not come up";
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

// Where the mixer cannot be loaded, the game plays on in silence: no library at that name, or a
// library that is not the mixer (here ALSA's, which has none of its entry points).
class WithoutTheMixerTest : public testing::TestWithParam<const char*> {};

TEST_P(WithoutTheMixerTest, EveryRoundIsSilentAndNothingIsSaid) {
    qputenv("SDL_AUDIODRIVER", "dummy");
    const QByteArray Said = StandardErrorOf([] {
        HitSound Sound("", GetParam());
        for (int Round = 0; Round < 2; ++Round) {
            Sound.Prepare();
            Sound.Play();
            Sound.RoundOver();
            EXPECT_FALSE(Sound.DeviceOpen());
        }
    });
    EXPECT_EQ(Said, QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Missing, WithoutTheMixerTest,
                         testing::Values("libpokkel-no-such-mixer.so.0", "libasound.so.2"),
                         [](const auto& Info) {
                             // The library's name in camel case: LibasoundSo2.
                             std::string Name;
                             bool Upper = true;
                             for (const char* C = Info.param; *C; ++C) {
                                 const bool Lower = *C >= 'a' && *C <= 'z';
                                 if (!Lower && !(*C >= 'A' && *C <= 'Z') &&
                                     !(*C >= '0' && *C <= '9')) {
                                     Upper = true;
                                     continue;
                                 }
                                 Name += Upper && Lower ? char(*C - 'a' + 'A') : *C;
                                 Upper = false;
                             }
                             return Name;
                         });

struct LengthCase {
    uint32_t Bytes;
    qint64 Milliseconds;
};

void PrintTo(const LengthCase& Case, std::ostream* Out) {
    *Out << Case.Bytes << " bytes, " << Case.Milliseconds << " ms";
}

class SoundLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(SoundLengthTest, IsCountedInTheDeviceFormatWithoutWrapping) {
    EXPECT_EQ(SoundMilliseconds(GetParam().Bytes), GetParam().Milliseconds);
}

// 44100 frames of 4 bytes a second.
INSTANTIATE_TEST_SUITE_P(
    ByLength, SoundLengthTest,
    testing::Values(LengthCase{0, 0}, LengthCase{4 * 44100, 1000}, LengthCase{4 * 44100 + 3, 1000},
                    LengthCase{4 * 44100 * 100, 100000}, LengthCase{4294967295u, 24347887}),
    [](const auto& Info) { return "Bytes" + std::to_string(Info.param.Bytes); });

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication Application(argc, argv);
    return RUN_ALL_TESTS();
}
