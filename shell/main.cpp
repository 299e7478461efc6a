// SPDX-License-Identifier: GPL-3.0-or-later
// The program: the application object with its title, the main window, and the message loop,
// all under one guard that shows an escaping error and ends the program with a failure status.
#include "TApplication.h"
#include "Unit1.h"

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

        // The version dialog is made by the main window when it is first asked for.
        const auto MainForm = std::make_unique<TForm1>();
        // The global names the window only while it lives, also when start-up fails.
        const auto Forget = qScopeGuard([] { Form1 = nullptr; });
        Form1 = MainForm.get();

        Form1->show();
        // Ask for activation, as a window manager gives a new window: the first activation
        // reads the high-score file and gives the button the keyboard focus.
        Form1->activateWindow();
        return TApplication::exec();
    });
}
