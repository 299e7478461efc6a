// SPDX-License-Identifier: GPL-3.0-or-later
// The program: the application object with its title, the two windows, and the message loop,
// all under one guard that shows an escaping error and ends the program with a failure status.
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QtCore/QScopeGuard>
#include <memory>

int main(int argc, char** argv) {
    // A high-density screen scales the window by a whole factor, so the playfield stays sharp.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    TApplication Application(argc, argv);
    return RunProgram([] {
        // The task bar names the game after its desktop entry.
        QGuiApplication::setDesktopFileName(QStringLiteral("io.github.pokkel.Pokkel"));
        TApplication::SetTitle(QString::fromUtf8("ぽこりん"));

        const auto MainForm = std::make_unique<TForm1>();
        const auto VersionDialog = std::make_unique<TAboutBox>(MainForm.get());
        // The globals name the windows only while they live, also when start-up fails.
        const auto Forget = qScopeGuard([] {
            AboutBox = nullptr;
            Form1 = nullptr;
        });
        Form1 = MainForm.get();
        AboutBox = VersionDialog.get();

        Form1->show();
        // Ask for activation, as a window manager gives a new window: the first activation
        // reads the high-score file and gives the button the keyboard focus.
        Form1->activateWindow();
        return TApplication::exec();
    });
}
