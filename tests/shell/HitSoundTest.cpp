// SPDX-License-Identifier: GPL-3.0-or-later
// The hit sound through a real sound server: a private PulseAudio (or PipeWire) whose only sink
// writes what it plays into a pipe, recorded while hits are played, so each hit must arrive as a
// burst of sound.
// (A null sink's monitor recorded with parec loses stretches of the stream on this server.)
// And which files named aite.wav may reach the mixer at all, told by a fake mixer that records.
#include "HitSound.h"

#include "MixerLibrary.h"
#include "Printers.h"
#include "WavBytes.h"
#include "WavCheck.h"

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

void WriteFile(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    ASSERT_EQ(File.write(Bytes), Bytes.size());
}

// Start times (ms) of separate bursts of sound in 16-bit mono samples: runs of loud 10 ms
// windows, with runs closer than 60 ms counted as one, and a run that starts less than half a
// hit's spacing after the last burst counted with it (a sound server short of time, on a loaded
// machine, may cut one sound in two).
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
        const int Ms = int(Start * 1000 / RecordRate);
        if (Loud && QuietWindows >= 6 && (Bursts.empty() || Ms - Bursts.back() >= HitSpacingMs / 2))
            Bursts.push_back(Ms);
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
    WriteFile(QStringLiteral("aite.wav"), Wav({}, Tone(80)));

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

// ---- What may reach the mixer: a mixer that records, and files named aite.wav ----

// What the hit sound asked of the fake mixer.
struct MixerCalls {
    int Loads = 0;
    int Plays = 0;
    // The bytes handed over for loading.
    QByteArray Given;
};
MixerCalls Calls;
Mix_Chunk FakeChunk{1, nullptr, 4, MIX_MAX_VOLUME};
SDL_RWops FakeSource{};

MixerLibrary RecordingMixer() {
    MixerLibrary Fake;
    Fake.SetHint = [](const char*, const char*) { return SDL_TRUE; };
    Fake.InitSubSystem = [](Uint32) { return 0; };
    Fake.QuitSubSystem = [](Uint32) {};
    Fake.Quit = [] {};
    Fake.OpenAudioDevice = [](int, Uint16, int, int, const char*, int) { return 0; };
    Fake.CloseAudio = [] {};
    Fake.RWFromConstMem = [](const void* Bytes, int Size) {
        Calls.Given = QByteArray(static_cast<const char*>(Bytes), Size);
        return &FakeSource;
    };
    Fake.LoadWAV_RW = [](SDL_RWops* Source, int) {
        ++Calls.Loads;
        return Source == &FakeSource ? &FakeChunk : nullptr;
    };
    Fake.FreeChunk = [](Mix_Chunk*) {};
    Fake.PlayChannel = [](int Channel, Mix_Chunk*, int) {
        ++Calls.Plays;
        return Channel;
    };
    Fake.HaltChannel = [](int) { return 0; };
    Fake.Playing = [](int) { return 0; };
    return Fake;
}

// Bytes this process has read through system calls so far.
qint64 BytesRead() {
    QFile Io(QStringLiteral("/proc/self/io"));
    if (!Io.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray Counts = Io.readAll();
    const qsizetype At = Counts.indexOf("rchar: ");
    return At < 0 ? -1 : Counts.mid(At + 7, Counts.indexOf('\n', At) - At - 7).toLongLong();
}

QByteArray GameSound() {
    QFile File(QStringLiteral(POKKEL_GAME_SOUND));
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// The head of a file of another kind: its magic and a plausible start, NUL bytes included.
template <std::size_t N>
QByteArray Head(const char (&Start)[N], int Size) {
    QByteArray Bytes(Start, N - 1);
    Bytes.resize(Size, '\x11');
    return Bytes;
}

// A ProTracker module: a title, 31 sample headers and an order table, then "M.K." at 1080.
QByteArray Module() {
    QByteArray Bytes("hit");
    Bytes.resize(1080, '\0');
    Bytes.append("M.K.");
    Bytes.resize(1084 + 1024, '\0');
    return Bytes;
}

// A standard MIDI file: one track with one note.
QByteArray Midi() {
    QByteArray Bytes("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x0c", 22);
    return Bytes.append("\0\x90\x45\x60\x60\x80\x45\0\0\xff\x2f\0", 12);
}

constexpr uint32_t OneGiB = 1u << 30;
const QByteArray TenMs = Tone(10);

// Bytes of 8-bit samples at 8 kHz mono, the form whose sound grows most when converted.
QByteArray EightKHz(int Milliseconds) {
    return QByteArray(8 * Milliseconds, '\x80');
}

// A second of tone and, before it, a chunk of another kind that brings the file to Size bytes.
QByteArray PaddedTo(qsizetype Size) {
    const QByteArray Samples = Tone(1000);
    const qsizetype Fixed = Wav({}, Samples).size() + 8;
    return Wav({}, Samples, Chunk("junk", QByteArray(Size - Fixed, 'j')));
}

struct FileCase {
    const char* Name;
    QByteArray Bytes;
    bool Plays;
    // The file is made this long (sparse) after Bytes are written, when longer than them.
    qint64 Length = 0;
};

void PrintTo(const FileCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class SoundFileTest : public testing::TestWithParam<FileCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(QDir::setCurrent(Folder.path()));
        Calls = {};
    }
    QTemporaryDir Folder;
};

TEST_P(SoundFileTest, OnlyAWavOfSaneFormAndSizeReachesTheMixer) {
    const FileCase& Case = GetParam();
    WriteFile(QStringLiteral("aite.wav"), Case.Bytes);
    if (Case.Length > Case.Bytes.size()) {
        ASSERT_EQ(truncate("aite.wav", Case.Length), 0);
    }

    HitSound Sound("", RecordingMixer());
    const qint64 ReadBefore = BytesRead();
    Sound.Prepare();
    const qint64 Read = BytesRead() - ReadBefore;
    Sound.Play();
    Sound.RoundOver();

    EXPECT_EQ(Calls.Loads, Case.Plays ? 1 : 0);
    EXPECT_EQ(Calls.Plays, Case.Plays ? 1 : 0);
    EXPECT_EQ(Calls.Given, Case.Plays ? Case.Bytes : QByteArray()) << "the file, and all of it";
    EXPECT_LE(Read, Case.Bytes.size() + 4096) << "the file is read only as far as its size allows";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SoundFileTest,
    testing::Values(
        FileCase{"GameSound", GameSound(), true}, FileCase{"Tone", Wav({}, TenMs), true},
        FileCase{"TwoSecondsAt8kHz8Bit", Wav({1, 1, 8000, 8}, EightKHz(2000)), true},
        FileCase{"Stereo24Bit96kHz", Wav({1, 2, 96000, 24}, QByteArray(6 * 960, '\0')), true},
        FileCase{"Stereo32Bit", Wav({1, 2, 48000, 32}, QByteArray(8 * 480, '\0')), true},
        FileCase{"Float", Wav({3, 1, 48000, 32}, QByteArray(4 * 480, '\0')), true},
        FileCase{"OddChunksBeforeData",
                 Wav({}, TenMs, Chunk("LIST", "INFOabc") + Chunk("junk", "x")), true},
        FileCase{"OddDataAndInfoAfterIt",
                 Riff(Fmt({1, 1, 8000, 8}) + Chunk("data", "abc") + Chunk("LIST", "INFO")), true},
        FileCase{"FileAtTheLimit", PaddedTo(HitSoundFileLimit), true},
        // Other kinds of sound the mixer would decode just the same.
        FileCase{"Flac", Head("fLaC\x80\0\0\x22\x10\0\x10\0", 200), false},
        FileCase{"OggVorbis",
                 Head("OggS\0\2\0\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0\1\x1e\1vorbis", 200),
                 false},
        FileCase{"Mp3", Head("ID3\4\0\0\0\0\0\0\xff\xfb\x90\x64", 400), false},
        FileCase{"Module", Module(), false}, FileCase{"Midi", Midi(), false},
        FileCase{"Aiff",
                 Head("FORM\0\0\0\x40"
                      "AIFFCOMM",
                      72),
                 false},
        FileCase{"CreativeVoice", Head("Creative Voice File\x1a", 64), false},
        FileCase{"WaveWithoutRiff", Wav({}, TenMs).mid(8), false},
        FileCase{"RiffOfAnotherForm", Wav({}, TenMs).replace(8, 4, "AVI "), false},
        FileCase{"BigEndianRifx", Wav({}, TenMs).replace(0, 4, "RIFX"), false},
        FileCase{"Empty", {}, false},
        // WAVs of sizes a hit sound never has: the file, or the sound once converted.
        FileCase{"OneGiB", With(With(Wav({}, {}), 4, OneGiB - 8), 40, OneGiB - 44), false, OneGiB},
        FileCase{"FileOverTheLimit", PaddedTo(HitSoundFileLimit + 2), false},
        FileCase{"LongerThanTwoSeconds", Wav({1, 1, 8000, 8}, EightKHz(2000) + "\x80"), false},
        // Cut short, or with sizes that lie.
        FileCase{"CutInTheHeader", Wav({}, TenMs).left(30), false},
        FileCase{"CutInTheData", Wav({}, TenMs).chopped(2), false},
        FileCase{"RiffSizePastTheEnd", With(Wav({}, TenMs), 4, 100000), false},
        FileCase{"RiffSizeShort", With(Wav({}, TenMs), 4, 36), false},
        FileCase{"DataSizePastTheEnd", With(Wav({}, TenMs), 40, 100000), false},
        // Of 8-bit mono, so the byte that is not there would still make whole frames.
        FileCase{"DataOneBytePastTheEnd", With(Wav({1, 1, 8000, 8}, EightKHz(100)), 40, 801),
                 false},
        FileCase{"DataSizeWraps", With(Wav({}, TenMs), 40, 0xfffffff0u), false},
        FileCase{"FmtSizePastTheEnd", With(Wav({}, TenMs), 16, 0xfffffff0u), false},
        FileCase{"FmtSizeShort", With(Wav({}, TenMs), 16, 14), false},
        FileCase{"PartialFrame", Wav({1, 2, 44100, 16}, QByteArray(4 * 100 + 2, '\0')), false},
        FileCase{"NoSamples", Wav({}, {}), false}, FileCase{"NoDataChunk", Riff(Fmt({})), false},
        FileCase{"DataBeforeFmt", Riff(Chunk("data", TenMs) + Fmt({})), false},
        FileCase{"TwoFmtChunks", Riff(Fmt({}) + Fmt({1, 2, 8000, 8}) + Chunk("data", TenMs)),
                 false},
        FileCase{"TwoDataChunks", Riff(Fmt({}) + Chunk("data", TenMs) + Chunk("data", TenMs)),
                 false},
        FileCase{"BlockAlignWrong", With(Wav({}, TenMs), 32, 4, 2), false},
        // WAVs in a form a hit sound does not come in.
        FileCase{"MsAdpcm", Wav({2, 1, 22050, 4}, QByteArray(512, '\0')), false},
        FileCase{"MuLaw", Wav({7, 1, 8000, 8}, EightKHz(100)), false},
        FileCase{"Mp3InWav", Wav({0x55, 1, 44100, 0}, Head("\xff\xfb\x90\x64", 400)), false},
        FileCase{"Extensible", Wav({0xfffe, 1, 44100, 16}, TenMs), false},
        FileCase{"ThreeChannels", Wav({1, 3, 44100, 16}, QByteArray(600, '\0')), false},
        FileCase{"TwelveBits", Wav({1, 1, 44100, 12}, QByteArray(600, '\0')), false},
        FileCase{"Float64", Wav({3, 1, 44100, 64}, QByteArray(800, '\0')), false},
        FileCase{"Float16", Wav({3, 1, 44100, 16}, QByteArray(800, '\0')), false},
        FileCase{"Rate4kHz", Wav({1, 1, 4000, 16}, QByteArray(800, '\0')), false},
        FileCase{"Rate192kHz", Wav({1, 1, 192000, 16}, QByteArray(800, '\0')), false}),
    [](const testing::TestParamInfo<FileCase>& Info) { return Info.param.Name; });

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication Application(argc, argv);
    return RUN_ALL_TESTS();
}
