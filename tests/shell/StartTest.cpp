// SPDX-License-Identifier: GPL-3.0-or-later
// What the program makes and loads before its first round: the window comes up without a single
// audio library and without the playfield's back buffer; the mixer arrives with the first round
// that wants the sound, the back buffer with the first round. A process of its own, so nothing
// loaded by another test can hide a library or show one.
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int Patience = 20000; // ms

// The sound stack as it comes with SDL2_mixer: the mixer, SDL, the sound servers' and ALSA's
// clients, and the decoders and synthesizers the mixer links.
const char* const AudioLibraries[] = {
    "libSDL2",    "libasound",  "libpulse",     "libpipewire", "libjack",       "libfluidsynth",
    "libsndfile", "libFLAC",    "libvorbis",    "libopus",     "libmpg123",     "libmodplug",
    "libxmp",     "libmp3lame", "libinstpatch", "libogg",      "libsamplerate", "libportaudio",
};

// The audio libraries mapped into this process, by file name, space-separated.
std::string MappedAudioLibraries() {
    QFile Maps(QStringLiteral("/proc/self/maps"));
    if (!Maps.open(QIODevice::ReadOnly))
        return "<no /proc/self/maps>";
    QStringList Found;
    for (const QByteArray& Line : Maps.readAll().split('\n')) {
        const QString Name =
            QFileInfo(QString::fromLocal8Bit(Line.mid(Line.indexOf('/')))).fileName();
        for (const char* Audio : AudioLibraries)
            if (Line.contains('/') && Name.startsWith(QLatin1String(Audio)) &&
                !Found.contains(Name))
                Found << Name;
    }
    return Found.join(QLatin1Char(' ')).toStdString();
}

TEST(StartTest, TheMixerAndTheBackBufferWaitForTheFirstRound) {
    // Any device will do: what is loaded is the question, not what is heard.
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir Folder;
    ASSERT_TRUE(QDir::setCurrent(Folder.path()));

    // As the program starts: the window, the version dialog, the window shown and painted.
    TForm1 Window;
    Form1 = &Window;
    TAboutBox Dialog(&Window);
    AboutBox = &Dialog;
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, Patience));
    Window.grab();
    EXPECT_EQ(MappedAudioLibraries(), "");
    EXPECT_EQ(Window.Field.Image3.Width(), 0) << "the back buffer was made at start-up";

    // A round with the sound switched off wants nothing, nor does switching it on between rounds.
    Window.Sound->trigger();
    Window.Button1->click();
    ASSERT_EQ(int{Window.Playing}, 1);
    EXPECT_EQ(Window.Field.Image3.Width(), 620) << "a round without its back buffer";
    Window.Button1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window.Playing == 0; }, Patience));
    Window.Sound->trigger();
    EXPECT_EQ(MappedAudioLibraries(), "");

    // A round with the sound on loads the mixer at its start.
    Window.Button1->click();
    EXPECT_THAT(MappedAudioLibraries(), testing::HasSubstr("libSDL2_mixer-2.0.so.0"));
    Window.Button1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window.Playing == 0; }, Patience));

    AboutBox = nullptr;
    Form1 = nullptr;
    QDir::setCurrent(QDir::tempPath());
}

} // namespace
