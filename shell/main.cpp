// SPDX-License-Identifier: GPL-3.0-or-later
// The program: the application object with its title, the main window, and the message loop,
// all under one guard that shows an escaping error and ends the program with a failure status.
#include "TApplication.h"
#include "Unit1.h"
#include "WindowSystem.h"

#include <QtCore/QScopeGuard>
#include <memory>

int main(int argc, char** argv) {
    // On X11 a high-density screen scales the window by a whole factor, so each field pixel is
    // the same block of device pixels. A Wayland compositor at a fractional scale would shrink
    // a picture drawn at a whole factor once more, smoothing it: there the window is drawn at the
    // compositor's own factor (Qt 6.5 and later learn it from the compositor), where the field's
    // stretch by nearest neighbour keeps every pixel sharp.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        WaylandExpected(qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"))
            ? Qt::HighDpiScaleFactorRoundingPolicy::PassThrough
            : Qt::HighDpiScaleFactorRoundingPolicy::Round);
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
