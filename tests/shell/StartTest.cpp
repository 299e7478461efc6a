// SPDX-License-Identifier: GPL-3.0-or-later
// What the program makes and loads before its first round: the window comes up without a single
// audio library, without the playfield's frame buffers and without the version dialog; the mixer
// arrives with the first round that wants the sound, the frame buffers with the first round, the
// dialog when it is first opened. A process of its own, so nothing loaded by another test can
// hide a library or show one.
#include "ModalLoop.h"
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

TEST(StartTest, TheMixerAndTheFrameBuffersWaitForTheFirstRound) {
    // Any device will do: what is loaded is the question, not what is heard.
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir Folder;
    ASSERT_TRUE(QDir::setCurrent(Folder.path()));

    // As the program starts: the window, shown and painted.
    TForm1 Window;
    Form1 = &Window;
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, Patience));
    Window.grab();
    EXPECT_EQ(MappedAudioLibraries(), "");
    EXPECT_EQ(Window.Field.Image3.Width(), 0) << "the back buffer was made at start-up";
    EXPECT_EQ(Window.Field.Image1.Width(), 0) << "the shown field's buffer was made at start-up";
    EXPECT_EQ(AboutBox, nullptr) << "the version dialog was made at start-up";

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

    Form1 = nullptr;
    QDir::setCurrent(QDir::tempPath());
}

TEST(StartTest, TheVersionDialogIsMadeWhenFirstOpenedAndKept) {
    TForm1 Window;
    Form1 = &Window;
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, Patience));
    ASSERT_EQ(AboutBox, nullptr);

    // Opens the dialog from the menu and closes it from inside its loop; the dialog shown.
    auto OpenAndClose = [&] {
        TAboutBox* Shown = nullptr;
        OnNextModal([&](QWidget* Modal) {
            Shown = dynamic_cast<TAboutBox*>(Modal);
            ASSERT_NE(Shown, nullptr) << "another modal window showed";
            Shown->OKButton->click();
        });
        Window.N1->trigger();
        return Shown;
    };
    TAboutBox* const First = OpenAndClose();
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(AboutBox, First);
    EXPECT_EQ(First->parent(), &Window);
    EXPECT_EQ(OpenAndClose(), First) << "the dialog was made again";
    Form1 = nullptr;
}

} // namespace
